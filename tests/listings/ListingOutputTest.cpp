/*
 * Checks how the listings are reached and what they put out, from the menu name to a finished PDF.
 * The first test looks procedures up by name. The PDF test plays the user through the chooser, the
 * preview and the save dialog while the listing runs as a coroutine, then reads the document's
 * properties with an outside tool. The screenshot test saves pictures and runs only on request.
 */
#include "ListingsFixture.h"
#include "Patience.h"

#include "listings/DepartmentListing.h"
#include "listings/ListingsProcedures.h"
#include "listings/ManufacturerListings.h"
#include "listings/SupplierListings.h"

#include "shell/ProgramGlobals.h"

#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRenderer.h"
#include "platform/win/NamedProcedures.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ListingOutputTest = ListingsFixture;

TEST_F(ListingOutputTest, TheMenuFindsEveryListingByName)
{
    // Has to come before the lookups, which see only names already registered.
    listings::registerProcedures();
    for (const char *name :
         {"LimitaDepartamentosCompleta", "LimitaFornecedor", "ListagemFornecedorCompleta",
          "LimitaRepresentante", "LimitaRepresentanteCompleta", "ListagemFabricante",
          "LimitaFabricanteCompleta"})
        EXPECT_TRUE(win::NamedProcedures::find(QString::fromLatin1(name))) << name;
}

TEST_F(ListingOutputTest, TheDepartmentPdfCarriesItsOwnDocumentName)
{
    addDepartment(7, QStringLiteral("OFICINA"));
    // SetUp leaves both numbers at 0; 1 to 10 takes in department 7.
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 10;
    recorder.answers[QStringLiteral("Previsão")] = 1; // "&Sim": the preview, after the output
    answer = -1;
    // Started by hand rather than through print(), which would wait for the end while the dialogs
    // below still need answers.
    harness.start([this]() -> QCoro::Task<> {
        co_await listings::ListagemDepartamentosCompleta();
        answer = 0;
    });
    auto *chooser =
        harness.find<report::OutputChooserWindow>(QStringLiteral("OutputChooserWindow"));
    ASSERT_TRUE(chooser);
    // Stays -1 when no entry reads PDF, so the assertion stops the test before choose() gets a bad
    // index.
    int pdf = -1;
    for (int i = 0; i < chooser->list()->count(); ++i)
        if (chooser->list()->item(i)->text() == u"PDF")
            pdf = i;
    ASSERT_GE(pdf, 0);
    chooser->choose(pdf);
    QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    preview->close();
    QFileDialog *dialog = harness.find<QFileDialog>(QStringLiteral("ReportSaveDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"ListagemClienteComple.PDF"));
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("ListagemClienteComple.PDF"));
    dialog->selectFile(file);
    // QFileDialog::accept() is protected; through the public QDialog::accept() the virtual call
    // still reaches it.
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    ASSERT_TRUE(harness.waitFor([&] { return QFileInfo(file).size() > 0; }));
    // Needs pdfinfo on the path; without it the output is empty and the match below fails.
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    pdfinfo.waitForFinished(testing_patience::limit);
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Subject:\\s+ListagemClienteCompleta"))))
        << qPrintable(info);
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb listings_tests --gtest_filter=*Screenshot*
TEST_F(ListingOutputTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    QWidget *window = openSelection(listings::LimitaFornecedor, QStringLiteral("LimitaFornecedor"));
    ASSERT_TRUE(window);
    harness.settle(300);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("LimitaFornecedor.png"))));
    // Closing ends the selection's coroutine, and its answer must arrive before print() resets the
    // shared flag for the next run.
    window->close();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    addManufacturer({9, "ACME FERRAMENTAS", "(11) 4000-1000", "JOANA", "81535",
                     "Entrega em até dois dias úteis; pedido mínimo de dez peças."});
    addManufacturer({10, "Metal leve", "(11) 4000-2000", "PEDRO"});
    ASSERT_TRUE(print(listings::ListagemFabricanteCompleta));
    // The page is an optional that stays empty when nothing was printed, hence the check before it
    // is dereferenced.
    ASSERT_TRUE(firstPage());
    EXPECT_TRUE(report::PageRenderer::toImage(*firstPage(), 100)
                    .save(QDir(dir).filePath(QStringLiteral("ListagemFabricanteCompleta.png"))));
}

} // namespace
