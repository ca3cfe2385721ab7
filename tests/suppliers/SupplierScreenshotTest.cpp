/*
 * Adds six suppliers, opens their browse window, and goes from it to the change form and then to
 * the search form, saving a picture of each window as a PNG. The order of the steps matters: both
 * forms are looked up under the same name, so the first must be cancelled and seen to end before
 * the second is asked for. With no folder given, the test skips before it adds any supplier.
 */
#include "SupplierFixture.h"

#include "suppliers/PesquisaFornecedor.h"

#include <QDir>
#include <QPushButton>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb suppliers_tests --gtest_filter=*Screenshot*
using SupplierScreenshot = SupplierFixture;

TEST_F(SupplierScreenshot, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    const char *names[] = {"ACME Ferramentas Ltda", "Casa das Ferragens",
                           "Distribuidora Sul",     "EPI Brasil",
                           "Parafusos Paraná",      "Sul Peças"};
    quint32 code = 1;
    for (const char *name : names) {
        // The code also ends the registration number, padded to two digits: code 1 gives
        // "12.345.678/0001-01", so no two suppliers share one.
        addSupplier(code, QString::fromUtf8(name),
                    QStringLiteral("12.345.678/0001-%1").arg(code, 2, 10, QChar(u'0')));
        ++code;
    }
    win::BrowsePanel *panel =
        openBrowse(suppliers::PesquisaFornecedor, QStringLiteral("PesquisaFornecedor"));
    ASSERT_TRUE(panel);
    panel->window()->resize(620, 600);
    harness.settle(300);
    EXPECT_TRUE(panel->window()->grab().save(QDir(dir).filePath(QStringLiteral("Suppliers.png"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?Change")));
    win::FormPanel *form = formPanel(QStringLiteral("CadastraFornecedor"));
    ASSERT_TRUE(form);
    harness.settle(300);
    EXPECT_TRUE(
        form->window()->grab().save(QDir(dir).filePath(QStringLiteral("SupplierForm.png"))));
    ASSERT_TRUE(harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel"))));
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraFornecedor")));
    ASSERT_TRUE(harness.click(QStringLiteral("?QBE")));
    win::FormPanel *search = formPanel(QStringLiteral("CadastraFornecedor"));
    ASSERT_TRUE(search);
    harness.settle(300);
    EXPECT_TRUE(search->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("SupplierSearchForm.png"))));
}
