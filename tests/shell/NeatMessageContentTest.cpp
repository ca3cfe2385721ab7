/*
 * Checks how a message's arguments become the content of a dialog, and how lines of text become
 * the dialog's layout. The content tests pass a win::Message through prepare and compare buttons,
 * text, alignment, style and limits with tables of literal rows. The geometry tests call compute
 * with lines that are already split, so they don't depend on prepare. Widths come from character
 * counts alone unless a measuring callback is supplied. The table checks are EXPECTs under a
 * SCOPED_TRACE, so a failing row is named and the later rows still run.
 */
#include "shell/NeatMessageContent.h"
#include "shell/NeatMessageGeometry.h"

#include <gtest/gtest.h>

namespace {

using shell::NeatMessageContent;
using shell::NeatMessageGeometry;
using Align = NeatMessageContent::Align;

// Flattens the buttons into one string so that a single comparison covers caption, value, order
// and default mark. Two buttons with the second as default read "&Sim=1 &Não=2*".
QString describe(const NeatMessageContent &c)
{
    QStringList parts;
    for (const auto &b : c.buttons)
        parts << QStringLiteral("%1=%2%3").arg(b.caption).arg(b.value).arg(b.isDefault ? "*" : "");
    return parts.join(u' ');
}

TEST(NeatMessageContentTest, ButtonsFromTheArgument)
{
    const struct
    {
        const char *buttons;
        // Matched against a button's value, not its index: with "6", default 2 marks Sim because
        // its value is 2. With 0 no button is marked.
        int defaultButton;
        const char *expected;
        // False only in the rows whose first word is "Messagem" in either case; their Ok also has
        // no ampersand.
        bool recorded;
        // Seconds taken from the part after "Continua|" when it is a number. "Continua|Aborta"
        // gives 0, and the second part doesn't become a button.
        int closeAfter;
    } cases[] = {
        {"", 0, "&Ok=1", true, 0},
        {"0", 0, "&Ok=1", true, 0},
        {"1", 1, "&Ok=1*", true, 0},
        {"6", 2, "&Sim=2* &Não=4", true, 0},
        {"255", 64, "&Ok=1 &Sim=2 &Não=4 A&borta=8 &Insiste=16 &Ignora=32 &Cancela=64* &Ajuda=128",
         true, 0},
        {"256", 0, "&Ok=1", true, 0}, // no value of the eight: still a way out
        {"&Sim|&Não|&Cancela", 2, "&Sim=1 &Não=2* &Cancela=3", true, 0},
        {"Gravar", 0, "Gravar=1", true, 0},
        {"Continua|5", 0, "Continua=1", true, 5},
        {"continua|12", 0, "Continua=1", true, 12},
        {"Continua|Aborta", 0, "Continua=1", true, 0},
        {"Messagem", 0, "Ok=1", false, 0},
        {"MESSAGEM|x", 0, "Ok=1", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.buttons);
        const win::Message message(u"Texto"_qs, {}, win::Icon::None, QString::fromUtf8(c.buttons),
                                   c.defaultButton);
        const NeatMessageContent content = NeatMessageContent::prepare(message, {}, 0);
        EXPECT_EQ(describe(content), QString::fromUtf8(c.expected));
        EXPECT_EQ(content.recorded, c.recorded);
        EXPECT_EQ(content.closeAfterSeconds, c.closeAfter);
    }
}

TEST(NeatMessageContentTest, PrefixesOptionsAndTitle)
{
    const struct
    {
        const char *text;
        const char *align;
        // 700 brings the factor 1.2, whether it comes from this argument or from the "@B@" prefix;
        // 0 and 400 leave the factor at 1.0.
        int fontStyle;
        const char *shown;
        Align expectedAlign;
        int expectedStyle;
        double factor;
    } cases[] = {
        {"@C@Linha um|Linha dois", "", 0, "Linha um\nLinha dois", Align::Centre, 0, 1.0},
        {"@r@Valor", "", 0, "Valor", Align::Right, 0, 1.0},
        {"@B@Atenção", "", 0, "Atenção", Align::Left, 700, 1.2},
        {"@X@Outra letra", "", 0, "Outra letra", Align::Left, 0, 1.0},
        {"@C@", "", 0, "@C@", Align::Left, 0, 1.0}, // three characters: no prefix
        {"Simples", "C", 0, "Simples", Align::Centre, 0, 1.0},
        {"Simples", "R", 700, "Simples", Align::Right, 700, 1.2},
        {"Simples", "c", 400, "Simples", Align::Left, 400, 1.0},
        {"@R@Texto", "C", 0, "Texto", Align::Centre, 0, 1.0}, // "C" from either wins
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const NeatMessageContent content = NeatMessageContent::prepare(
            win::Message(QString::fromUtf8(c.text)), QString::fromUtf8(c.align), c.fontStyle);
        EXPECT_EQ(content.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(content.align, c.expectedAlign);
        EXPECT_EQ(content.fontStyle, c.expectedStyle);
        EXPECT_DOUBLE_EQ(content.factor, c.factor);
    }
    EXPECT_EQ(NeatMessageContent::prepare(win::Message(u"x"_qs), {}, 0).title, u"Mensagem"_qs);
    EXPECT_EQ(NeatMessageContent::prepare(win::Message(u"x"_qs, u"Aviso"_qs), {}, 0).title,
              u"Aviso"_qs);
    // Longer than both limits, so the two cuts show separately: 1500 characters for the displayed
    // text and 200 for the recorded one.
    const QString longText(2000, u'a');
    const auto clipped = NeatMessageContent::prepare(win::Message(longText), {}, 0);
    EXPECT_EQ(clipped.text.size(), 1500);
    EXPECT_EQ(clipped.recordText().size(), 200);
}

TEST(NeatMessageGeometryTest, TextWidthAsTheFiguresGiveIt)
{
    const QString twenty(20, u'x');
    const struct
    {
        QStringList lines;
        double factor;
        int width;
    } cases[] = {
        {{twenty}, 1.0, 80},                       // one line: length times 4
        {{u"abc"_qs, twenty, u"de"_qs}, 1.0, 106}, // 20 * 5.3
        {{u"abc"_qs, twenty, u"de"_qs}, 1.2, 127}, // bold
        {{u"Ok"_qs}, 1.0, 50},                     // at least 50
        {{u"abc"_qs, u"abcdefghi"_qs}, 1.0, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u'/').toStdString());
        EXPECT_EQ(NeatMessageGeometry::compute(c.lines, c.factor, false, 1).textWidth, c.width);
    }

    // The figures were made for one font: the text as its own font draws it takes more room
    // when it needs it, and breaks at the screen's width (here 300 units, the text from 5
    // to 5 before the edge, an icon 25 more).
    const struct
    {
        // Width of the whole text on one unbroken line, as the callback reports it.
        int drawnWidth;
        bool icon;
        int width;
        bool wrapped;
        int height; // of the text control
    } drawnCases[] = {
        {120, false, 120, false, 28}, // wider than 20 * 4
        {60, false, 80, false, 28},   // the figure when the font draws narrower
        {290, false, 290, false, 28}, // just fits
        {800, false, 290, true, 36},  // three lines at 290
        {800, true, 265, true, 44},   // four at 265
    };
    for (const auto &c : drawnCases) {
        SCOPED_TRACE(c.drawnWidth);
        NeatMessageGeometry::Drawn drawn;
        drawn.measure = [&c](int wrap) {
            return wrap == 0 ? QSize(c.drawnWidth, 8)
                             : QSize(wrap, 8 * ((c.drawnWidth + wrap - 1) / wrap));
        };
        drawn.maxWindowWidth = 300;
        const auto g = NeatMessageGeometry::compute({twenty}, 1.0, c.icon, 1, drawn);
        EXPECT_EQ(g.textWidth, c.width);
        EXPECT_EQ(g.wrapped, c.wrapped);
        EXPECT_EQ(g.text.height(), c.height);
        // The wrapped rows reach the limit exactly: 290 + 10, or 265 + 10 + 25 with the icon.
        EXPECT_LE(g.width, 300);
    }
}

TEST(NeatMessageGeometryTest, IconButtonsAndWindow)
{
    // One short line: the text is 20 high at y = 20, then one more line.
    const auto plain = NeatMessageGeometry::compute({u"Ok"_qs}, 1.0, false, 1);
    EXPECT_EQ(plain.text, QRect(5, 20, 50, 28));
    EXPECT_EQ(plain.width, 70); // row 60 + 10
    EXPECT_EQ(plain.button(0), QRect(5, 48, 60, 20));
    // The button row starts at 48, is 20 high and leaves 5 below it.
    EXPECT_EQ(plain.height, 73);
    EXPECT_TRUE(plain.icon.isNull());

    // Three lines with an icon and three buttons.
    const auto full =
        NeatMessageGeometry::compute({QString(30, u'x'), u"b"_qs, u"c"_qs}, 1.0, true, 3);
    EXPECT_EQ(full.textWidth, 159);              // 30 * 5.3
    EXPECT_EQ(full.text, QRect(30, 5, 159, 36)); // 3 * 8 + 4, then one line more
    EXPECT_EQ(full.width, 200); // 5 + 159 + 5 + 25 = 194, widened to the row of 190 + 10
    // The icon is centred in the 41 units above the button row; integer division puts it at y =
    // 10.
    EXPECT_EQ(full.icon, QRect(5, (5 + 36 - 20) / 2, 20, 20));
    EXPECT_EQ(full.buttonsLeft, 5);
    // Buttons are 60 wide with gaps of 5, so the third starts 2 * 65 after the first, and the row
    // takes 3 * 60 + 2 * 5 = 190.
    EXPECT_EQ(full.button(2).x(), full.buttonsLeft + 130);
    EXPECT_EQ(full.height, 5 + 36 + 25);
}

} // namespace
