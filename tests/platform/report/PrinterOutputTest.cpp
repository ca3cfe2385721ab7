/*
 * Prints recorded pages to PDF files and reads the files back to check which pages came out and in
 * what order. The sample report's three page headers carry the numbers 0001 to 0003, so the
 * numbers found in the PDF text stand for the printed pages. Other tests take the paths where
 * printing is refused and compare the message returned through the error pointer.
 */
#include "ReportTestSupport.h"
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PrintDestination.h"
#include "platform/report/PrinterOutput.h"

#include <QPageRanges>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

using namespace report;

namespace {
// The page numbers of the header, in the order the pages were printed.
QStringList printedPageNumbers(const QString &pdf)
{
    // The final "-" sends the text to standard output. When pdftotext fails, runTool returns an
    // empty string and the list stays empty, so the caller's comparison fails.
    QString text = runTool(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
    QStringList numbers;
    auto it = QRegularExpression(u"Página: (\\d{4})"_qs).globalMatch(text);
    while (it.hasNext())
        numbers << it.next().captured(1);
    return numbers;
}
} // namespace

TEST(PrinterOutput, CopiesSequence)
{
    // Collated copies repeat the whole list, uncollated ones repeat each page in place: pages 0
    // and 2 twice give 0, 2, 0, 2 or 0, 0, 2, 2. A count of 0 still prints once.
    struct Case
    {
        QList<int> pages;
        int copies;
        bool collate;
        QList<int> expected;
    } cases[] = {
        {{0, 2}, 2, true, {0, 2, 0, 2}}, {{0, 2}, 2, false, {0, 0, 2, 2}},
        {{1}, 3, true, {1, 1, 1}},       {{0, 1}, 1, false, {0, 1}},
        {{0, 1}, 0, true, {0, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(copiesSequence(c.pages, c.copies, c.collate), c.expected);
}

class PrinterOutputTest : public TempFolderTest
{
};

TEST_F(PrinterOutputTest, MarkedPagesWithCopiesToAFile)
{
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    PrintOptions options;
    // Page indexes are 0-based, so 0 and 2 are the pages numbered 0001 and 0003.
    options.pages = {0, 2};
    options.copies = 2;
    options.collate = true;
    options.outputFile = pathOf(u"impresso.pdf"_qs);
    QString error;
    ASSERT_TRUE(PrinterOutput::print(recorder, options, &error)) << error.toStdString();
    EXPECT_EQ(printedPageNumbers(options.outputFile),
              (QStringList{u"0001"_qs, u"0003"_qs, u"0001"_qs, u"0003"_qs}));
}

TEST_F(PrinterOutputTest, PageRangesOfThePrinter)
{
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pathOf(u"faixa.pdf"_qs));
    QPageRanges ranges;
    // Printer ranges count from 1, unlike the indexes in PrintOptions: 2 to 3 selects the pages
    // numbered 0002 and 0003.
    ranges.addRange(2, 3);
    printer.setPageRanges(ranges);
    printer.setPrintRange(QPrinter::PageRange);
    ASSERT_TRUE(PrinterOutput::print(recorder, PrintOptions{}, printer));
    EXPECT_EQ(printedPageNumbers(printer.outputFileName()), (QStringList{u"0002"_qs, u"0003"_qs}));
}

TEST_F(PrinterOutputTest, NothingToPrint)
{
    PageRecorder empty;
    QString error;
    PrintOptions options;
    options.outputFile = pathOf(u"vazio.pdf"_qs);
    EXPECT_FALSE(PrinterOutput::print(empty, options, &error));
    EXPECT_EQ(error, u"Nada a Imprimir."_qs);
    EXPECT_FALSE(QFile::exists(options.outputFile));
}

// A station without any printer: the message names what is missing, not a blank name.
TEST_F(PrinterOutputTest, AStationWithoutAPrinterIsTold)
{
    if (!QPrinterInfo::defaultPrinterName().isEmpty() ||
        !QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this station has a printer";
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    QString error;
    EXPECT_FALSE(PrinterOutput::print(recorder, PrintOptions{}, &error));
    EXPECT_TRUE(error.startsWith(u"Nenhuma impressora foi encontrada nesta estação."_qs))
        << error.toStdString();
}

// Pages without a printer of their own go to the printer the set-up chose, not the
// station's default.
TEST_F(PrinterOutputTest, TheSetUpsPrinterTakesThePagesThatNameNone)
{
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    PrintDestination::choosePrinter(u"Laser do Almoxarifado"_qs);
    QString error;
    EXPECT_FALSE(PrinterOutput::print(recorder, PrintOptions{}, &error));
    // The chosen printer outlives this test, so it is reset here. The EXPECT above does not abort
    // the test, so this line is reached even when that check fails.
    PrintDestination::reset();
    EXPECT_EQ(error, u"Não foi possível abrir a impressora \"Laser do Almoxarifado\"."_qs);
}
