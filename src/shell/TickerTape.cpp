/*
 * Keeps the visible slice of a scrolling text as 1-based, inclusive positions m_start and m_end.
 */
#include "shell/TickerTape.h"

namespace shell {

TickerTape::TickerTape(QString text, int width, int interval)
    : m_text(std::move(text)), m_width(width), m_interval(interval)
{}

void TickerTape::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_start = 1;
    m_end = 0;
}

bool TickerTape::step(int64_t now)
{
    if (m_last < 0 || now < m_last)
        m_last = now;
    if (now - m_last < m_interval && m_end > 0)
        return false;
    m_last = now;
    ++m_end;
    // With "ABCDE" and width 3 the slices run "A", "AB", "ABC", "BCD", "CDE", "DE", "E", empty;
    // then m_end 9 exceeds 5 + 3 and "A" returns.
    if (m_end > m_text.trimmed().size() + m_width)
        m_start = m_end = 1;
    if (m_end - m_start + 1 > m_width)
        ++m_start;
    return true;
}

QString TickerTape::shown() const
{
    return m_text.mid(m_start - 1, m_end - m_start + 1);
}

} // namespace shell
