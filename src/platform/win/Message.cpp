/*
 * Asks a question and resumes the calling coroutine with a number. The short overloads pack their
 * arguments into a Message; the main one passes it to the installed hook or else to plainMessage,
 * which shows a MessageBox and waits until it closes. The button text is parsed into captions with
 * answers, among which the default is looked up. One hook serves every context.
 */
#include "Message.h"

#include "MessageBox.h"
#include "WindowStack.h"
#include "platform/rt/Context.h"

#include <array>
#include <utility>

namespace win {

namespace {

MessageHook &hookSlot()
{
    static MessageHook hook;
    return hook;
}

// Table order is button order, so it also decides the default when defaultButton is 0: a sum of 6
// gives "&Sim" then "&Não", and answer 2.
const std::array<std::pair<int, const char *>, 8> standardButtons{{
    {Button::Ok, "&Ok"},
    {Button::Yes, "&Sim"},
    {Button::No, "&Não"},
    {Button::Abort, "A&borta"},
    {Button::Retry, "&Insiste"},
    {Button::Ignore, "&Ignora"},
    {Button::Cancel, "&Cancela"},
    {Button::Help, "&Ajuda"},
}};

bool isNumber(const QString &text, int *value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

} // namespace

bool Message::hasCaptions() const
{
    return !buttons.trimmed().isEmpty() && !isNumber(buttons, nullptr);
}

QList<MessageButton> Message::buttonList() const
{
    QList<MessageButton> result;
    if (hasCaptions()) {
        const QStringList captions = buttons.split(QLatin1Char('|'));
        // Empty parts are kept and count as positions: "A||B" gives three buttons, with B
        // answering 3.
        for (int i = 0; i < captions.size(); ++i)
            result.append({captions[i], i + 1});
        return result;
    }
    int sum = 0;
    if (!isNumber(buttons, &sum) || sum <= 0)
        sum = Button::Ok; // a box always offers a way out
    for (const auto &[code, caption] : standardButtons)
        if (sum & code)
            result.append({QString::fromUtf8(caption), code});
    // A positive sum without any known bit, such as 256, matched nothing above.
    if (result.isEmpty())
        result.append({QString::fromUtf8(standardButtons[0].second), Button::Ok});
    return result;
}

QString Message::displayText() const
{
    QString result = text;
    result.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return result;
}

int Message::defaultAnswer() const
{
    // The list is never empty, so first() is valid when no answer equals defaultButton.
    const auto list = buttonList();
    for (const auto &button : list)
        if (button.answer == defaultButton)
            return defaultButton;
    return list.first().answer;
}

QCoro::Task<int> message(Message message)
{
    if (WindowStack::of(rt::Context::current()).isClosing())
        co_return NoAnswer;
    if (const MessageHook &hook = hookSlot()) {
        MessageHook copy = hook; // the hook may be replaced while this message is open
        co_return co_await copy(std::move(message));
    }
    co_return co_await plainMessage(std::move(message));
}

QCoro::Task<int> message(QString text, QString caption, Icon icon, int buttons, int defaultButton)
{
    return message(Message{std::move(text), std::move(caption), icon, QString::number(buttons),
                           defaultButton});
}

QCoro::Task<int> message(QString text, QString caption, Icon icon, QString captions,
                         int defaultButton)
{
    return message(
        Message{std::move(text), std::move(caption), icon, std::move(captions), defaultButton});
}

QCoro::Task<int> plainMessage(Message message)
{
    // Checked here too, since callers can come directly, without passing through message().
    if (WindowStack::of(rt::Context::current()).isClosing())
        co_return NoAnswer;
    // The box lives in the coroutine's frame, so it still exists when its answer is read after the
    // wait.
    MessageBox box(message);
    box.open();
    co_await box.closed();
    co_return box.answer();
}

void setMessageHook(MessageHook hook)
{
    hookSlot() = std::move(hook);
}

const MessageHook &messageHook()
{
    return hookSlot();
}

} // namespace win
