/*
 * Tries to show the tray icon at construction and, if the panel is not there yet, again at each
 * timer tick until a try finds it and stops the timer.
 */
#include "shell/frame/TrayIconRetry.h"

#include <QSystemTrayIcon>

namespace shell {

TrayIconRetry::TrayIconRetry(QSystemTrayIcon *tray) : QObject(tray), m_tray(tray)
{
    m_timer.setInterval(retryMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &TrayIconRetry::tryShow);
    tryShow();
    if (!m_tray->isVisible())
        m_timer.start();
}

void TrayIconRetry::tryShow()
{
    const bool present = panelPresent ? panelPresent() : QSystemTrayIcon::isSystemTrayAvailable();
    if (!present)
        return;
    m_tray->show();
    m_timer.stop();
}

} // namespace shell
