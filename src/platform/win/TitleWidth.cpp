#include "platform/win/TitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace win {

int titleWidth(const QWidget &window, const QString &title)
{
    // The platform's title-bar font when it names one; window managers draw titles bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(title);
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int wanted = text + 5 * button; // icon, three buttons and the margins
    const QScreen *screen = window.screen();
    return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

} // namespace win
