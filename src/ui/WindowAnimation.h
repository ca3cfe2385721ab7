#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QWidget;

namespace ui {

// The 200 ms opening and closing of the login splash and the backup reminder: the
// window grows out of its centre (or shrinks into it), shown during the animation in
// its own colour, or the button face when it has none.
class WindowAnimation : public QObject
{
    Q_OBJECT
public:
    static constexpr int durationMs = 200;

    // Starts the animation; the window is shown for the opening and hidden at the end
    // of the closing. The animation belongs to the window; connect to finished() to
    // wait for it.
    static WindowAnimation *open(QWidget *window);
    static WindowAnimation *close(QWidget *window);

    // The colour the window shows while it is animated.
    static QColor backgroundOf(const QWidget *window);

    QVariantAnimation *animation() { return &m_animation; }
    // Jumps to the end (tests, or when the window must go at once).
    void finish();

signals:
    void finished();

private:
    WindowAnimation(QWidget *window, bool opening);
    void step(double progress);
    void end();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_cover;
    QVariantAnimation m_animation;
    bool m_opening;
    bool m_ended = false;
};

} // namespace ui
