#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/PageExporter.h"
#include "platform/report/TextGenerator.h"
#include "platform/report/TextPage.h"

#include <QFile>

using namespace report;

namespace {

Page pageWith(std::vector<PageItem> items)
{
    return Page{PageSetup{}, std::move(items)};
}

TextItem text(double x, double y, const QString &t, Qt::Alignment a = Qt::AlignLeft,
              double width = 0)
{
    return TextItem{QRectF(x, y, width, 0), t, FontSpec{}, Qt::black, a};
}

} // namespace

TEST(TextPage, PlacesTextsByColumnAndLine)
{
    // One column a twelfth of an inch (83.3), one line a sixth (166.7).
    Page page =
        pageWith({text(0, 0, u"Código"_qs), text(1000, 0, u"Nome"_qs), text(0, 334, u"P1"_qs),
                  text(1000, 21, u"Mesma linha"_qs, Qt::AlignRight)});
    QStringList lines = TextPage::lines(page);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"Código Mesma linha Nome"_qs);
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], u"P1"_qs);
}

TEST(TextPage, TextsNeverOverwriteEachOther)
{
    Page page = pageWith({text(0, 0, u"ABCDEFGHIJ"_qs), text(250, 0, u"XYZ"_qs)});
    EXPECT_EQ(TextPage::lines(page), QStringList{u"ABCDEFGHIJ XYZ"_qs});
}

TEST(TextPage, LinesBoxesAndMarks)
{
    Page page = pageWith({
        LineItem{QLineF(0, 0, 500, 0)},                            // - - -
        LineItem{QLineF(0, 167, 0, 500)},                          // |
        LineItem{QLineF(250, 167, 583, 500)},                      // \ going right
        LineItem{QLineF(1000, 167, 667, 500)},                     // / going left
        BoxItem{QRectF(1500, 167, 250, 167), QColor(), Qt::black}, // no border, black fill
        BoxItem{QRectF(1750, 167, 250, 167), QColor(), QColor(0x60, 0x60, 0x60)},
        BoxItem{QRectF(2000, 167, 250, 167), QColor(), QColor(0x80, 0x80, 0x80)},
        BoxItem{QRectF(2250, 167, 250, 167), QColor(), QColor(0xA0, 0xA0, 0xA0)},
        BoxItem{QRectF(2500, 167, 250, 167), QColor(), QColor(0xC0, 0xC0, 0xC0)},
        CheckItem{QRectF(0, 834, 500, 100), u"Sim"_qs, true, false, {}, Qt::black},
        CheckItem{QRectF(1000, 834, 500, 100), u"Não"_qs, false, false, {}, Qt::black},
        CheckItem{QRectF(0, 1000, 500, 100), u"A"_qs, true, true, {}, Qt::black},
        CheckItem{QRectF(1000, 1000, 500, 100), u"B"_qs, false, true, {}, Qt::black},
    });
    QStringList lines = TextPage::lines(page);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], u"-------"_qs);
    // The silver fill is blank, so the line ends with the lightest shade.
    EXPECT_EQ(lines[1], u"|  \\        /     ███▓▓▓▒▒▒░░░"_qs);
    EXPECT_EQ(lines[5], u"[X] Sim     [_] Não"_qs);
    EXPECT_EQ(lines[6], u"(*) A       (_) B"_qs);
}

TEST(TextPage, RulesGetLinesOfTheirOwnAndWordsNeverChange)
{
    // A heading whose rule runs through its words' line (drawn a little above their
    // middle) and a closing rule that rounds onto the next block's line.
    Page page = pageWith({
        LineItem{QLineF(0, 10, 4500, 10)},
        TextItem{QRectF(83, 0, 3000, 150), u"Código:"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(750, 0, 600, 150), u"000003"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(1417, 0, 400, 150), u"Nome:"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(1917, 0, 2500, 150), u"EPI SEGURANÇA & CIA LTDA"_qs, FontSpec{}, Qt::black,
                 Qt::AlignLeft},
        TextItem{QRectF(83, 167, 1000, 150), u"Endereço: RUA A"_qs, FontSpec{}, Qt::black,
                 Qt::AlignLeft},
        LineItem{QLineF(0, 310, 4500, 310)}, // below the address, on the next line's row
        TextItem{QRectF(83, 334, 1000, 150), u"Código:"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        LineItem{QLineF(0, 700, 1000, 700)}, // alone on its row: stays there
        LineItem{QLineF(1500, 690, 2000, 690)},
    });
    const QString rule(55, u'-');
    const QStringList wanted{
        rule,
        u" Código: 000003  Nome: EPI SEGURANÇA & CIA LTDA"_qs,
        u" Endereço: RUA A"_qs,
        rule,
        u" Código:"_qs,
        QString(),
        QString(13, u'-') + QString(5, u' ') + QString(7, u'-'),
    };
    EXPECT_EQ(TextPage::lines(page).join(u'\n').toStdString(), wanted.join(u'\n').toStdString());
}

TEST(TextPage, MemosWrapInsideTheirBox)
{
    // 1000 wide is 12 columns; 500 high holds 3 lines.
    TextBoxItem memo{QRectF(0, 0, 1000, 500),
                     u"Entregar no almoxarifado central\nurgente antes das dez"_qs, FontSpec{},
                     Qt::black, Qt::AlignLeft};
    EXPECT_EQ(TextPage::lines(pageWith({memo})),
              (QStringList{u"Entregar no"_qs, u"almoxarifado"_qs, u"central"_qs}));
    memo.box.setHeight(2000);
    memo.text = u"abcdefghijklmnopq"_qs;
    EXPECT_EQ(TextPage::lines(pageWith({memo})), (QStringList{u"abcdefghijkl"_qs, u"mnopq"_qs}));
}

TEST(TextPage, ShadesFollowDarkness)
{
    EXPECT_EQ(TextPage::shade(Qt::black), QChar(0x2588));
    EXPECT_EQ(TextPage::shade(QColor(0x60, 0x60, 0x60)), QChar(0x2593));
    EXPECT_EQ(TextPage::shade(QColor(0x80, 0x80, 0x80)), QChar(0x2592));
    EXPECT_EQ(TextPage::shade(QColor(0xA0, 0xA0, 0xA0)), QChar(0x2591));
    EXPECT_EQ(TextPage::shade(QColor(0xC0, 0xC0, 0xC0)), QChar(u' ')); // the stripes
    EXPECT_EQ(TextPage::shade(Qt::white), QChar(u' '));
}

class TextGeneratorTest : public TempFolderTest
{
};

TEST_F(TextGeneratorTest, SampleReportInOneUtf8File)
{
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    TextGenerator generator;
    generator.setOutputFile(pathOf(u"relatorio.txt"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {}, generator));
    EXPECT_EQ(generator.writtenFiles(), QStringList{pathOf(u"relatorio.txt"_qs)});
    QFile file(generator.outputFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    EXPECT_EQ(content.count(u'\f'), 2); // three pages, no breaks by length
    for (const QString &expected :
         {u"[X] Ativo"_qs, u"[_] Ativo"_qs, u"(*) Normal"_qs, u"(_) Normal"_qs, u"-----"_qs,
          u"\\"_qs, u"▓"_qs, u"Página: 0003"_qs, u"TOTAL"_qs, u"7891234000019"_qs, u"Código"_qs})
        EXPECT_TRUE(content.contains(expected)) << expected.toStdString();
}

TEST_F(TextGeneratorTest, AnySubsetOfPages)
{
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    TextGenerator generator;
    generator.setOutputFile(pathOf(u"parte.txt"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {2, 0}, generator));
    QFile file(generator.outputFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList pages = QString::fromUtf8(file.readAll()).split(u'\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"Página: 0003"_qs));
    EXPECT_TRUE(pages[1].contains(u"Página: 0001"_qs));
}
