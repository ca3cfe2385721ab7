/*
 * Shows the progress of a record walk and lets the user stop it. The walk awaits poll(), which
 * turns the sign and then suspends until a timer tick or the closing of the window, so that clicks
 * are handled in between. The button and the closing set the same flag, which is not reset, so
 * after a cancel every further poll answers false without waiting.
 */
#include "qbe/QbeProgress.h"

#include "platform/win/Latch.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qbe {

QbeProgress::QbeProgress()
{
    setObjectName(QStringLiteral("QbeProgress"));
    setWindowTitle(QStringLiteral("Procurando Registros para o Critério Informado"));
    auto *layout = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("?Progress:Thermometer"));
    m_bar->hide();
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("?Progress:UserString"));
    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("?Progress:PctText"));
    QFont bold = m_sign->font();
    bold.setWeight(QFont::Bold);
    m_sign->setFont(bold);
    m_sign->setAlignment(Qt::AlignCenter);
    auto *cancel = new QPushButton(QStringLiteral("Cancela"), this);
    cancel->setObjectName(QStringLiteral("?Progress:Cancel"));
    layout->addWidget(m_bar);
    layout->addWidget(m_found);
    layout->addWidget(m_sign);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    // The click only sets the flag: a poll already waiting notices it at the next tick.
    on(cancel, &QPushButton::clicked, [this]() { m_cancelled = true; });
    setMinimumWidth(320);
    setFound(0);
    step();
    setTimer(10);
}

void QbeProgress::closeEvent(QCloseEvent *event)
{
    // Set before the signal, so a poll woken by `stopped` already sees the cancel and need not
    // wait for another tick.
    m_cancelled = true;
    emit stopped();
    win::Window::closeEvent(event);
}

void QbeProgress::setFound(int found)
{
    m_found->setText(QString::number(found) + QStringLiteral(" Localizados"));
}

QString QbeProgress::sign() const
{
    static const char *const signs[] = {"|", "/", "--", "\\"};
    return QString::fromLatin1(signs[m_steps % 4]);
}

void QbeProgress::step()
{
    // The sign is shown before the count goes up: the constructor's call shows "|" and leaves the
    // count at 1, so the first poll shows "/".
    m_sign->setText(sign());
    ++m_steps;
}

QCoro::Task<bool> QbeProgress::poll()
{
    step();
    if (!m_cancelled && isOpen()) {
        // Either signal may come while the latch is already open, hence the test in both handlers.
        win::Latch tick;
        const auto connection = connect(this, &win::Window::timer, this, [&tick]() {
            if (!tick.isOpen())
                tick.open();
        });
        const auto closedConnection = connect(this, &QbeProgress::stopped, this, [&tick]() {
            if (!tick.isOpen())
                tick.open();
        });
        co_await tick.wait();
        // The handlers hold a reference to `tick`, so both must be disconnected before it goes out
        // of scope.
        disconnect(connection);
        disconnect(closedConnection);
    }
    co_return !m_cancelled;
}

} // namespace qbe
