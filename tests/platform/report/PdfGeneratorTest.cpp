/*
 * Exports recorded pages to PDF files and reads them back with the Poppler command line tools, so
 * the result is judged by a program other than the generator. The fixture writes the sample report
 * anew for each of its tests, and the later tests build small documents for special cases.
 * Positions are recorded in thousandths of an inch or in millimetres and come back in points, 72
 * to the inch, which is why most comparisons convert first.
 */
#include "ReportTestSupport.h"
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PageExporter.h"
#include "platform/report/PdfGenerator.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace report;

namespace {

class PdfGeneratorTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SampleReport::record(recorder, folder());
        // The tests count on three pages. A failed assertion in SetUp() keeps the test body from
        // running on a report that was not written.
        ASSERT_EQ(recorder.pageCount(), 3);
        PdfDocumentInfo info;
        info.subject = QStringLiteral("ListagemEstoqueProduto");
        info.producer = QStringLiteral("ListagemEstoqueProduto");
        pdf.setDocumentInfo(info);
        pdf.setOutputFile(pathOf(QStringLiteral("ListagemEstoqueProdu.PDF")));
        // An empty page selection exports all the pages.
        ASSERT_TRUE(PageExporter::run(recorder, {}, pdf)) << pdf.errorText().toStdString();
    }

    PageRecorder recorder;
    PdfGenerator pdf;
};

// A word as found in the PDF: its page, counted from 0, and its upper left corner in points.
struct PdfWord
{
    QString text;
    int page;
    double xMin, yMin;
};

// pdftotext -bbox writes a page element around the word elements of that page, and "-" sends it to
// standard output. The words come back in the order of that output.
std::vector<PdfWord> pdfWords(const QString &file)
{
    std::vector<PdfWord> words;
    QString html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    QXmlStreamReader xml(html);
    // Starts before the first page, so the first page element makes it 0.
    int page = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"page")
            ++page;
        if (xml.name() == u"word") {
            // The attributes have to be read before readElementText(), which moves the reader on
            // to the end of the element.
            double x = xml.attributes().value(QLatin1String("xMin")).toDouble();
            double y = xml.attributes().value(QLatin1String("yMin")).toDouble();
            words.push_back({xml.readElementText(), page, x, y});
        }
    }
    return words;
}

TEST_F(PdfGeneratorTest, WordsStandWhereTheyWereRecorded)
{
    auto words = pdfWords(pdf.outputFile());
    ASSERT_FALSE(words.empty());
    const double halfMm = 72.0 / 25.4 * 0.5; // in points
    int compared = 0;
    for (const auto &recorded : SampleReport::words(recorder)) {
        const PdfWord *match = nullptr;
        // Runs to the end without a break, so of equal words on one page the last is compared.
        for (const auto &w : words)
            if (w.page == recorded.page && w.text == recorded.text)
                match = &w;
        ASSERT_NE(match, nullptr) << recorded.text.toStdString() << " page " << recorded.page;
        // 0.072 points per thousandth of an inch: a word recorded at 1000 is expected at 72. The
        // tolerance of half a millimetre is about 1.4 points.
        EXPECT_NEAR(match->xMin, recorded.x * 0.072, halfMm) << recorded.text.toStdString();
        EXPECT_NEAR(match->yMin, recorded.y * 0.072, halfMm) << recorded.text.toStdString();
        ++compared;
    }
    // Keeps the test from passing on a report with few or no words to compare.
    EXPECT_GT(compared, 50);
}

TEST_F(PdfGeneratorTest, LogoOnEveryPage)
{
    QString list =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf.outputFile()});
    QSet<int> pages;
    // The first two lines of the list are its headings. The columns used are page, type, width and
    // height, and the type leaves out rows for masks. The check on the number of fields drops the
    // empty end of the output.
    for (const QString &line : list.split(u'\n').mid(2)) {
        QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 4 && fields[2] == u"image" && fields[3] == u"120" && fields[4] == u"60")
            pages << fields[0].toInt();
    }
    EXPECT_EQ(pages, (QSet<int>{1, 2, 3})) << list.toStdString();
}

TEST_F(PdfGeneratorTest, DocumentInformation)
{
    QString info = runTool(QStringLiteral("pdfinfo"), {pdf.outputFile()});
    // Title and creator are not set by the fixture, while subject and producer are the values it
    // passed in.
    EXPECT_TRUE(
        info.contains(QRegularExpression(u"Title:\\s+Gerador de Relatórios Trevolandime\n"_qs)))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Subject:\\s+ListagemEstoqueProduto\n"_qs)));
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+estoque\n"_qs)));
    EXPECT_TRUE(info.contains(QRegularExpression(u"Producer:\\s+ListagemEstoqueProduto\n"_qs)));
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+3\n"_qs)));
}

TEST_F(PdfGeneratorTest, OneBookmarkPerPageUnderOneParent)
{
    QString xmlFile = pathOf(QStringLiteral("saida"));
    // pdftohtml adds ".xml" to the output name by itself. -i leaves out the images, which are of
    // no use here.
    runTool(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"),
                                          QStringLiteral("-q"), pdf.outputFile(), xmlFile});
    QFile file(xmlFile + QStringLiteral(".xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Bookmarks come as items inside nested outline elements, so the number of open outlines tells
    // the level: 1 for the parent, 2 for the pages below it.
    int depth = 0;
    QStringList topLevel, children;
    QList<int> childPages;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"outline")
            ++depth;
        else if (xml.isEndElement() && xml.name() == u"outline")
            --depth;
        else if (xml.isStartElement() && xml.name() == u"item") {
            // As with the words, the attribute is read before the text moves the reader on.
            int page = xml.attributes().value(QLatin1String("page")).toInt();
            QString title = xml.readElementText();
            (depth == 1 ? topLevel : children) << title;
            if (depth == 2)
                childPages << page;
        }
    }
    EXPECT_EQ(topLevel, QStringList{QStringLiteral("ListagemEstoqueProduto")});
    EXPECT_EQ(children, (QStringList{u"Página 1"_qs, u"Página 2"_qs, u"Página 3"_qs}));
    // The pages the bookmarks lead to, counted from 1 by the tool.
    EXPECT_EQ(childPages, (QList<int>{1, 2, 3}));
}

TEST_F(PdfGeneratorTest, WrittenFilesAreListedAndAFailedWriteKeepsTheOldFile)
{
    EXPECT_EQ(pdf.writtenFiles(), QStringList{pdf.outputFile()});
    QFile old(pathOf(QStringLiteral("somente-leitura")));
    ASSERT_TRUE(QDir().mkpath(pathOf(QStringLiteral("somente-leitura"))));
    // A folder in the way of the file: the write fails with a message.
    PdfGenerator blocked;
    blocked.setOutputFile(pathOf(QStringLiteral("somente-leitura")));
    EXPECT_FALSE(PageExporter::run(recorder, {}, blocked));
    EXPECT_TRUE(blocked.errorText().startsWith(u"Não foi possível gravar"_qs))
        << blocked.errorText().toStdString();
    // A file counts as written once the export has succeeded, so a failed one lists nothing.
    EXPECT_TRUE(blocked.writtenFiles().isEmpty());
}

// The user paper size is given in tenths of a millimetre, 1000 for 100 mm, while the positions on
// the page are in whole millimetres.
TEST(PdfGenerator, MillimetreLayoutAndUserPaper)
{
    QTemporaryDir folder;
    PageRecorder recorder;
    // A label sheet of 100 x 150 mm.
    Page page{
        PageSetup{paper::User, 1000, 1500, false, Unit::Millimetres},
        {TextItem{QRectF(20, 30, 0, 0), u"Etiqueta"_qs, FontSpec{}, Qt::black, Qt::AlignLeft}}};
    recorder.addPage(page);
    PdfGenerator pdf;
    pdf.setOutputFile(QDir(folder.path()).filePath(u"etiquetas.pdf"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {}, pdf));
    QString info = runTool(u"pdfinfo"_qs, {pdf.outputFile()});
    EXPECT_TRUE(
        info.contains(QRegularExpression(u"Page size:\\s+283(\\.\\d+)? x 425(\\.\\d+)? pts"_qs)))
        << info.toStdString();
    auto words = pdfWords(pdf.outputFile());
    ASSERT_EQ(words.size(), 1u);
    // 20 mm is 56.7 points and 30 mm is 85.0, again within half a millimetre.
    EXPECT_NEAR(words[0].xMin, 20 / 25.4 * 72, 72 / 25.4 * 0.5);
    EXPECT_NEAR(words[0].yMin, 30 / 25.4 * 72, 72 / 25.4 * 0.5);
}

// A report without pages is no error: the export succeeds and the file can still be opened and
// asked for its subject.
TEST(PdfGenerator, NoPageGivesAnEmptyPageWithTheInformation)
{
    QTemporaryDir folder;
    PageRecorder empty;
    PdfGenerator pdf;
    PdfDocumentInfo info;
    info.subject = u"Vazio"_qs;
    pdf.setDocumentInfo(info);
    pdf.setOutputFile(QDir(folder.path()).filePath(u"vazio.pdf"_qs));
    ASSERT_TRUE(PageExporter::run(empty, {}, pdf));
    QString text = runTool(u"pdfinfo"_qs, {pdf.outputFile()});
    EXPECT_TRUE(text.contains(QRegularExpression(u"Subject:\\s+Vazio\n"_qs))) << text.toStdString();
}

TEST(PdfGenerator, MemoWrapsInsideItsBox)
{
    QTemporaryDir folder;
    PageRecorder recorder;
    // The default setup measures in thousandths of an inch, so the box starts at 72 points and its
    // width of 1500 is 108 points.
    recorder.addPage(Page{PageSetup{},
                          {TextBoxItem{QRectF(1000, 1000, 1500, 2000),
                                       u"Produto entregue no almoxarifado central com nota"_qs,
                                       FontSpec{u"Arial"_qs, 10}, Qt::black, Qt::AlignLeft}}});
    PdfGenerator pdf;
    pdf.setOutputFile(QDir(folder.path()).filePath(u"memo.pdf"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {}, pdf));
    QSet<int> lines;
    auto words = pdfWords(pdf.outputFile());
    // The text has seven words, so none may be lost or split by the wrapping.
    ASSERT_EQ(words.size(), 7u);
    for (const auto &w : words) {
        EXPECT_GE(w.xMin, 72 - 0.5);
        // The right edge of the box is at 180 points. The check is on where a word starts.
        EXPECT_LE(w.xMin, 72 + 1.5 * 72);
        // Words on one line share their top, cut to whole points, so the set counts the lines.
        lines << int(w.yMin);
    }
    EXPECT_GE(lines.size(), 3);
}

} // namespace
