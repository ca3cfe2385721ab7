#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

// Controls shown or grown after a window has opened (a notice, the bars of a code) need
// room the window was not given. Whenever the window's controls come to need more than
// it has, `grow` runs once their layout has settled: the window grows, or its controls
// scroll, and no control is squeezed below its minimum.
class ContentGrowth : public QObject
{
public:
    ContentGrowth(QWidget *window, std::function<void()> grow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();

    QPointer<QWidget> m_window;
    std::function<void()> m_grow;
    bool m_pending = false;
};

} // namespace ui
