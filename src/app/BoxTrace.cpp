/*
 * Logs the text of message boxes as they appear, through an event filter on the whole application.
 */
#include "app/BoxTrace.h"

#include "shell/NeatMessage.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QWidget>

namespace app {

namespace {

Q_LOGGING_CATEGORY(boxTrace, "trev.boxes", QtWarningMsg)

class BoxTrace : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every path returns false, so the event still reaches its window.
        if (event->type() != QEvent::Show)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        // Child widgets get Show events too; only top-level windows count as boxes.
        if (!window || !window->isWindow())
            return false;
        // The runtime's own box and the program's message window.
        for (const char *name : {"Text", shell::NeatMessage::textControl})
            if (const auto *text = window->findChild<QLabel *>(QString::fromLatin1(name)))
                qCInfo(boxTrace).noquote() << "box:" << window->windowTitle() << "|"
                                           << QString(text->text()).replace(u'\n', u'|');
        return false;
    }
};

} // namespace

void installBoxTrace()
{
    // The category starts at warning level, so nothing is installed unless info logging is enabled
    // beforehand. The application owns the filter.
    if (boxTrace().isInfoEnabled())
        qApp->installEventFilter(new BoxTrace(qApp));
}

} // namespace app
