/*
 * Checks the HTML export by reading back the files it writes. The fixture records a three-page
 * sample report into a temporary folder and exports it, so the first tests look at a finished
 * export: the page files, the style sheet, the converted image and the navigation page. The other
 * tests set up a generator of their own, and most of them record a single page made for one case.
 * A generator needs its output file set before PageExporter runs it, and is then asked for the
 * names of the files to read.
 */
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/HtmlGenerator.h"
#include "platform/report/PageExporter.h"
#include "platform/report/TextMeasure.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace report;

namespace {

// A file that cannot be opened reads as empty text, so a check for wanted content fails on it.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class HtmlGeneratorTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the sample is recorded with the folder it prepares.
        // An empty page list exports the whole report; a failed export stops the test before its
        // body runs.
        TempFolderTest::SetUp();
        SampleReport::record(recorder, folder());
        html.setOutputFile(pathOf(u"Listagem.htm"_qs));
        ASSERT_TRUE(PageExporter::run(recorder, {}, html)) << html.errorText().toStdString();
    }
    PageRecorder recorder;
    HtmlGenerator html;
};

// The folder names come from the output file: Listagem.htm gives Listagem_Files and
// Listagem_Images beside it.
TEST_F(HtmlGeneratorTest, OneFilePerPageAndTheFolders)
{
    QDir files(pathOf(u"Listagem_Files"_qs));
    EXPECT_EQ(
        files.entryList({u"*.htm"_qs}, QDir::Files, QDir::Name),
        (QStringList{u"Listagem_0001.htm"_qs, u"Listagem_0002.htm"_qs, u"Listagem_0003.htm"_qs}));
    EXPECT_TRUE(files.exists(u"Listagem.css"_qs));
    QDir images(pathOf(u"Listagem_Images"_qs));
    // The one logo, converted once for every page.
    EXPECT_EQ(images.entryList(QDir::Files), QStringList{u"imagem001.png"_qs});
    for (int page = 1; page <= 3; ++page) {
        QString text = readAll(files.filePath(html.pageFileName(page)));
        // The pages lie in one folder and the image in its neighbour, so the link must climb one
        // level first.
        EXPECT_TRUE(text.contains(u"../Listagem_Images/imagem001.png"_qs)) << page;
        EXPECT_TRUE(text.contains(u">Página:<"_qs)) << page;
        EXPECT_TRUE(text.contains(u"Listagem.css"_qs)) << page;
    }
    EXPECT_TRUE(readAll(files.filePath(html.pageFileName(3))).contains(u">TOTAL<"_qs));
}

TEST_F(HtmlGeneratorTest, NavigationPage)
{
    QString nav = readAll(pathOf(u"Listagem.htm"_qs));
    for (const QString &expected : {u"Primeira"_qs, u"Anterior"_qs, u"Próxima"_qs, u"Última"_qs,
                                    u"Selec. Pág."_qs, u"Página_1"_qs, u"Página_3"_qs,
                                    u"Carrega Página"_qs, u"Listagem_Files/Listagem_0001.htm"_qs})
        EXPECT_TRUE(nav.contains(expected)) << expected.toStdString();
    // The report has three pages, so the page list must end at 3.
    EXPECT_FALSE(nav.contains(u"Página_4"_qs));
}

TEST_F(HtmlGeneratorTest, WrittenFilesAreListed)
{
    const QStringList written = html.writtenFiles();
    EXPECT_EQ(written.size(), 1 + 1 + 3 + 1); // style sheet, image, pages, navigation
    // The navigation page is written last, after the pages it leads to.
    EXPECT_EQ(written.last(), pathOf(u"Listagem.htm"_qs));
    for (const QString &file : written)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// Markup characters in a report text must show as typed: <b>& is written as &lt;b&gt;&amp;, or the
// browser would take it for a tag.
TEST_F(HtmlGeneratorTest, TextIsEscaped)
{
    PageRecorder one;
    one.addPage(
        Page{PageSetup{},
             {TextItem{QRectF(100, 100, 0, 0), u"<b>&"_qs, FontSpec{}, Qt::black, Qt::AlignLeft}}});
    HtmlGenerator generator;
    generator.setOutputFile(pathOf(u"Escapa.htm"_qs));
    ASSERT_TRUE(PageExporter::run(one, {}, generator));
    QString page = readAll(QDir(generator.filesFolder()).filePath(generator.pageFileName(1)));
    EXPECT_TRUE(page.contains(u"&lt;b&gt;&amp;"_qs));
}

// A row of an exit report: a name that just fits its field by the PDF's measure, a
// name longer than its field and the room up to the next text, the package, a number
// wider than its field; a caption past the page's right edge. No text is cut, none is
// hidden by a box of the page's style: what fits stands as it is; the long name and the
// caption stand whole, narrowed to end a blank short of the package and of the page's edge.
TEST_F(HtmlGeneratorTest, EveryTextStandsWholeNarrowedToItsRoomWhereItRunsLong)
{
    const FontSpec font{u"Arial"_qs, 7};
    const QString fits = u"BOTINA DE SEGURANCA BIQUEIRA DE ACO"_qs;
    const QString longName = u"ÓCULOS DE PROTEÇÃO INCOLOR ANTIEMBAÇANTE"_qs;
    const QString number = u"123.456,78"_qs;
    const QString edge = QString(40, u'W');
    // The first text gets a box exactly as wide as its measure, the limit at which it must still
    // stand unscaled.
    const double fitsWidth = textWidth(fits, font, Unit::Thousandths);
    const double room = 1200; // from the long name to the package
    // This makes sure the name really overruns its room; with a shorter text the scale checks
    // below would prove nothing.
    ASSERT_GT(textWidth(longName, font, Unit::Thousandths), room);
    const double pageWidth = PageSetup{}.sizeInUnits().width();
    const double edgeLeft = pageWidth - 2000;
    ASSERT_GT(textWidth(edge, font, Unit::Thousandths), 2000);
    PageRecorder one;
    // The long name's box is 900 wide, but the next text starts 1200 to its right, and that
    // distance is what limits it. The number is aligned right, so its excess runs to the left from
    // 4900 and it needs no narrowing.
    one.addPage(
        Page{PageSetup{},
             {TextItem{QRectF(100, 1000, fitsWidth, 120), fits, font},
              TextItem{QRectF(3000, 1000, 900, 120), longName, font},
              TextItem{QRectF(3000 + room, 1000, 300, 120), u"CX"_qs, font},
              TextItem{QRectF(4600, 1000, 300, 120), number, font, Qt::black, Qt::AlignRight},
              TextItem{QRectF(edgeLeft, 2000, 900, 120), edge, font}}});
    HtmlGenerator generator;
    generator.setOutputFile(pathOf(u"Linha.htm"_qs));
    ASSERT_TRUE(PageExporter::run(one, {}, generator)) << generator.errorText().toStdString();
    const QString page = readAll(QDir(generator.filesFolder()).filePath(generator.pageFileName(1)));
    static const QRegularExpression div(u"<div class=\"t\" style=\"([^\"]*)\">([^<]*)</div>"_qs);
    static const QRegularExpression scaleX(u"scaleX\\(([0-9.]+)\\)"_qs);
    QStringList texts;
    QList<double> scales;
    for (auto m = div.globalMatch(page); m.hasNext();) {
        const QRegularExpressionMatch text = m.next();
        // A width or an overflow in the style could wrap or clip a text that the browser draws
        // wider than its box.
        EXPECT_FALSE(text.captured(1).contains(u"width"_qs)) << text.captured(0).toStdString();
        EXPECT_FALSE(text.captured(1).contains(u"overflow"_qs)) << text.captured(0).toStdString();
        texts << text.captured(2).replace(u"&quot;"_qs, u"\""_qs);
        const QRegularExpressionMatch scale = scaleX.match(text.captured(1));
        // A text without a scaleX stands at its natural width, counted as 1.
        scales << (scale.hasMatch() ? scale.captured(1).toDouble() : 1.0);
    }
    // The scales below are picked by position, so the texts must first be known to be complete and
    // in the order recorded.
    ASSERT_EQ(texts, (QStringList{fits, longName, u"CX"_qs, number, edge})) << page.toStdString();
    EXPECT_EQ(scales[0], 1.0);
    EXPECT_EQ(scales[2], 1.0);
    EXPECT_EQ(scales[3], 1.0);
    const double blank = textWidth(u"x"_qs, font, Unit::Thousandths);
    const double nameWidth = textWidth(longName, font, Unit::Thousandths) * scales[1];
    // The two bounds work together: the name with its blank must end by 1201, so it clears the
    // package, but beyond 1190, so it is not narrowed more than needed.
    EXPECT_LE(nameWidth + blank, room + 1);
    EXPECT_GT(nameWidth + blank, room - 10);
    const double edgeWidth = textWidth(edge, font, Unit::Thousandths) * scales[4];
    // The caption has no text to its right, so the page's edge takes the package's place as the
    // limit.
    EXPECT_LE(edgeLeft + edgeWidth + blank, pageWidth + 1);
    EXPECT_GT(edgeLeft + edgeWidth + blank, pageWidth - 10);
    // Nor does the page hide what a browser draws a little wider than the measure.
    const QString css = readAll(QDir(generator.filesFolder()).filePath(u"Linha.css"_qs));
    static const QRegularExpression pageRule(u"\\.pagina \\{[^}]*\\}"_qs);
    EXPECT_FALSE(pageRule.match(css).captured(0).contains(u"overflow"_qs)) << css.toStdString();
}

// A memo shows every line, also those below its box on paper.
TEST_F(HtmlGeneratorTest, AMemoIsNeverClippedToItsBox)
{
    // The box is 120 thousandths of an inch high, and one line at 8 points already takes about
    // 111, so the second and third lines fall below it.
    PageRecorder one;
    one.addPage(Page{PageSetup{},
                     {TextBoxItem{QRectF(100, 1000, 3000, 120),
                                  u"PRIMEIRA LINHA\nSEGUNDA LINHA\nTERCEIRA LINHA"_qs,
                                  FontSpec{u"Arial"_qs, 8}}}});
    HtmlGenerator generator;
    generator.setOutputFile(pathOf(u"Memo.htm"_qs));
    ASSERT_TRUE(PageExporter::run(one, {}, generator)) << generator.errorText().toStdString();
    const QString page = readAll(QDir(generator.filesFolder()).filePath(generator.pageFileName(1)));
    const QString css = readAll(QDir(generator.filesFolder()).filePath(u"Memo.css"_qs));
    static const QRegularExpression memo(u"<div class=\"m\" style=\"([^\"]*)\">"_qs);
    const QRegularExpressionMatch m = memo.match(page);
    ASSERT_TRUE(m.hasMatch()) << page.toStdString();
    // The name must stand at the start or after a semicolon, so that a line-height in the style is
    // not taken for a height.
    EXPECT_FALSE(m.captured(1).contains(QRegularExpression(u"(^|;)height"_qs)))
        << m.captured(1).toStdString();
    EXPECT_TRUE(page.contains(u"TERCEIRA LINHA"_qs));
    static const QRegularExpression memoRule(u"\\.m \\{[^}]*\\}"_qs);
    EXPECT_FALSE(memoRule.match(css).captured(0).contains(u"overflow"_qs)) << css.toStdString();
}

TEST_F(HtmlGeneratorTest, OddFileNamesStayInsideTheirQuotes)
{
    HtmlGenerator generator;
    generator.setOutputFile(pathOf(u"a\"b'<x>.htm"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {0}, generator)) << generator.errorText().toStdString();
    QString nav = readAll(generator.outputFile());
    EXPECT_FALSE(nav.contains(u"a\"b"_qs));
    EXPECT_FALSE(nav.contains(u"<x>"_qs));
    EXPECT_TRUE(nav.contains(u"a\\u0022b\\u0027\\u003cx\\u003e_Files/"_qs)) << nav.toStdString();
}

} // namespace
