#include "PopupHelpFixture.h"

#include "data/FileUse.h"
#include "data/files/HelpFile.h"
#include "data/files/QuickHelpFile.h"
#include "platform/win/MessageBox.h"
#include "shell/PopupHelpLayout.h"
#include "shell/PopupHelpViewer.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

using shell::PopupHelpControl;
using shell::PopupHelpLayout;
using shell::PopupHelpMarkup;

// Every character 4 units wide at size 8 (wider with the size), lines size + 2 high.
QSize fixedMeasure(const QString &text, const QString &, int size, int)
{
    return QSize(int(text.size()) * 4 * size / 8, size + 2);
}

QStringList laidOut(const QString &text, int width)
{
    QStringList out;
    const auto page =
        PopupHelpLayout::layOut(PopupHelpMarkup::parse(text).words, width, fixedMeasure);
    for (const PopupHelpControl &c : page.controls)
        out << QStringLiteral("%1 %2,%3 %4x%5 %6/%7/%8/%9 [%10]")
                   .arg(c.kind == PopupHelpControl::boxKind ? u"box"_qs : u"text"_qs)
                   .arg(c.x)
                   .arg(c.y)
                   .arg(c.width)
                   .arg(c.height)
                   .arg(c.fontName)
                   .arg(c.fontSize)
                   .arg(c.fontColor)
                   .arg(c.fontStyle)
                   .arg(c.text);
    return out;
}

TEST(PopupHelpLayoutTest, WordsRunTogetherWrapAndTakeTheirMarks)
{
    struct LayoutCase
    {
        const char *text;
        int width;
        QStringList controls;
    };
    const LayoutCase cases[] = {
        // Bold red, then the normal font on the same line.
        {"<fb><cr>Atenção <-->normal texto",
         200,
         {"text 5,5 28x10 Arial/8/255/700 [Atenção]",
          "text 35,5 48x10 Arial/8/-1/400 [normal texto]"}},
        // Past the right margin the text wraps to the left margin, 2 units up from its height.
        {"aaaa bbbb cccc dddd",
         50,
         {"text 5,5 36x10 Arial/8/-1/400 [aaaa bbbb]",
          "text 5,13 36x10 Arial/8/-1/400 [cccc dddd]"}},
        // A numbered bullet: the wrapped part starts under the item's first word.
        {"<b1>aaaa bbbb cccc dddd",
         70,
         {"text 5,5 7x16 Wingdings/14/-1/400 [Œ]", "text 16,5 36x10 Arial/8/-1/400 [aaaa bbbb]",
          "text 16,13 36x10 Arial/8/-1/400 [cccc dddd]"}},
        // A blank line is an empty control and a paragraph gap.
        {"um\n\ndois",
         200,
         {"text 5,5 8x10 Arial/8/-1/400 [um]", "text 5,18 0x10 Arial/8/-1/400 []",
          "text 5,31 16x10 Arial/8/-1/400 [dois]"}},
        // A heading spans the page in size 16 inside a box; a line is a thin box.
        {"<hd>Título\n<ln>\nfim",
         100,
         {"text 5,5 90x18 Arial/16/-1/400 [Título]", "box 4,4 92x20 Arial/8/-1/400 []",
          "box 5,31 90x2 Arial/8/-1/400 []", "text 5,41 12x10 Arial/8/-1/400 [fim]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(laidOut(QString::fromUtf8(c.text), c.width).join(u'\n').toStdString(),
                  c.controls.join(u'\n').toStdString());
    }
}

using PopupHelpViewerTest = PopupHelpFixture;

TEST_F(PopupHelpViewerTest, WithoutAnEntryTheViewerSaysSoAndStoresNothing)
{
    const QStringList shown = view(u"Tema1"_qs);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(u"Sem Ajuda para este item"_qs));
    EXPECT_EQ(storedRows(), 0);
}

TEST_F(PopupHelpViewerTest, TheFirstViewingStoresTheLayoutTheNextRecreatesIt)
{
    putEntry(1, u"Tema1"_qs,
             u"<hd>Temas\r\n<fb><cr>Escolha um arquivo de estilo <-->para mudar a aparência "
             "de todas as telas do sistema.\r\n<b1>Desativa volta ao visual comum"_qs,
             0);
    putEntry(2, u"Tema2"_qs, u"<ln>\r\nTentativa"_qs, 2);
    const QStringList first = view(u"Tema1"_qs);
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 1);
    const qint64 rows = storedRows();
    EXPECT_GT(rows, 4);
    EXPECT_EQ(view(u"Tema1"_qs), first); // the same controls at the same places
    EXPECT_EQ(storedRows(), rows);
    // A text saved for a trial view is laid out every time and never stored.
    EXPECT_EQ(view(u"Tema2"_qs).size(), 1);
    EXPECT_EQ(entryOf(u"Tema2"_qs)->state, 2);
    EXPECT_EQ(storedRows(), rows);
}

TEST_F(PopupHelpViewerTest, AnUnknownCodeIsReportedAndNothingShown)
{
    putEntry(1, u"Tema3"_qs, u"um\r\ndois\r\ntrês <zz>quatro"_qs, 0);
    startViewer(u"Tema3"_qs);
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, u"Erro na Ajuda"_qs);
    EXPECT_EQ(box->message().text, u"Não é possível reconhecer o código <ZZ>| na linha 3."_qs);
    h.answer(win::Button::Ok);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_FALSE(h.find(u"P9$POPUPHELPSHOW"_qs, 200));
    EXPECT_EQ(entryOf(u"Tema3"_qs)->state, 0);
    EXPECT_EQ(storedRows(), 0);
}

} // namespace
