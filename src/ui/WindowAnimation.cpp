/*
 * Animates a window's opening or closing by masking it to a centred rectangle that grows or
 * shrinks, while a plain cover hides its contents. Each value of the animation goes through
 * step(), and both the natural end and an early finish() lead to end(), which removes mask and
 * cover, signals completion and schedules the object's deletion. A pointer to the animation must
 * therefore not be kept beyond finished().
 */
#include "ui/WindowAnimation.h"

#include "ui/WindowsColor.h"

#include <QPalette>
#include <QRegion>
#include <QWidget>

namespace ui {

QColor WindowAnimation::backgroundOf(const QWidget *window)
{
    const QPalette &palette = window->palette();
    // Only a background set on the window itself counts; an inherited palette gives the button
    // face.
    if (window->testAttribute(Qt::WA_SetPalette) &&
        palette.isBrushSet(QPalette::Active, QPalette::Window))
        return palette.color(QPalette::Window);
    return WindowsColor::toQColor(WindowsColor::system(WindowsColor::buttonFace));
}

WindowAnimation::WindowAnimation(QWidget *window, bool opening)
    : QObject(window), m_window(window), m_opening(opening)
{
    // While animated the window shows only its background, as a plain surface.
    auto *cover = new QWidget(window);
    cover->setObjectName(QStringLiteral("animationCover"));
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, backgroundOf(window));
    cover->setPalette(palette);
    cover->setGeometry(window->rect());
    cover->raise();
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    cover->show();
    m_cover = cover;

    m_animation.setDuration(durationMs);
    m_animation.setStartValue(opening ? 0.0 : 1.0);
    m_animation.setEndValue(opening ? 1.0 : 0.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &WindowAnimation::end);
    // Sets the first mask at once, so open() does not flash the full window when it shows it.
    step(opening ? 0.0 : 1.0);
}

WindowAnimation *WindowAnimation::open(QWidget *window)
{
    auto *animation = new WindowAnimation(window, true);
    window->show();
    animation->m_animation.start();
    return animation;
}

WindowAnimation *WindowAnimation::close(QWidget *window)
{
    auto *animation = new WindowAnimation(window, false);
    animation->m_animation.start();
    return animation;
}

void WindowAnimation::step(double progress)
{
    if (!m_window)
        return;
    const QRect full = m_window->rect();
    // At least one pixel, because Qt takes an empty region as no mask and would show the whole
    // window. At 0.5 a 400 by 300 window shows 200 by 150.
    const int w = std::max(1, int(full.width() * progress));
    const int h = std::max(1, int(full.height() * progress));
    QRect visible(0, 0, w, h);
    visible.moveCenter(full.center());
    m_window->setMask(QRegion(visible));
    if (m_cover)
        m_cover->setGeometry(full);
}

void WindowAnimation::finish()
{
    m_animation.stop();
    // Stopping early does not emit the animation's own finished signal, so the clean-up is called
    // directly.
    end();
}

void WindowAnimation::end()
{
    if (m_ended)
        return;
    // Guards against a second run, since the object lives on until the event loop deletes it.
    m_ended = true;
    if (m_window) {
        m_window->clearMask();
        if (!m_opening)
            m_window->hide();
    }
    delete m_cover.data();
    emit finished();
    // Deferred because this may run inside a signal of m_animation, which is a member of this
    // object.
    deleteLater();
}

} // namespace ui
