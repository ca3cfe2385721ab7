/*
 * Builds a message box window from a Message and turns clicks, keys and closing into one answer.
 * The constructor lays out the icon, text, optional list and button row, with each button carrying
 * its answer as a property. Clicks and Enter go through press(), which records the answer and then
 * closes the box; Escape and other ways of closing skip it, and closeEvent() settles the answer
 * instead. The m_answered flag tells closeEvent() which of the two happened.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace win {

namespace {

QStyle::StandardPixmap pixmapOf(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QStyle::SP_MessageBoxInformation;
    case Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    case Icon::None:
        break;
    }
    // Reached for Icon::None, which the constructor filters out before it asks for a pixmap.
    return QStyle::SP_CustomBase;
}

} // namespace

MessageBox::MessageBox(const Message &message, QWidget *parent) : Window(parent), m_message(message)
{
    setObjectName(QStringLiteral("MessageBox"));
    setWindowFlag(Qt::Dialog);
    setWindowTitle(message.caption);

    auto *body = new QHBoxLayout;
    if (message.icon != Icon::None) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Icon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmapOf(message.icon), nullptr, this).pixmap(size));
        icon->setAlignment(Qt::AlignTop);
        body->addWidget(icon);
    }
    auto *text = new QLabel(message.displayText(), this);
    text->setObjectName(QStringLiteral("Text"));
    // Keeps QLabel from guessing the format and rendering text that looks like HTML.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(false);
    // A line wider than most of the screen breaks (a long path): the box stays on it.
    if (const QScreen *shown = screen()) {
        const int room = shown->availableGeometry().width() * 4 / 5;
        // With wrapping still off, the size hint is the unwrapped width: with 1920 pixels
        // available, a text over 1536 wraps.
        if (text->sizeHint().width() > room) {
            text->setWordWrap(true);
            text->setFixedWidth(room);
        }
    }
    body->addWidget(text, 1);

    QListWidget *list = nullptr;
    if (!message.list.isEmpty()) {
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("List"));
        list->addItems(message.list);
        // As wide as its lines, up to most of the screen: wider ones scroll.
        int widest = 0;
        for (const QString &line : message.list)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(line));
        const int room = screen() ? screen()->availableGeometry().width() * 4 / 5 : widest;
        list->setMinimumWidth(std::min(widest + 2 * list->frameWidth() + 24, room));
    }

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    const int defaultAnswer = message.defaultAnswer();
    for (const MessageButton &entry : message.buttonList()) {
        auto *button = new QPushButton(entry.caption, this);
        button->setObjectName(QStringLiteral("Button%1").arg(entry.answer));
        button->setProperty("answer", entry.answer);
        // A copy for the lambda to capture, as entry does not outlive the loop.
        const int answer = entry.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] { press(answer); });
        row->addWidget(button);
        m_buttons.append(button);
        if (answer == defaultAnswer) {
            button->setDefault(true);
            button->setFocus();
        }
    }
    row->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    if (list)
        layout->addWidget(list, 1);
    layout->addLayout(row);
}

bool MessageBox::press(int answer)
{
    // A closed box keeps its answer: a late click or call changes nothing.
    if (isClosed())
        return false;
    for (QAbstractButton *button : m_buttons) {
        if (button->property("answer").toInt() == answer) {
            // Set before close(), because closeEvent() reads m_answered and could otherwise
            // replace the answer with Cancel.
            m_answer = answer;
            m_answered = true;
            close();
            return true;
        }
    }
    return false;
}

void MessageBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
        // Enter presses the focused button, so tabbing to another one beats the default; with the
        // focus elsewhere, such as on the list, the default answer is used.
        press(focused && m_buttons.contains(focused) ? focused->property("answer").toInt()
                                                     : m_message.defaultAnswer());
        return;
    }
    case Qt::Key_Escape:
        // Does not go through press(): m_answered stays false, so closeEvent() picks Cancel or
        // leaves NoAnswer.
        close();
        return;
    default:
        Window::keyPressEvent(event);
    }
}

void MessageBox::closeEvent(QCloseEvent *event)
{
    // Closed without a button: Cancel when the box offers it, otherwise no answer.
    if (!m_answered && !m_message.hasCaptions()) {
        // Skipped for a box with captions, whose m_answer stays NoAnswer when no button was
        // pressed.
        for (const MessageButton &button : m_message.buttonList())
            if (button.answer == Button::Cancel)
                m_answer = Button::Cancel;
    }
    Window::closeEvent(event);
}

} // namespace win
