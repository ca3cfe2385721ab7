#pragma once

#include "platform/win/Window.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>

// Watches for the next shown toolkit dialog of type T, wherever it stands (held in a
// window of the program, or modal in an event loop of its own), notes the window the
// window manager is told to keep it above, and then answers it.
// The title of the window the window manager is told to keep `window` above: its
// transient parent, which only a window of a dialog's kind passes on; empty for none.
inline QString keptAboveTitle(QWidget *window)
{
    const Qt::WindowType kind = window->windowType();
    QWindow *handle = window->windowHandle();
    if (!handle || !handle->transientParent() ||
        (kind != Qt::Dialog && kind != Qt::Sheet && kind != Qt::Tool))
        return QString();
    return handle->transientParent()->title();
}

template <class T> class DialogProbe
{
public:
    enum class Answer
    {
        Accept,
        Reject
    };

    explicit DialogProbe(Answer answer = Answer::Reject) : m_answer(answer)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(10);
    }

    bool seen() const { return m_seen; }
    // The title of the window the window manager keeps it above, when it was seen;
    // empty for none.
    QString ownerTitle() const { return m_ownerTitle; }
    QString title() const { return m_title; }

private:
    void look()
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<T *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            m_poll.stop();
            QWidget *top = dialog->window();
            m_title = top->windowTitle();
            m_ownerTitle = keptAboveTitle(top);
            m_seen = true;
            // Through the base class: a dialog may hide accept() behind its own rules.
            auto *answered = static_cast<QDialog *>(dialog);
            if (m_answer == Answer::Accept)
                answered->accept();
            else
                answered->reject();
            return;
        }
    }

    Answer m_answer;
    QTimer m_poll;
    bool m_seen = false;
    QString m_ownerTitle;
    QString m_title;
};

// A window that asks for a dialog, as a procedure's window does: `ask` runs from it.
// A dialog it opens should stay above the window titled `title`.
struct AskingWindow
{
    static inline const QString title = QStringLiteral("Janela que pergunta");
    bool done = false;
};

inline QCoro::Task<> askFrom(AskingWindow *state, std::function<QCoro::Task<>()> ask)
{
    win::Window window;
    window.setWindowTitle(AskingWindow::title);
    window.resize(300, 200);
    window.open();
    co_await ask();
    state->done = true;
    window.close();
    co_await window.closed();
}
