#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/HtmlGenerator.h"
#include "platform/report/PageExporter.h"

#include <QDir>
#include <QFile>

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
