#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QSystemTrayIcon;

namespace shell {

// Shows the frame's taskbar icon as soon as the panel that holds it is there: a station
// whose panel starts after the program gets the icon at the next try, five seconds on.
class TrayIconRetry : public QObject
{
public:
    // Whether the panel is there (replaced by tests) and the pause between tries.
    static inline std::function<bool()> panelPresent;
    static inline int retryMilliseconds = 5000;

    explicit TrayIconRetry(QSystemTrayIcon *tray);

private:
    void tryShow();

    QSystemTrayIcon *m_tray;
    QTimer m_timer;
};

} // namespace shell
