/*
 * Lays out a progress window in scaled dialog units and shows what its caller sets. The
 * constructor creates the child widgets, so the setters can be used at once. The percentage lives
 * in a hidden QProgressBar, which percent() reads back, while a second bar over the same area does
 * the showing. The bar and the per-cent text are set separately and do not update each other. A
 * cancel only emits a signal: nothing here closes the window or stops the work.
 */
#include "shell/run/ProcessWindow.h"

#include "platform/win/TitleWidth.h"
#include "ui/ProgressBarClass.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace shell::run {

namespace {

// Dialog units of the window definitions (MS Sans Serif 8) in pixels.
QRect processDialogRect(int x, int y, int w, int h)
{
    // Multiplies before dividing, and the division drops the fraction: 143 by 78 units become 214
    // by 126 pixels.
    auto px = [](int v) { return v * 3 / 2; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

QLabel *processLine(QWidget *parent, const char *name, const QRect &where)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(where);
    return label;
}

} // namespace

ProcessWindow::ProcessWindow(const QString &title, const Look &look)
{
    setWindowTitle(title);
    // Wide enough for the whole title; the designed controls stay in the middle.
    const QSize designed = processDialogRect(0, 0, 143, 78).size();
    const int width = std::max(designed.width(), win::titleWidth(*this, title));
    setFixedSize(width, designed.height());
    // Half the extra width shifts the controls right: a title needing 300 pixels against the
    // designed 214 moves them by 43.
    const QPoint middle((width - designed.width()) / 2, 0);
    auto place = [&middle](int x, int y, int w, int h) {
        return processDialogRect(x, y, w, h).translated(middle);
    };
    m_user = processLine(this, "?PROGRESS:USERSTRING", place(0, 3, 141, 10));
    m_user2 = processLine(this, "?PROGRESS:USERSTRING2", place(0, 15, 141, 10));
    m_pct = processLine(this, "?PROGRESS:PCTTEXT", place(0, 44, 141, 10));
    m_thermometer = new QProgressBar(this);
    m_thermometer->setObjectName(QStringLiteral("?PROGRESS:THERMOMETER"));
    m_thermometer->setGeometry(place(15, 29, 111, 12));
    m_thermometer->setRange(0, 100);
    m_thermometer->setValue(0);
    m_thermometer->setTextVisible(false);
    {
        m_bar = new ui::ProgressBarClass(this);
        // Copies the thermometer's rectangle, so that one must have been placed first.
        m_bar->setGeometry(m_thermometer->geometry());
        m_bar->setBarColor(look.barColor);
        m_bar->setBackColor(look.backColor);
        m_bar->setRange(0, 100);
        m_thermometer->hide();
    }
    if (look.cancelButton) {
        auto *cancel = new QPushButton(QStringLiteral("Cancela"), this);
        cancel->setObjectName(QStringLiteral("?PROGRESS:CANCEL"));
        cancel->setGeometry(place(45, 56, 50, 15));
        connect(cancel, &QPushButton::clicked, this, &ProcessWindow::cancelRequested);
    }
}

void ProcessWindow::setUserText(const QString &text)
{
    m_user->setText(text);
}
void ProcessWindow::setUserText2(const QString &text)
{
    m_user2->setText(text);
}
void ProcessWindow::setPercentText(const QString &text)
{
    m_pct->setText(text);
}
QString ProcessWindow::percentText() const
{
    return m_pct->text();
}

// QProgressBar ignores a value outside its range of 0 to 100, so percent() then keeps the last one
// it accepted.
void ProcessWindow::setPercent(int percent)
{
    m_thermometer->setValue(percent);
    if (m_bar) {
        m_bar->setPosition(percent);
        m_bar->drawText(QString());
    }
}

int ProcessWindow::percent() const
{
    return m_thermometer->value();
}

QString ProcessWindow::percentLine(int percent, const QString &suffix)
{
    // Pads to three places so the text keeps its width: 5 gets two leading blanks, 100 none. The
    // suffix is joined outside arg(), so a per-cent sign in it is never taken for a placeholder.
    return QStringLiteral("%1").arg(percent, 3) + suffix;
}

void ProcessWindow::keyPressEvent(QKeyEvent *event)
{
    // Works with or without the button. Esc is accepted and ends here, so the base class handles
    // only the other keys.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit cancelRequested();
        return;
    }
    win::Window::keyPressEvent(event);
}

} // namespace shell::run
