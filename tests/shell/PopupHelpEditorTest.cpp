/*
 * Drives the popup-help editor through its buttons, keys and questions, then reads the entry and
 * the count of layout rows back from the tables to see what was really written. The thread through
 * the tests is the entry's state: 0 means the text is laid out afresh at the next viewing, 1 that
 * its layout rows are stored, 2 that the text was saved for a trial view. Write failures are
 * brought about by setting counters in the fixture just before the action that should meet them.
 * The editor and viewer run beside the test, so a result is read after waiting for ended or for a
 * window.
 */
#include "PopupHelpFixture.h"

#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "shell/PopupHelpViewer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

namespace {

using PopupHelpEditorTest = PopupHelpFixture;

// Looks the text field up by its object name and gives null when there is none. The field belongs
// to the editor window, so the pointer is good only while that window lives.
QPlainTextEdit *editorText(QWidget *editor)
{
    return editor->findChild<QPlainTextEdit *>(u"?HELPTEXT"_qs);
}

// Equal positions select nothing and just place the cursor. The cursor is a copy, so without
// setTextCursor the selection would never reach the widget.
void selectInEditor(QPlainTextEdit *text, int from, int to)
{
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
}

// The entry is written when the editor opens, before any button is pressed. With 7 as the highest
// number in the table, the new one gets 7 + 1 = 8, although the 7 belongs to another control.
TEST_F(PopupHelpEditorTest, AControlWithoutAnEntryGetsOneAtOnceNumberedAfterTheHighest)
{
    putEntry(7, u"Tema2"_qs, u"outro"_qs, 1);
    QWidget *editor = edit(u"Tema1"_qs);
    ASSERT_TRUE(editor);
    const auto created = entryOf(u"Tema1"_qs);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->id, 8);
    EXPECT_EQ(created->text, QString());
    EXPECT_EQ(created->state, 0);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"?L_HLP:CONTROLNAME"_qs)->text(), u"Tema1"_qs);
    EXPECT_TRUE(editor->findChild<QLineEdit *>(u"?L_HLP:PROCEDURENAME"_qs)->isReadOnly());
    // Closed unchanged: no question, and the entry stays.
    ASSERT_TRUE(h.click(u"?BUTTONCANCEL"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_TRUE(entryOf(u"Tema1"_qs));
}

TEST_F(PopupHelpEditorTest, CodeButtonsPutTheirCodeInPlaceOfTheSelection)
{
    struct CodeButtonCase
    {
        const char *button;
        const char *code;
    };
    const CodeButtonCase cases[] = {
        {"?BUTTONBOLD", "<fb>"},      {"?BUTTONUNDERLINE", "<fu>"}, {"?BUTTONITALIC", "<fi>"},
        {"?BUTTONCLEAR", "<-->"},     {"?BUTTONCOLORRED", "<cr>"},  {"?BUTTONCOLORGREEN", "<cg>"},
        {"?BUTTONCOLORBLUE", "<cb>"}, {"?REGIONMAROON", "<cm>"},    {"?REGIONOLIVE", "<co>"},
        {"?REGIONNAVY", "<cn>"},      {"?REGIONPURPLE", "<cp>"},    {"?REGIONTEAL", "<ct>"},
        {"?REGIONSILVER", "<cs>"},    {"?REGIONLIME", "<cl>"},      {"?REGIONYELLOW", "<cy>"},
        {"?REGIONFUSCHIA", "<cf>"},   {"?REGIONAQUA", "<ca>"},      {"?REGIONWHITE", "<cw>"},
        {"?BUTTONFONT1", "<f1>"},     {"?BUTTONFONT2", "<f2>"},     {"?BUTTONFONT3", "<f3>"},
        {"?BUTTONFONT4", "<f4>"},     {"?BUTTONFONT5", "<f5>"},     {"?BUTTONBULLET", "<b0>"},
        {"?BUTTONLINE", "<ln>"},      {"?BUTTONHEADER", "<hd>"},
    };
    QWidget *editor = edit(u"Tema1"_qs);
    ASSERT_TRUE(editor);
    QPlainTextEdit *text = editorText(editor);
    // The text is set anew for each button, so no code is left over from the one before. Positions
    // 4 to 7 cover "def": bold turns "abc def ghi" into "abc <fb> ghi" and leaves the cursor at 4
    // + 4 = 8, right behind the code.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        text->setPlainText(u"abc def ghi"_qs);
        selectInEditor(text, 4, 7);
        ASSERT_TRUE(h.click(QString::fromLatin1(c.button)));
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(text->toPlainText(), u"abc "_qs + code + u" ghi"_qs);
        EXPECT_EQ(text->textCursor().position(), 4 + code.size());
        // The click must not keep the focus on the button, or the user could not type on behind
        // the code.
        EXPECT_EQ(editor->focusWidget(), text);
    }
    // Without a selection the code goes in at the cursor; the bullet number counts up to 9.
    auto *number = editor->findChild<QSpinBox *>(u"?BULLETNUMBER"_qs);
    // The number is used first and raised afterwards: from 8, three clicks insert 8, 9 and 9. The
    // codes come out in click order because the cursor moves behind each one.
    number->setValue(8);
    text->setPlainText(u"ab"_qs);
    selectInEditor(text, 1, 1);
    ASSERT_TRUE(h.click(u"?BUTTONBULLETNUMBER"_qs));
    ASSERT_TRUE(h.click(u"?BUTTONBULLETNUMBER"_qs));
    ASSERT_TRUE(h.click(u"?BUTTONBULLETNUMBER"_qs));
    EXPECT_EQ(text->toPlainText(), u"a<b8><b9><b9>b"_qs);
    EXPECT_EQ(number->value(), 9);
}

TEST_F(PopupHelpEditorTest, OkWithANewTextLaysItOutAfreshThenFromTheStoredRows)
{
    // State 0 has no rows yet; the view below stores one and turns the state to 1. That gives OK
    // an old layout to make invalid.
    putEntry(1, u"Tema1"_qs, u"velho"_qs, 0);
    EXPECT_EQ(view(u"Tema1"_qs).size(), 1);
    ASSERT_EQ(entryOf(u"Tema1"_qs)->state, 1);
    QWidget *editor = edit(u"Tema1"_qs);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editorText(editor)->toPlainText(), u"velho"_qs);
    editorText(editor)->setPlainText(u"<fb>Novo texto\n<b1>item"_qs);
    ASSERT_TRUE(h.click(u"?BUTTONOK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    // The editor's plain text breaks lines with LF, while the entry holds CR LF.
    EXPECT_EQ(entryOf(u"Tema1"_qs)->text, u"<fb>Novo texto\r\n<b1>item"_qs);
    // Back to 0, or the next viewing would recreate the rows of "velho" instead of laying out the
    // new text.
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 0);

    const QStringList first = view(u"Tema1"_qs);
    ASSERT_EQ(first.size(), 3); // the text, the bullet, the item
    EXPECT_TRUE(first.front().startsWith(u"Novo texto"_qs));
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 1);
    EXPECT_EQ(storedRows(), 3); // the old text's row replaced
    EXPECT_EQ(view(u"Tema1"_qs), first);

    // OK on the unchanged text keeps the stored layout.
    ASSERT_TRUE(edit(u"Tema1"_qs));
    ASSERT_TRUE(h.click(u"?BUTTONOK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 1);
}

// The trial has already written the new text with state 2 when the question comes. Yes therefore
// turns the state to 0, No has to put back both the old text and the old state 1, and Cancel
// leaves the trial in the entry and the editor open.
TEST_F(PopupHelpEditorTest, ATrialViewStoresStateTwoAndTheClosingAnswerDecides)
{
    struct ClosingCase
    {
        const char *control;
        int answer;
        const char *text;
        int state;
        bool closes;
    };
    const ClosingCase cases[] = {
        {"Tema1", win::Button::Yes, "novo", 0, true},
        {"Tema2", win::Button::No, "antigo", 1, true}, // the trial undone
        {"Tema3", win::Button::Cancel, "novo", 2, false},
    };
    int32_t id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        const QString control = QString::fromLatin1(c.control);
        // putEntry writes the entry alone, so state 1 has no rows behind it here. The count of 0
        // after the trial thus shows that the trial added none.
        putEntry(id++, control, u"antigo"_qs, 1);
        QWidget *editor = edit(control);
        ASSERT_TRUE(editor);
        editorText(editor)->setPlainText(u"novo"_qs);
        ASSERT_TRUE(h.click(u"?BUTTONTEST"_qs));
        const QStringList shown = closeViewer();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.front().startsWith(u"novo"_qs));
        EXPECT_EQ(entryOf(control)->state, 2);
        EXPECT_EQ(storedRows(), 0); // a trial stores no layout
        ASSERT_TRUE(h.click(u"?BUTTONCANCEL"_qs));
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message().caption, u"Texto Alterado"_qs);
        EXPECT_EQ(box->message().text,
                  u"Você alterou o texto da ajuda. Deseja gravar o novo texto."_qs);
        ASSERT_TRUE(h.answer(c.answer));
        // After Cancel the wait is meant to run out, as the editor stays open, so it gets a short
        // limit instead of the full one.
        EXPECT_EQ(h.waitFor([&] { return ended; }, c.closes ? WindowHarness::timeout : 300),
                  c.closes);
        EXPECT_EQ(entryOf(control)->text, QString::fromLatin1(c.text));
        EXPECT_EQ(entryOf(control)->state, c.state);
        // Cancel leaves an editor open; it has to go before the next case opens one under the same
        // window name.
        h.closeAll();
    }
}

// The trial changes the state from 1 to 2 even with the text untouched. Closing then finds no
// change of text, so it asks nothing and does not put the 1 back.
TEST_F(PopupHelpEditorTest, F12TriesTheTextAndAnUnchangedCloseLeavesTheTrial)
{
    putEntry(1, u"Tema1"_qs, u"<cr>vermelho"_qs, 1);
    QWidget *editor = edit(u"Tema1"_qs);
    ASSERT_TRUE(editor);
    QTest::keyClick(editorText(editor), Qt::Key_F12);
    EXPECT_EQ(closeViewer().size(), 1);
    // The focus returns to the text some time after the viewer has gone, so it is waited for
    // before the next click.
    ASSERT_TRUE(h.waitFor([&] { return editor->focusWidget() == editorText(editor); }));
    ASSERT_TRUE(h.click(u"?BUTTONCANCEL"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 2);
    // Laid out at every viewing, never stored.
    view(u"Tema1"_qs);
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 2);
    EXPECT_EQ(storedRows(), 0);
}

TEST_F(PopupHelpEditorTest, DeletingRemovesTheEntryAndOnlyItsStoredLayout)
{
    putEntry(1, u"Tema1"_qs, u"um texto"_qs, 0);
    putEntry(2, u"Tema2"_qs, u"outro texto"_qs, 0);
    view(u"Tema1"_qs);
    view(u"Tema2"_qs);
    // One short line of text makes one row, so the two entries have two rows between them, and one
    // must be left after the deletion.
    ASSERT_EQ(storedRows(), 2);
    ASSERT_TRUE(edit(u"Tema1"_qs));
    ASSERT_TRUE(h.click(u"?BUTTONDELETE"_qs));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, u"Deseja excluir este item"_qs);
    EXPECT_EQ(box->message().caption, u"Exclui Item"_qs);
    ASSERT_TRUE(h.answer(win::Button::No));
    ASSERT_TRUE(entryOf(u"Tema1"_qs));
    // Clicking again works because No left the editor open as well as the entry.
    ASSERT_TRUE(h.click(u"?BUTTONDELETE"_qs));
    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_FALSE(entryOf(u"Tema1"_qs));
    EXPECT_TRUE(entryOf(u"Tema2"_qs));
    EXPECT_EQ(storedRows(), 1);
}

TEST_F(PopupHelpEditorTest, NumberingTriesThreeTimesAndAGivenUpEntryIsAddedWithTheText)
{
    // Tries one to three fail and bring up the question. Retry starts three more: the fourth uses
    // up the counter and the fifth gets through.
    helpFaults.inserts = 4; // three tries and the first of the next three
    // startEditor instead of edit, since the question comes up before there is an editor window to
    // wait for.
    startEditor(u"Tema1"_qs);
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, u"Erro de Auto Incremento"_qs);
    ASSERT_TRUE(h.answer(win::Button::Retry));
    ASSERT_TRUE(h.find(u"P2$POPUPHELPEDIT"_qs));
    // The table was empty, so the number is 1: the failed tries used none up.
    EXPECT_EQ(entryOf(u"Tema1"_qs)->id, 1);
    h.closeAll();

    // Exactly three, so the counter is at 0 when OK adds the entry later and that insert passes.
    helpFaults.inserts = 3;
    startEditor(u"Tema2"_qs);
    ASSERT_TRUE(h.answer(win::Button::Cancel));
    QWidget *editor = h.find(u"P2$POPUPHELPEDIT"_qs);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(entryOf(u"Tema2"_qs)); // nothing stored
    editorText(editor)->setPlainText(u"texto"_qs);
    ASSERT_TRUE(h.click(u"?BUTTONOK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    const auto added = entryOf(u"Tema2"_qs);
    ASSERT_TRUE(added);
    // Numbered when it is added: the highest is 1, from the first half of the test, so this one
    // gets 2.
    EXPECT_EQ(added->id, 2);
    EXPECT_EQ(added->text, u"texto"_qs);
    EXPECT_EQ(added->state, 0);
}

TEST_F(PopupHelpEditorTest, AFailedWriteWarnsAndKeepsTheText)
{
    putEntry(1, u"Tema1"_qs, u"antigo"_qs, 1);
    QWidget *editor = edit(u"Tema1"_qs);
    ASSERT_TRUE(editor);
    editorText(editor)->setPlainText(u"novo"_qs);

    // A change refused: No gives up, the editor stays with its text.
    helpFaults.updates = 1;
    // The single failure is used up by this click. Deletions have a counter of their own, so the
    // next step is not affected by it.
    ASSERT_TRUE(h.click(u"?BUTTONOK"_qs));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, u"Erro de Atualização de Registro"_qs);
    EXPECT_TRUE(box->message().text.startsWith(u"Um erro aconteceu alterando"_qs));
    ASSERT_TRUE(h.answer(win::Button::No));
    ASSERT_TRUE(h.find(u"P2$POPUPHELPEDIT"_qs));
    EXPECT_EQ(editorText(editor)->toPlainText(), u"novo"_qs);
    EXPECT_EQ(entryOf(u"Tema1"_qs)->text, u"antigo"_qs);

    // A deletion refused: warned, the entry and the editor stay.
    helpFaults.deletes = 1;
    ASSERT_TRUE(h.click(u"?BUTTONDELETE"_qs));
    ASSERT_TRUE(h.answer(win::Button::Yes));
    box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->message().text.startsWith(u"Um erro aconteceu excluindo"_qs));
    ASSERT_TRUE(h.answer(win::Button::Cancel));
    EXPECT_TRUE(entryOf(u"Tema1"_qs));
    EXPECT_EQ(editorText(editor)->toPlainText(), u"novo"_qs);

    // Yes tries again.
    helpFaults.updates = 1;
    ASSERT_TRUE(h.click(u"?BUTTONOK"_qs));
    // The first try took the counter to 0, so the repeated write passes and the editor closes as
    // after a normal OK.
    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(entryOf(u"Tema1"_qs)->text, u"novo"_qs);
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 0);
}

TEST_F(PopupHelpEditorTest, AStoredLayoutThatFailsIsStoredAgainAtTheNextViewing)
{
    putEntry(1, u"Tema1"_qs, u"um\r\ndois\r\ntrês"_qs, 0);
    quickFaults.inserts = 1;
    // startViewer instead of view: view waits for the viewer and clicks it, but here the warning
    // has to be answered first.
    startViewer(u"Tema1"_qs);
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, u"Erro de Inclusão de Registro"_qs);
    // The message window stays up while the warning is open.
    EXPECT_TRUE(h.find(u"P9$POPUPMESSAGE"_qs, 0));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"P9$POPUPMESSAGE"_qs, 0); }));
    // The failure concerns storing alone: the three lines are still shown.
    EXPECT_EQ(closeViewer().size(), 3);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    // Still 0, which is what makes the next viewing lay the text out and try to store it again.
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 0);

    EXPECT_EQ(view(u"Tema1"_qs).size(), 3);
    EXPECT_EQ(entryOf(u"Tema1"_qs)->state, 1);
    // Three rows for three lines, so nothing from the failed attempt is left beside them.
    EXPECT_EQ(storedRows(), 3);
}

} // namespace
