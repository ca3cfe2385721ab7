/*
 * Fills the group and manufacturer files, opens their windows one after another and saves four
 * pictures: two lists and two views of the manufacturer form. Each list is closed before the next
 * window starts. The picture folder comes from an environment variable, and the test is skipped
 * when that is not set.
 */
#include "CatalogueFixture.h"

#include "catalogue/CadastraFabricantes.h"
#include "catalogue/PesquisaFabricantes.h"
#include "catalogue/PesquisaGrupos.h"

#include "data/files/FABRICAN.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb catalogue_tests --gtest_filter=*Screenshot*
using CatalogueScreenshot = CatalogueFixture;

TEST_F(CatalogueScreenshot, GroupAndManufacturerWindows)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    // The skip returns from the test before it adds a record or opens a window, though SetUp has
    // already run.
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    const char *groups[] = {"ABRASIVOS",           "Elétrica", "EPI - Proteção auditiva",
                            "Ferramentas manuais", "FIXAÇÃO",  "Hidráulica",
                            "Limpeza e higiene",   "Pintura"};
    quint32 code = 0;
    // Codes go up in tens, from 10 for the first name to 80 for the eighth.
    for (const char *name : groups)
        addGroup(code += 10, QString::fromUtf8(name));
    win::BrowsePanel *panel =
        openBrowse(catalogue::PesquisaGrupos, QStringLiteral("PesquisaGrupos"));
    ASSERT_TRUE(panel);
    panel->list()->setFocus();
    QTest::keyClicks(panel->list(), QStringLiteral("4"));
    // Gives the list time to search and repaint before the picture is taken.
    harness.settle(300);
    EXPECT_TRUE(panel->window()->grab().save(QDir(dir).filePath(QStringLiteral("Grupos.png"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));

    const char *makers[] = {"3M do Brasil", "Bosch",  "Gedore",           "Makita", "MARLUVAS",
                            "Tramontina",   "Vonder", "WEG Equipamentos", "Worker"};
    code = 100;
    // Codes run from 107 to 163 in steps of seven, which leaves 120 free for the form below.
    for (const char *name : makers)
        addManufacturer(code += 7, QString::fromUtf8(name));
    panel = openBrowse(catalogue::PesquisaFabricantes, QStringLiteral("PesquisaFabricantes"));
    ASSERT_TRUE(panel);
    panel->list()->setFocus();
    QTest::keyClicks(panel->list(), QStringLiteral("m"));
    harness.settle(300);
    EXPECT_TRUE(
        panel->window()->grab().save(QDir(dir).filePath(QStringLiteral("Fabricantes.png"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));

    // Request 1 needs no find step: the form starts on cleared records.
    callForm(catalogue::CadastraFabricantes, 1);
    win::FormPanel *form = formPanel(QStringLiteral("CadastraFabricantes"));
    ASSERT_TRUE(form);
    form->window()->activateWindow();
    // Keyboard focus needs an active window, and retype relies on focus to enter text and to leave
    // the field with Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    harness.settle(200);
    retype(form, QStringLiteral("?FAB:CODFABRICANTE"), QStringLiteral("120"));
    retype(form, QStringLiteral("?FAB:NOMEFABRICANTE"), QStringLiteral("Metalurgica Araguaia"));
    retype(form, QStringLiteral("?FAB:ENDERECOR"), QStringLiteral("Av. JK, 1200"));
    retype(form, QStringLiteral("?FAB:BAIRROR"), QStringLiteral("Centro"));
    retype(form, QStringLiteral("?FAB:CIDADER"), QStringLiteral("Palmas"));
    retype(form, QStringLiteral("?FAB:CEP_R"), QStringLiteral("77000.000"));
    // retype may have turned to another page, so the first one is brought back for its picture.
    form->sheet()->setCurrentIndex(0);
    harness.settle(200);
    EXPECT_TRUE(
        form->window()->grab().save(QDir(dir).filePath(QStringLiteral("FabricanteDados.png"))));
    harness.clickInto(form->sheet(), 1,
                      form->control(QStringLiteral("?FAB:ENDERECOC"))); // the copy
    // retype turns to the page that holds this control, which is then the page in the last
    // picture.
    retype(form, QStringLiteral("?FAB:CPFCGC"), QStringLiteral("12.345.678/0001-90"));
    harness.settle(300);
    EXPECT_TRUE(form->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("FabricanteContinuacao.png"))));
}
