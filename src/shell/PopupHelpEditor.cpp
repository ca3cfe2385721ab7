/*
 * Lets a user edit the popup help text of one control, with buttons that insert codes at the
 * cursor. edit() takes the store, finds or creates the entry, loads it into a local window and
 * waits until that window closes. OK, the trial view and the answer to the close question save
 * through write(), which adds the entry first when it is not stored. The text as loaded, its shown
 * form and its state are kept beside the edited text, so that closing can tell whether it changed
 * and can put the loaded version back.
 */
#include "shell/PopupHelpEditor.h"

#include "platform/win/Message.h"
#include "platform/win/WindowStack.h"
#include "platform/win/browse/FormControls.h"
#include "shell/PopupHelpMessage.h"
#include "shell/PopupHelpStore.h"
#include "shell/PopupHelpViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {

// The code buttons in their order: name, caption, tip, code; a colour region has no
// caption and shows its colour (the runtime's number, red in the low byte).
struct PopupHelpCodeButton
{
    const char *name;
    const char *caption;
    const char *tip;
    const char *code;
    // -1 marks a button with a caption; 0 could not, as it is a valid colour (black).
    int64_t colour = -1;
};

// The order matters: createControls() counts the captioned entries by position, the first three
// getting their own font style and the first seven going to the upper row.
const PopupHelpCodeButton popupHelpCodeButtons[] = {
    {"?BUTTONBOLD", "N", "Negrito", "<fb>"},
    {"?BUTTONUNDERLINE", "S", "Sublinhado", "<fu>"},
    {"?BUTTONITALIC", "I", "Itálico", "<fi>"},
    {"?BUTTONCLEAR", "Lim&pa", "Volta à letra normal", "<-->"},
    {"?BUTTONCOLORRED", "&Verm.", "Vermelho", "<cr>"},
    {"?BUTTONCOLORGREEN", "Ver&de", "Verde", "<cg>"},
    {"?BUTTONCOLORBLUE", "A&zul", "Azul", "<cb>"},
    {"?REGIONMAROON", "", "Marrom", "<cm>", 128},
    {"?REGIONOLIVE", "", "Oliva", "<co>", 32896},
    {"?REGIONNAVY", "", "Azul-marinho", "<cn>", 8388608},
    {"?REGIONPURPLE", "", "Roxo", "<cp>", 8388736},
    {"?REGIONTEAL", "", "Azul-petróleo", "<ct>", 8421376},
    {"?REGIONSILVER", "", "Prata", "<cs>", 12632256},
    {"?REGIONLIME", "", "Verde-limão", "<cl>", 65280},
    {"?REGIONYELLOW", "", "Amarelo", "<cy>", 65535},
    {"?REGIONFUSCHIA", "", "Fúcsia", "<cf>", 16711935},
    {"?REGIONAQUA", "", "Água", "<ca>", 16776960},
    {"?REGIONWHITE", "", "Branco", "<cw>", 16777215},
    {"?BUTTONFONT1", "Arial", "Letra Arial", "<f1>"},
    {"?BUTTONFONT2", "Courier", "Letra Courier", "<f2>"},
    {"?BUTTONFONT3", "Sans Serif", "Letra Ms Sans Serif", "<f3>"},
    {"?BUTTONFONT4", "Times", "Letra Times New Roman", "<f4>"},
    {"?BUTTONFONT5", "Símbolos", "Letra Wingdings", "<f5>"},
    {"?BUTTONBULLET", "Marcador", "Marcador simples", "<b0>"},
};

QString popupHelpColourName(int64_t colour)
{
    // Takes the bytes from the lowest up as red, green and blue: 8388608 is 800000h, so red 0,
    // green 0, blue 128, which gives "#000080".
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)).name();
}

// The editor shows line breaks as the toolkit does; the file keeps CR LF.
QString popupHelpStoredForm(QString shown)
{
    // The text comes from toPlainText(), which separates lines by a single LF, so no CR is doubled
    // here.
    return shown.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

PopupHelpEditor::PopupHelpEditor(QString application, QString procedure, QString control,
                                 QString helpFile)
    : m_application(std::move(application)), m_procedure(std::move(procedure)),
      m_control(std::move(control)), m_helpFile(std::move(helpFile))
{
    setObjectName(QStringLiteral("P2$POPUPHELPEDIT"));
    setWindowTitle(QStringLiteral("Texto da Ajuda"));
    // Runs after the members are set, because the name fields are filled from them; the
    // constructor's parameters have been moved from by then.
    createControls();
}

void PopupHelpEditor::createControls()
{
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("?HELPTEXT"));
    m_text->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 14);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // The file keeps at most maxText characters.
        const QString text = m_text->toPlainText();
        if (text.size() <= maxText)
            return;
        // setPlainText() puts the cursor back at the start, so its position is saved first, and
        // cut to maxText in case it stood in the part that is dropped.
        const int position = std::min(m_text->textCursor().position(), maxText);
        // Without the blocker, setPlainText() would call this handler again from inside itself.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(text.left(maxText));
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(position);
        m_text->setTextCursor(cursor);
    });
    layout->addWidget(m_text);

    // Two rows: style and colour codes above, fonts, bullets, line and heading below.
    auto *styles = new QHBoxLayout;
    auto *regions = new QGridLayout;
    auto *others = new QHBoxLayout;
    styles->setSpacing(2);
    regions->setSpacing(2);
    others->setSpacing(2);
    // Counts captioned buttons only; the colour swatches have their own counter, so adding a
    // swatch to the table does not shift the rows of the others.
    int placed = 0;
    int swatches = 0;
    for (const PopupHelpCodeButton &b : popupHelpCodeButtons) {
        // Captions and tips hold accented letters and are read as UTF-8; names and codes are plain
        // ASCII.
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setFocusPolicy(Qt::TabFocus);
        const QString code = QString::fromLatin1(b.code);
        on(button, &QPushButton::clicked, [this, code] { insertCode(code); });
        if (b.colour != -1) {
            button->setFixedSize(18, 12);
            button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                      .arg(popupHelpColourName(b.colour)));
            // Fills the grid column by column, two swatches in each: number 4 (counted from 0)
            // goes to row 0, column 2. The eleven swatches take six columns, the last one half
            // filled.
            regions->addWidget(button, swatches % 2, swatches / 2);
            ++swatches;
            continue;
        }
        if (placed < 3) {
            // Bold, underline and italic show what they do.
            QFont font = button->font();
            font.setBold(placed == 0);
            font.setUnderline(placed == 1);
            font.setItalic(placed == 2);
            button->setFont(font);
            // Measured after setFont(), so that the width fits the button's own style.
            button->setFixedWidth(button->fontMetrics().averageCharWidth() * 4);
        }
        (placed < 7 ? styles : others)->addWidget(button);
        ++placed;
    }
    styles->addLayout(regions);
    styles->addStretch();
    auto *numbered = new QPushButton(QStringLiteral("Nº Marcador"), this);
    numbered->setObjectName(QStringLiteral("?BUTTONBULLETNUMBER"));
    numbered->setToolTip(QStringLiteral("Marcador numerado"));
    numbered->setFocusPolicy(Qt::TabFocus);
    on(numbered, &QPushButton::clicked, [this] { insertNumberedBullet(); });
    others->addWidget(numbered);
    m_bulletNumber = new QSpinBox(this);
    m_bulletNumber->setObjectName(QStringLiteral("?BULLETNUMBER"));
    // insertNumberedBullet() relies on this range: the number stays a single digit in the code.
    m_bulletNumber->setRange(1, 9);
    others->addWidget(m_bulletNumber);
    const auto plain = [this, others](const char *name, const QString &caption,
                                      const QString &code) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::TabFocus);
        on(button, &QPushButton::clicked, [this, code] { insertCode(code); });
        others->addWidget(button);
    };
    plain("?BUTTONLINE", QStringLiteral("&Linha "), QStringLiteral("<ln>"));
    plain("?BUTTONHEADER", QStringLiteral("Tít&ulo"), QStringLiteral("<hd>"));
    others->addStretch();
    layout->addLayout(styles);
    layout->addLayout(others);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("?PANEL1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *names = new QGridLayout(panel);
    // The three arrays run in parallel: index i gives the value, prompt and field name of column
    // i.
    const QString values[] = {m_application, m_procedure, m_control};
    const char *const prompts[] = {"Aplicação", "Procedure", "Controle"};
    const char *const fields[] = {"?L_HLP:APPLICATIONNAME", "?L_HLP:PROCEDURENAME",
                                  "?L_HLP:CONTROLNAME"};
    for (int i = 0; i < 3; ++i) {
        auto *entry = new QLineEdit(values[i], panel);
        entry->setObjectName(QString::fromLatin1(fields[i]));
        win::formcontrols::setReadOnly(entry, true);
        names->addWidget(new QLabel(QString::fromUtf8(prompts[i]), panel), 0, i);
        names->addWidget(entry, 1, i);
    }
    layout->addWidget(panel);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *trial = button("?BUTTONTEST", "&Testa");
    QPushButton *deletion = button("?BUTTONDELETE", "&Exclui Item");
    buttons->addStretch();
    QPushButton *ok = button("?BUTTONOK", "&OK");
    QPushButton *cancel = button("?BUTTONCANCEL", "&Cancela");
    layout->addLayout(buttons);
    on(ok, &QPushButton::clicked, [this]() { return accept(); });
    on(trial, &QPushButton::clicked, [this]() { return test(); });
    on(deletion, &QPushButton::clicked, [this]() { return remove(); });
    // Goes through closeEvent(), so a changed text still brings up the question; the other ways
    // out call closeNow() once they have finished.
    on(cancel, &QPushButton::clicked, [this] { close(); });
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    on(f12, &QShortcut::activated, [this]() { return test(); });
}

// The shown form is read back from the editor, not taken from `text`: the editor turns CR LF into
// LF, and a comparison with the stored form would report a change in any text with line breaks.
void PopupHelpEditor::load(int32_t id, const QString &text, int state)
{
    m_id = id;
    m_loaded = text;
    m_loadedState = state;
    m_text->setPlainText(text);
    m_loadedShown = m_text->toPlainText();
}

QString PopupHelpEditor::edited() const
{
    return m_text->toPlainText();
}

void PopupHelpEditor::insertCode(const QString &code)
{
    // textCursor() returns a copy, so the moved cursor has to be set back. The focus then returns
    // to the text, and typing goes on right after the code.
    QTextCursor cursor = m_text->textCursor();
    cursor.insertText(code); // in place of the selection
    m_text->setTextCursor(cursor);
    m_text->setFocus();
}

// Steps the number on for the next item: with 3 in the box it inserts "<b3>" and leaves 4. At 9
// the number stays.
void PopupHelpEditor::insertNumberedBullet()
{
    const int number = m_bulletNumber->value();
    insertCode(QStringLiteral("<b%1>").arg(number));
    if (number < 9)
        m_bulletNumber->setValue(number + 1);
}

// Saves in two steps: an entry not yet stored is added first, which gives m_id, and then the text
// and state are put under that id. m_stored is set as soon as the add succeeds, so when the put
// fails, a second try does not add the entry again. Answers false if either step fails.
QCoro::Task<bool> PopupHelpEditor::write(QString text, int state)
{
    if (!m_stored) {
        int32_t id = 0;
        const PopupHelpStore::Numbering numbering =
            co_await PopupHelpStore::addEntry(m_application, m_procedure, m_control, text, &id);
        if (numbering != PopupHelpStore::Numbering::Added)
            co_return false;
        m_id = id;
        m_stored = true;
    }
    const bool put = co_await PopupHelpStore::putText(m_id, text, state);
    co_return put;
}

// A changed text is saved with state 0, an unchanged one with the state it was loaded with, which
// also replaces the 2 that a trial view wrote. The loaded values are updated only after the write
// succeeded, so a failed one still counts as a change when the window is closed.
QCoro::Task<> PopupHelpEditor::accept()
{
    const QString shown = edited();
    const QString text = popupHelpStoredForm(shown);
    const int state = shown != m_loadedShown ? 0 : m_loadedState;
    const bool written = co_await write(text, state);
    if (!written)
        co_return; // reported; the text stays in the editor
    m_loaded = text;
    m_loadedShown = shown;
    m_loadedState = state;
    closeNow();
}

// The viewer is opened only after the current text has been written, with state 2. The loaded text
// and state are left alone on purpose of the close question: an edited text still counts as
// changed, and answering No can write the old one back.
QCoro::Task<> PopupHelpEditor::test()
{
    const QString text = popupHelpStoredForm(edited());
    const bool written = co_await write(text, 2);
    if (written)
        co_await PopupHelpViewer::show(m_application, m_procedure, m_control, m_helpFile);
    m_text->setFocus();
}

// Deletes the entry first and its controls afterwards, and stops with the editor unchanged if the
// entry cannot be deleted. An entry that is not stored skips the first step.
QCoro::Task<> PopupHelpEditor::remove()
{
    const QString question = QStringLiteral("Deseja excluir este item");
    const QString caption = QStringLiteral("Exclui Item");
    const int answer = co_await win::message(question, caption, win::Icon::Warning,
                                             win::Button::Yes | win::Button::No, win::Button::No);
    if (answer != win::Button::Yes)
        co_return;
    if (m_stored) {
        const bool deleted = co_await PopupHelpStore::deleteEntry(m_id);
        if (!deleted)
            co_return;
        // From here on write() would have to add the entry anew, as m_id no longer names a stored
        // one.
        m_stored = false;
    }
    m_text->clear();
    m_loaded.clear();
    m_loadedShown.clear();
    {
        // Override cursors are stacked in the application, so this call needs its
        // restoreOverrideCursor() below; a return added between them must restore the cursor too.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        PopupHelpMessage message(QStringLiteral("P2$POPUPMESSAGE"),
                                 QStringLiteral("Excluindo Quick Help"));
        message.open();
        const int32_t id = m_id;
        co_await PopupHelpStore::deleteControls(id);
        message.close();
        // The message is a local object, so its closing is awaited before the block destroys it.
        co_await message.closed();
        QApplication::restoreOverrideCursor();
    }
    closeNow();
}

// Yes saves the edited text with state 0, No writes back the text and state as loaded, and any
// other answer leaves the window open. A failed write keeps it open as well, with the edited text
// still in it.
QCoro::Task<> PopupHelpEditor::userClose()
{
    const QString question =
        QStringLiteral("Você alterou o texto da ajuda. Deseja gravar o novo texto.");
    const QString caption = QStringLiteral("Texto Alterado");
    const int answer =
        co_await win::message(question, caption, win::Icon::Warning,
                              win::Button::Yes | win::Button::No | win::Button::Cancel);
    if (answer != win::Button::Yes && answer != win::Button::No)
        co_return;
    // No undoes a trial view.
    const QString text = answer == win::Button::Yes ? popupHelpStoredForm(edited()) : m_loaded;
    const int state = answer == win::Button::Yes ? 0 : m_loadedState;
    const bool written = co_await write(text, state);
    if (written)
        closeNow();
}

// The flag lets closeEvent() pass without the question; after an answer of No, for example, the
// editor still differs from the loaded text.
void PopupHelpEditor::closeNow()
{
    m_closeAllowed = true;
    close();
}

void PopupHelpEditor::closeEvent(QCloseEvent *event)
{
    const bool changed = edited() != m_loadedShown;
    // The close goes through at once when nothing changed, when closeNow() allowed it, when the
    // window is not open, or when the whole window stack is closing. Otherwise it is refused, and
    // userClose() decides.
    if (!changed || m_closeAllowed || !isOpen() || win::WindowStack::of(context()).isClosing()) {
        win::Window::closeEvent(event);
        return;
    }
    event->ignore();
    // Asked once this close has returned: a close from inside it would be dropped.
    QTimer::singleShot(0, this, [this] {
        // The window may have closed before the timer fires, so this is checked again. With `this`
        // as the timer's context, the call is dropped if the window has been destroyed.
        if (isOpen())
            run([this]() -> QCoro::Task<> { co_await userClose(); });
    });
}

// The store is declared before the window and so outlives it: the window's writes all happen while
// the store object exists. If the store cannot be taken, no window appears.
QCoro::Task<> PopupHelpEditor::edit(QString application, QString procedure, QString control,
                                    QString helpFile)
{
    PopupHelpStore store;
    const bool taken = co_await store.take(helpFile);
    if (!taken)
        co_return;
    PopupHelpEditor window(application, procedure, control, helpFile);
    if (const auto found = PopupHelpStore::find(application, procedure, control)) {
        window.m_stored = true;
        window.load(found->id, found->text, found->state);
    } else {
        // Created at once, even when the editor is then closed.
        int32_t id = 0;
        const QString empty;
        const PopupHelpStore::Numbering numbering =
            co_await PopupHelpStore::addEntry(application, procedure, control, empty, &id);
        if (numbering == PopupHelpStore::Numbering::Failed)
            co_return;
        // Any result other than Added or Failed opens the editor with the entry marked as not
        // stored, and write() then tries to add it when the user saves.
        window.m_stored = numbering == PopupHelpStore::Numbering::Added;
        window.load(id, QString(), 0);
    }
    window.open();
    window.m_text->setFocus();
    // The window lives in this coroutine, so it must not end before the window has closed.
    co_await window.closed();
}

} // namespace shell
