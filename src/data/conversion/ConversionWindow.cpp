/*
 * Shows a conversion's progress as a bar, a percentage and a record count, with an optional
 * waiting text below. The caller sets the total, then reports the copied records; both go through
 * setCopied, which keeps the three displays in step. An application-wide event filter moves this
 * window out of the way of other windows as they appear. Closing is refused while m_copying is
 * set, so finish() has to come before the window can be closed.
 */
#include "ConversionWindow.h"

#include "platform/win/TitleWidth.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace data {

namespace {
constexpr int infoLength = 50;
}

ConversionWindow::ConversionWindow(const QString &fileName, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_bar(new QProgressBar(this)), m_percent(new QLabel(this)), m_info(new QLabel(this)),
      m_waiting(new QLabel(this))
{
    setObjectName(QStringLiteral("ReorganizaArquivosDC"));
    setWindowTitle(QStringLiteral("Conversão de Arquivos - ") + fileName);
    m_bar->setObjectName(QStringLiteral("?Progresso"));
    m_bar->setTextVisible(false);
    m_percent->setObjectName(QStringLiteral("?Percentual"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_info->setObjectName(QStringLiteral("?Informacao"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_percent);
    layout->addWidget(m_info);
    m_waiting->setObjectName(QStringLiteral("?Aguarde"));
    m_waiting->setWordWrap(true);
    m_waiting->hide();
    layout->addWidget(m_waiting);
    setMinimumWidth(win::titleWidth(*this, windowTitle())); // the file's name shown whole
    // Gives the labels their first texts, with 0 of 0, before a real total is known.
    setTotal(0);
    // Installed on the application because the windows to avoid are not children of this one.
    qApp->installEventFilter(this);
}

bool ConversionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched != this && isVisible())
        if (auto *other = qobject_cast<QWidget *>(watched); other && other->isWindow())
            stepAsideFrom(*other);
    // The event is passed on, so the other window still gets its Show.
    return QWidget::eventFilter(watched, event);
}

// Above the other window when the screen has room there, else below it.
void ConversionWindow::stepAsideFrom(const QWidget &other)
{
    // Only the vertical position changes. With this window 120 high and the other's top at 300,
    // the new top is 300 - 8 - 120 = 172; with the other's top at 100 it would be -28, so on a
    // screen starting at 0 it goes below. QRect's bottom() is the last row inside, hence the + 1.
    const QRect mine = frameGeometry();
    QRect theirs = other.frameGeometry();
    // Not yet framed by the window manager: its title bar will be as high as ours.
    if (theirs == other.geometry())
        theirs.setTop(theirs.top() - (geometry().top() - mine.top()));
    if (!mine.intersects(theirs))
        return;
    const QScreen *screen = other.screen() ? other.screen() : this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    constexpr int gap = 8;
    int top = theirs.top() - gap - mine.height();
    if (room.isValid() && top < room.top())
        top = theirs.bottom() + 1 + gap;
    move(pos() + QPoint(0, top - mine.top()));
}

void ConversionWindow::setTotal(qint64 total)
{
    m_total = total;
    // The bar counts in int, so larger totals are capped here and in setCopied; the texts keep the
    // full 64-bit numbers.
    m_bar->setRange(0, int(std::min<qint64>(total, INT_MAX)));
    setCopied(0);
}

QString ConversionWindow::percentText(qint64 copied, qint64 total)
{
    // Rounded down and capped: 2 of 3 gives 66, 5 of 3 gives 100, and a total of 0 gives 0 instead
    // of a division by zero.
    const qint64 percent = total > 0 ? std::min(copied, total) * 100 / total : 0;
    return QStringLiteral("%1%").arg(percent, 3);
}

void ConversionWindow::setCopied(qint64 copied)
{
    const qint64 shown = std::min(copied, m_total);
    m_bar->setValue(int(std::min<qint64>(shown, INT_MAX)));
    m_percent->setText(percentText(shown, m_total));
    m_info->setText(
        QStringLiteral("Registros Processados %1 de %2").arg(shown).arg(m_total).left(infoLength));
}

// An empty text hides the line again.
void ConversionWindow::setWaiting(const QString &text)
{
    m_waiting->setText(text);
    m_waiting->setVisible(!text.isEmpty());
}

// Does not close the window itself; it only lets a later close through.
void ConversionWindow::finish()
{
    m_copying = false;
}

void ConversionWindow::closeEvent(QCloseEvent *event)
{
    if (m_copying)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace data
