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
    // One column a sixteenth of an inch (62.5), one line a sixth (166.7).
    Page page =
        pageWith({text(0, 0, u"Código"_qs), text(750, 0, u"Nome"_qs), text(0, 334, u"P1"_qs),
                  text(1875, 21, u"Mesma linha"_qs, Qt::AlignRight)});
    QStringList lines = TextPage::lines(page);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"Código      Nome   Mesma linha"_qs);
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], u"P1"_qs);
}

// Nothing is cut: a text that needs more characters than there are columns up to the
// next text moves that column right, on every line of the page, so the columns stay
// aligned; a right-aligned number ends at its moved column. A text its box clips on
// paper stands whole too.
TEST(TextPage, NoTextIsCutAndColumnsMoveRightTogether)
{
    struct Piece
    {
        double x;
        double y;
        const char16_t *text;
        Qt::Alignment alignment = Qt::AlignLeft;
        double width = 0; // its box
    };
    struct Case
    {
        const char *what;
        std::vector<Piece> pieces;
        QStringList lines;
    };
    const Case cases[] = {
        {"room enough", {{0, 0, u"ABC"}, {250, 0, u"XYZ"}}, {u"ABC XYZ"_qs}},
        {"a caption runs past the next column",
         {{0, 0, u"ABCDEFGHIJ"}, {188, 0, u"XYZ"}},
         {u"ABCDEFGHIJ XYZ"_qs}},
        {"the column moves on every line",
         {{0, 0, u"ABCDEFGHIJ"},
          {188, 0, u"XYZ"},
          {0, 334, u"R"},
          {188, 334, u"Q"},
          {625, 334, u"S"}},
         {u"ABCDEFGHIJ XYZ"_qs, QString(), u"R          Q      S"_qs}},
        {"a number reached by a caption ends further right",
         {{0, 0, u"ABCDEFGHIJ"},
          {750, 0, u"12.50", Qt::AlignRight},
          {0, 334, u"1.00"},
          {750, 334, u"3.75", Qt::AlignRight}},
         {u"ABCDEFGHIJ 12.50"_qs, QString(), u"1.00        3.75"_qs}},
        {"a number wider than the room left of its column",
         {{125, 0, u"123456", Qt::AlignRight}, {250, 0, u"X"}},
         {u"123456  X"_qs}},
        {"the page number after its caption",
         {{0, 0, u"Página:"}, {250, 0, u"0001"}},
         {u"Página: 0001"_qs}},
        {"two texts at one place", {{0, 0, u"AB"}, {0, 0, u"CD"}}, {u"AB CD"_qs}},
        // Arial 10: two W fit 300 on paper, the third is clipped; wide and narrow letters
        // that fill their box up to the next caption.
        {"what the box clips on paper",
         {{0, 0, u"WWWWW", Qt::AlignLeft, 300}, {312, 0, u"X"}},
         {u"WWWWW X"_qs}},
        {"a value reaching the next caption",
         {{0, 0, u"Nome:"},
          {375, 0, u"MMMMMMMMMMMMMMMMMMMM", Qt::AlignLeft, 1500},
          {1875, 0, u"Embal.:"},
          {0, 334, u"Nome:"},
          {375, 334, u"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII", Qt::AlignLeft, 1500},
          {1875, 334, u"Embal.:"}},
         {u"Nome: MMMMMMMMMMMMMMMMMMMM                     Embal.:"_qs, QString(),
          u"Nome: IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII Embal.:"_qs}},
    };
    for (const Case &c : cases) {
        std::vector<PageItem> items;
        for (const Piece &p : c.pieces)
            items.push_back(text(p.x, p.y, QString::fromUtf16(p.text), p.alignment, p.width));
        EXPECT_EQ(TextPage::lines(pageWith(items)).join(u'\n').toStdString(),
                  c.lines.join(u'\n').toStdString())
            << c.what;
    }
}

// Detail rows set closer together than a line of text (seven-point rows 0.16 in apart)
// each keep a line of their own, in page order; a gap further down still shows, and a
// rule between two close rows lands between their lines.
TEST(TextPage, EachPrintedRowHasALineOfItsOwn)
{
    const FontSpec small{u"Arial"_qs, 7};
    const auto cell = [&](double x, double y, const QString &t, Qt::Alignment a = Qt::AlignLeft,
                          double width = 0) {
        return TextItem{QRectF(x, y, width, 0), t, small, Qt::black, a};
    };
    Page page = pageWith({
        cell(8, 1000, u"OCU001"_qs),
        cell(617, 1000, u"ÓCULOS DE PROTEÇÃO INCOLOR"_qs),
        cell(2812, 1000, u"CX"_qs),
        cell(3898, 1000, u"5.00"_qs, Qt::AlignRight, 454),
        cell(8, 1160, u"CAP001"_qs),
        cell(617, 1160, u"CAPACETE DE SEGURANÇA BRANCO"_qs),
        cell(2812, 1160, u"CX"_qs),
        cell(3898, 1165, u"2.00"_qs, Qt::AlignRight, 454), // a little lower: the same row
        LineItem{QLineF(0, 1300, 4500, 1300)},
        cell(8, 1320, u"LUV001"_qs),
        cell(8, 2000, u"Total"_qs),
    });
    const QStringList lines = TextPage::lines(page);
    const QString rule(73, u'-');
    const QStringList wanted{
        u"OCU001    ÓCULOS DE PROTEÇÃO INCOLOR         CX                  5.00"_qs,
        u"CAP001    CAPACETE DE SEGURANÇA BRANCO       CX                  2.00"_qs,
        rule,
        u"LUV001"_qs,
        QString(),
        QString(),
        QString(),
        u"Total"_qs, // 2000 is twelve lines down
    };
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(6).join(u'\n').toStdString(), wanted.join(u'\n').toStdString());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i], QString()) << i; // six lines down: one inch
}

TEST(TextPage, LinesBoxesAndMarks)
{
    Page page = pageWith({
        LineItem{QLineF(0, 0, 375, 0)},                            // - - -
        LineItem{QLineF(0, 167, 0, 500)},                          // |
        LineItem{QLineF(188, 167, 437, 500)},                      // \ going right
        LineItem{QLineF(750, 167, 500, 500)},                      // / going left
        BoxItem{QRectF(1125, 167, 188, 167), QColor(), Qt::black}, // no border, black fill
        BoxItem{QRectF(1312, 167, 188, 167), QColor(), QColor(0x60, 0x60, 0x60)},
        BoxItem{QRectF(1500, 167, 188, 167), QColor(), QColor(0x80, 0x80, 0x80)},
        BoxItem{QRectF(1688, 167, 188, 167), QColor(), QColor(0xA0, 0xA0, 0xA0)},
        BoxItem{QRectF(1875, 167, 188, 167), QColor(), QColor(0xC0, 0xC0, 0xC0)},
        CheckItem{QRectF(0, 834, 375, 100), u"Sim"_qs, true, false, {}, Qt::black},
        CheckItem{QRectF(750, 834, 375, 100), u"Não"_qs, false, false, {}, Qt::black},
        CheckItem{QRectF(0, 1000, 375, 100), u"A"_qs, true, true, {}, Qt::black},
        CheckItem{QRectF(750, 1000, 375, 100), u"B"_qs, false, true, {}, Qt::black},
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
        LineItem{QLineF(0, 10, 3375, 10)},
        TextItem{QRectF(62, 0, 2250, 150), u"Código:"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(562, 0, 500, 150), u"000003"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(1063, 0, 420, 150), u"Nome:"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        TextItem{QRectF(1438, 0, 2300, 150), u"EPI SEGURANÇA & CIA LTDA"_qs, FontSpec{}, Qt::black,
                 Qt::AlignLeft},
        TextItem{QRectF(62, 167, 1200, 150), u"Endereço: RUA A"_qs, FontSpec{}, Qt::black,
                 Qt::AlignLeft},
        LineItem{QLineF(0, 310, 3375, 310)}, // below the address, on the next line's row
        TextItem{QRectF(62, 334, 750, 150), u"Código:"_qs, FontSpec{}, Qt::black, Qt::AlignLeft},
        LineItem{QLineF(0, 700, 750, 700)}, // alone on its row: stays there
        LineItem{QLineF(1125, 690, 1500, 690)},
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

// A memo keeps every line of its text, however many its box holds on paper; what lies
// below the box moves down after its last line.
TEST(TextPage, MemosKeepEveryLineAndPushWhatFollowsDown)
{
    // 750 wide is 12 columns; 500 high holds 3 lines.
    TextBoxItem memo{QRectF(0, 0, 750, 500),
                     u"Entregar no almoxarifado central\r\n\r\nurgente antes das dez"_qs,
                     FontSpec{}, Qt::black, Qt::AlignLeft};
    const TextItem below{QRectF(0, 500, 0, 0), u"Total"_qs, FontSpec{}};
    const LineItem rule{QLineF(0, 600, 750, 600)};
    const TextItem beside{QRectF(1000, 167, 0, 0), u"Ao lado"_qs, FontSpec{}};
    EXPECT_EQ(
        TextPage::lines(pageWith({memo, below, rule, beside})),
        (QStringList{u"Entregar no"_qs, u"almoxarifado    Ao lado"_qs, u"central"_qs, QString(),
                     u"urgente"_qs, u"antes das"_qs, u"dez"_qs, u"Total"_qs, u"-------------"_qs}));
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

// A column that a long value moves right on page 1 stands at the same place on the
// pages after it, which hold no such value: the pages' columns line up.
TEST_F(TextGeneratorTest, EveryPagesColumnsLineUpWithTheFirstPages)
{
    PageRecorder recorder;
    const auto page = [&](const QString &name) {
        recorder.addPage(pageWith({text(0, 0, u"Nome:"_qs), text(375, 0, u"Código:"_qs),
                                   text(0, 334, name), text(375, 334, u"0001"_qs)}));
    };
    page(u"PARAFUSO SEXTAVADO"_qs); // runs past the next column
    page(u"ARRUELA"_qs);
    page(u"BUCHA"_qs);
    TextGenerator generator;
    generator.setOutputFile(pathOf(u"colunas.txt"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {}, generator));
    QFile file(generator.outputFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList pages = QString::fromUtf8(file.readAll()).split(u'\f');
    ASSERT_EQ(pages.size(), 3);
    const QString heading = pages[0].split(u'\n').value(0);
    ASSERT_EQ(heading, u"Nome:              Código:"_qs);
    for (const QString &p : pages) {
        const QStringList lines = p.split(u'\n');
        EXPECT_EQ(lines.value(0), heading) << p.toStdString();
        EXPECT_EQ(lines.value(2).indexOf(u"0001"_qs), heading.indexOf(u"Código:"_qs))
            << p.toStdString();
    }
}
