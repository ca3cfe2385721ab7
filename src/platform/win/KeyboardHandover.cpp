#include "platform/win/KeyboardHandover.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb) && !defined(TREV_WITHOUT_XCB)
#include <xcb/xcb.h>
#endif

namespace win {

void KeyboardHandover::to(QWidget &window)
{
    if (!window.isVisible() || !window.isWindow())
        return;
#if QT_CONFIG(xcb) && !defined(TREV_WITHOUT_XCB)
    auto *x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (x11 && x11->connection()) {
        // On the toolkit's own connection, so the server takes it before the unmapping
        // the toolkit asks for next.
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
        return;
    }
#endif
    window.activateWindow();
}

} // namespace win
