#include "platform/win/KeyboardHandover.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb) && !defined(TREV_WITHOUT_XCB)
#include <xcb/xcb.h>
#define TREV_HAS_XCB 1
#endif

namespace win {

namespace {

#ifdef TREV_HAS_XCB

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The toolkit drops a key whose window it no longer knows: such a key is retargeted,
// before the toolkit reads it, to the window the keyboard was handed to.
class GoneWindowKeys : public QAbstractNativeEventFilter
{
public:
    static GoneWindowKeys &instance()
    {
        static auto *filter = [] {
            auto *created = new GoneWindowKeys;
            qApp->installNativeEventFilter(created);
            return created;
        }();
        return *filter;
    }

    void handedTo(QWindow *window) { m_handedTo = window; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        if (known(key->event))
            return false;
        QWindow *target = m_handedTo && m_handedTo->isVisible() ? m_handedTo.data()
                                                                : QGuiApplication::focusWindow();
        if (target && target->handle()) {
            key->event = xcb_window_t(target->winId());
            key->child = XCB_NONE;
        }
        return false;
    }

private:
    static bool known(xcb_window_t id)
    {
        // Only windows that have one: asking another for its id would create it.
        for (QWindow *window : QGuiApplication::allWindows())
            if (window->handle() && xcb_window_t(window->winId()) == id)
                return true;
        return false;
    }

    QPointer<QWindow> m_handedTo;
};

#endif

} // namespace

void KeyboardHandover::to(QWidget &window)
{
    if (!window.isVisible() || !window.isWindow())
        return;
#ifdef TREV_HAS_XCB
    if (xcb_connection_t *connection = x11Connection()) {
        GoneWindowKeys::instance().handedTo(window.windowHandle());
        // On the toolkit's own connection, so the server takes it before the unmapping
        // the toolkit asks for next.
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(connection);
        return;
    }
#endif
    window.activateWindow();
}

void KeyboardHandover::keepKeysOfGoneWindows()
{
#ifdef TREV_HAS_XCB
    if (x11Connection())
        GoneWindowKeys::instance();
#endif
}

} // namespace win
