#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

// Where TREV_SCREENSHOT_DIR names a folder: `name`.png of what the clerk sees. Under a
// window manager (xcb) the whole screen, decorations included; offscreen the window.
inline void screenShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return;
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // What was just laid out reaches the screen before it is read back.
        widget->window()->repaint();
        QGuiApplication::sync();
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            screen->grabWindow(0).save(file);
            return;
        }
    }
    widget->window()->grab().save(file);
}
