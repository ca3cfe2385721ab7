#pragma once

#include "shell/TickerTape.h"

#include <QFrame>

class QLabel;

namespace win {
class Window;
}

namespace shell {

// The panel "?TTPANEL" with the scrolling text "?TT:TICKERTAPE" (33 characters shown),
// moved by the window's timer.
class TickerPanel : public QFrame
{
public:
    static constexpr int width = 33;

    TickerPanel(const QString &text, int intervalHundredths, win::Window &window);
    void setText(const QString &text);
    QString text() const; // what is shown now

private:
    void tick();

    TickerTape m_tape;
    QLabel *m_label;
};

} // namespace shell
