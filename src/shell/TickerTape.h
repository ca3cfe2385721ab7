#pragma once

#include <QString>
#include <cstdint>

namespace shell {

// The scrolling hint of the login and backup windows: a window of `width` characters
// over the text, one character further at each step, never sooner than `interval`
// hundredths of a second after the last one.
class TickerTape
{
public:
    TickerTape(QString text, int width, int interval);

    // One step at this time (hundredths of a second); true when the shown text moved.
    // A clock that went backwards starts the wait again.
    bool step(int64_t now);
    QString shown() const;
    void setText(const QString &text);

private:
    QString m_text;
    int m_width;
    int m_interval;
    int m_start = 1;
    int m_end = 0;
    int64_t m_last = -1;
};

} // namespace shell
