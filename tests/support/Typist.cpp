#include "Typist.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace typist {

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

} // namespace typist
