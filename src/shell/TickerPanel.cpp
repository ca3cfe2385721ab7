/*
 * Shows a TickerTape in a fixed-width label, with the owning window's timer driving tick() and the
 * tape deciding whether the text moves.
 */
#include "shell/TickerPanel.h"

#include "platform/win/Window.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>

namespace shell {

TickerPanel::TickerPanel(const QString &text, int intervalHundredths, win::Window &window)
    : QFrame(&window), m_tape(text, width, intervalHundredths), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("?TTPANEL"));
    setFrameShape(QFrame::StyledPanel);
    m_label->setObjectName(QStringLiteral("?TT:TICKERTAPE"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter); // Courier New's metric twin where it is missing
    m_label->setFont(font);
    // Room for 35 wide characters, the 33 shown and two spare, so the label keeps its width while
    // the text runs in.
    m_label->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QString(width + 2, u'M')));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_label);
    QObject::connect(&window, &win::Window::timer, this, [this] { tick(); });
    // The timer is shared with the window: 20 hundredths ask for 200 ms, and a faster timer is
    // left alone because the tape waits out its own interval.
    if (window.timerInterval() <= 0 || window.timerInterval() > intervalHundredths * 10)
        window.setTimer(intervalHundredths * 10);
}

// A changed text blanks the label until the next tick.
void TickerPanel::setText(const QString &text)
{
    m_tape.setText(text);
    m_label->setText(m_tape.shown());
}

QString TickerPanel::text() const
{
    return m_label->text();
}

void TickerPanel::tick()
{
    if (m_tape.step(QDateTime::currentMSecsSinceEpoch() / 10))
        m_label->setText(m_tape.shown());
}

} // namespace shell
