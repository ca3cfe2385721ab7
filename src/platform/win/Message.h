#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace win {

// Button codes of a message; a message's buttons are a sum of them and the answer is
// the code of the button pressed.
namespace Button {
enum : int
{
    Ok = 1,
    Yes = 2,
    No = 4,
    Abort = 8,
    Retry = 16,
    Ignore = 32,
    Cancel = 64,
    Help = 128,
};
}

enum class Icon
{
    None,
    Information,
    Question,
    Warning,
    Error
};

struct MessageButton
{
    QString caption;
    int answer; // the code, or the position from 1 for buttons given by caption
};

// A message as the program asks it. buttons is a number (a sum of Button codes) or
// captions separated by "|" ("&Sim|&Não|&Cancela"), answered by position from 1. A "|"
// in the text starts a new line. defaultButton is a code or a position; 0 takes the
// first button. (It has a constructor on purpose: GCC 12 destroys an aggregate
// built inside a co_await expression twice.)
struct Message
{
    Message() = default;
    Message(QString text, QString caption = {}, Icon icon = Icon::None,
            QString buttons = QStringLiteral("1"), int defaultButton = 0)
        : text(std::move(text)), caption(std::move(caption)), icon(icon),
          buttons(std::move(buttons)), defaultButton(defaultButton)
    {}

    QString text;
    QString caption;
    Icon icon = Icon::None;
    QString buttons = QStringLiteral("1");
    int defaultButton = 0;
    // Lines shown below the text in a list that scrolls, however many there are.
    QStringList list;

    bool hasCaptions() const; // buttons given by caption
    QList<MessageButton> buttonList() const;
    QString displayText() const; // "|" turned into line breaks
    int defaultAnswer() const;   // the default button's answer
};

// What a message answers when it was never answered: the window or the whole context
// was closed. Callers treat it as cancelled.
constexpr int NoAnswer = 0;

// Shows a message on the current context and resumes with the answer. The context's
// windows wait meanwhile; other contexts go on. Goes to the installed hook if there is
// one, otherwise to the runtime's own box.
QCoro::Task<int> message(Message message);
QCoro::Task<int> message(QString text, QString caption = {}, Icon icon = Icon::None,
                         int buttons = Button::Ok, int defaultButton = 0);
QCoro::Task<int> message(QString text, QString caption, Icon icon, QString captions,
                         int defaultButton = 1);

// The runtime's own box, whatever hook is installed.
QCoro::Task<int> plainMessage(Message message);

// A replacement for every message (the program's own message window plugs in here).
using MessageHook = std::function<QCoro::Task<int>(Message message)>;
void setMessageHook(MessageHook hook); // nullptr: back to the runtime's own box
const MessageHook &messageHook();

} // namespace win
