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
        TempFolderTest::SetUp();
        SampleReport::record(recorder, folder());
        html.setOutputFile(pathOf(u"Listagem.htm"_qs));
        ASSERT_TRUE(PageExporter::run(recorder, {}, html)) << html.errorText().toStdString();
    }
    PageRecorder recorder;
    HtmlGenerator html;
};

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
    EXPECT_FALSE(nav.contains(u"Página_4"_qs));
}

TEST_F(HtmlGeneratorTest, WrittenFilesAreListed)
{
    const QStringList written = html.writtenFiles();
    EXPECT_EQ(written.size(), 1 + 1 + 3 + 1); // style sheet, image, pages, navigation
    EXPECT_EQ(written.last(), pathOf(u"Listagem.htm"_qs));
    for (const QString &file : written)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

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
// wider than its field. No text is hidden by a box of the page's style: the first name
// and the number stand whole; the long name is cut a blank short of the package, as the
// text output cuts it.
TEST_F(HtmlGeneratorTest, TextsStandWholeOrAreCutShortOfTheNextTextNeverHiddenByABox)
{
    const FontSpec font{u"Arial"_qs, 7};
    const QString fits = u"BOTINA DE SEGURANCA BIQUEIRA DE ACO"_qs;
    const QString longName = u"ÓCULOS DE PROTEÇÃO INCOLOR ANTIEMBAÇANTE"_qs;
    const QString number = u"123.456,78"_qs;
    const double fitsWidth = textWidth(fits, font, Unit::Thousandths);
    const double room = 1200; // from the long name to the package
    ASSERT_GT(textWidth(longName, font, Unit::Thousandths), room);
    PageRecorder one;
    one.addPage(
        Page{PageSetup{},
             {TextItem{QRectF(100, 1000, fitsWidth, 120), fits, font},
              TextItem{QRectF(3000, 1000, 900, 120), longName, font},
              TextItem{QRectF(3000 + room, 1000, 300, 120), u"CX"_qs, font},
              TextItem{QRectF(4600, 1000, 300, 120), number, font, Qt::black, Qt::AlignRight}}});
    HtmlGenerator generator;
    generator.setOutputFile(pathOf(u"Linha.htm"_qs));
    ASSERT_TRUE(PageExporter::run(one, {}, generator)) << generator.errorText().toStdString();
    const QString page = readAll(QDir(generator.filesFolder()).filePath(generator.pageFileName(1)));
    static const QRegularExpression div(u"<div class=\"t\" style=\"([^\"]*)\">([^<]*)</div>"_qs);
    QStringList texts;
    for (auto m = div.globalMatch(page); m.hasNext();) {
        const QRegularExpressionMatch text = m.next();
        EXPECT_FALSE(text.captured(1).contains(u"width"_qs)) << text.captured(0).toStdString();
        EXPECT_FALSE(text.captured(1).contains(u"overflow"_qs)) << text.captured(0).toStdString();
        texts << text.captured(2);
    }
    ASSERT_EQ(texts.size(), 4) << page.toStdString();
    EXPECT_EQ(texts[0], fits);
    const QString cut = texts[1];
    EXPECT_TRUE(longName.startsWith(cut) && cut.size() > 10 && cut.size() < longName.size())
        << cut.toStdString();
    const double blank = textWidth(u"x"_qs, font, Unit::Thousandths);
    EXPECT_LE(textWidth(cut, font, Unit::Thousandths) + blank, room);
    EXPECT_GT(textWidth(longName.left(cut.size() + 1), font, Unit::Thousandths) + blank, room);
    EXPECT_EQ(texts[2], u"CX"_qs);
    EXPECT_EQ(texts[3], number);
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
