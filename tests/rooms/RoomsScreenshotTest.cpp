/*
 * Fills a data folder with sample rooms and products, opens the browse and then the change form,
 * and saves a picture of each window. Without TREV_SCREENSHOT_DIR the test is skipped.
 */
#include "RoomsFixture.h"

#include <QDir>
#include <QPushButton>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb rooms_tests --gtest_filter=*Screenshot*
using RoomsScreenshot = RoomsFixture;

TEST_F(RoomsScreenshot, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    const char *names[] = {"ALMOXARIFADO CENTRAL", "DEPÓSITO NORTE", "Oficina", "OBRA PORTÃO",
                           "SALA DE EPI"};
    quint32 code = 1;
    // The codes step by ten: 10, 20, up to 50 for the five names. The products below all go to
    // room 10.
    for (const char *name : names)
        addRoom(code++ * 10, QString::fromUtf8(name));
    const char *products[] = {"Arruela lisa 1/4", "Broca aço rápido 8 mm", "Bota de segurança",
                              "Chave de fenda",   "Luva de raspa",         "Máscara PFF2",
                              "Óculos incolor",   "Parafuso sextavado",    "Trena 5 m",
                              "fita isolante"};
    int n = 0;
    // The number is padded to four digits, so the codes run from A0001 to A0010 and sort in the
    // order of the list.
    for (const char *name : products)
        addProduct(10, QStringLiteral("A%1").arg(++n, 4, 10, QChar(u'0')), QString::fromUtf8(name));
    win::BrowsePanel *panel = openBrowse(4);
    ASSERT_TRUE(panel);
    panel->window()->resize(640, 620);
    // Gives the window time to lay out and paint at its new size before it is grabbed.
    harness.settle(300);
    EXPECT_TRUE(panel->window()->grab().save(QDir(dir).filePath(QStringLiteral("Rooms.png"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?Change")));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    harness.settle(300);
    EXPECT_TRUE(form->window()->grab().save(QDir(dir).filePath(QStringLiteral("RoomForm.png"))));
}
