#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

// Places a window once more when it is first shown on the screen: until the window
// manager has framed it, its frame's size is a guess, and a window put flush with an
// edge by the guess overhangs it by what the real frame adds. Watches the first showing
// only, so a window the user moves afterwards is left where the user puts it.
class PlacementAfterFraming : public QObject
{
public:
    // `place` runs at the window's first exposure; nothing is watched for a window
    // already shown, whose frame is known.
    static void watch(QWidget *window, std::function<void()> place);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlacementAfterFraming(QWidget *window, std::function<void()> place);

    QPointer<QWidget> m_window;
    std::function<void()> m_place;
};

} // namespace ui
