/*
 * Sends characters to a window as key events, in two ways: type() clicks them one after another
 * with a delay, while the burst() overloads turn them into strokes and post all the events before
 * returning. scan() builds on type() to fill an entry.
 */
#include "Typist.h"

#include "Patience.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace typist {

// The window needs its native handle already, which it has at the latest once shown.
void type(QWidget *window, const QString &keys, int delay)
{
    QWindow *handle = window->window()->windowHandle();
    for (const QChar c : keys) {
        if (c == u'\t')
            QTest::keyClick(handle, Qt::Key_Tab, Qt::NoModifier, delay);
        else if (c == u'\r')
            QTest::keyClick(handle, Qt::Key_Return, Qt::NoModifier, delay);
        else
            QTest::keyClick(handle, c.toLatin1(), Qt::NoModifier, delay);
    }
}

void burst(QWidget *window, const QString &keys)
{
    burst(window->window()->windowHandle(), keys);
}

void burst(QWindow *handle, const QString &keys)
{
    burst(handle, strokes(keys));
}

QList<Stroke> strokes(const QString &keys)
{
    QList<Stroke> result;
    for (const QChar c : keys) {
        // 'a' becomes key 65 (Qt::Key_A) with the text "a": the case survives in the text alone.
        const int key = c == u'\t'   ? Qt::Key_Tab
                        : c == u'\r' ? Qt::Key_Return
                                     : c.toUpper().unicode();
        result.append({key, Qt::NoModifier, QString(c)});
    }
    return result;
}

void burst(QWindow *handle, const QList<Stroke> &keys)
{
    // postEvent() takes ownership of the events, so nothing deletes them here.
    for (const Stroke &stroke : keys)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(
                handle, new QKeyEvent(type, stroke.key, stroke.modifiers, stroke.text));
}

bool scan(QLineEdit *entry, const QString &code)
{
    QWidget *window = entry->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // Keys go to the control with the focus, so it is set before typing; the selection lets the
    // code replace the old text.
    entry->setFocus(Qt::TabFocusReason);
    entry->selectAll();
    type(window, code + u'\r', 0);
    return QTest::qWaitFor(
        [&] {
            QWidget *focus = window->focusWidget();
            return focus && focus != entry;
        },
        testing_patience::limit);
}

} // namespace typist
