#include "ui/FocusBox.h"

#include <QEvent>
#include <QPainter>

namespace ui {

FocusBox::FocusBox(QWidget *control, const QColor &fill, const QColor &border, int reach)
    : QWidget(control->parentWidget()), m_control(control), m_fill(fill), m_border(border),
      m_reach(reach)
{
    setObjectName(QStringLiteral("focusBox"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    relayout();
    show();
    stackUnder(control);
}

void FocusBox::relayout()
{
    if (m_control)
        setGeometry(m_control->geometry().adjusted(-m_reach, -m_reach, m_reach, m_reach));
}

bool FocusBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        relayout();
    else if (event->type() == QEvent::EnabledChange)
        update();
    return QWidget::eventFilter(watched, event);
}

void FocusBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(m_border, 1));
    // A disabled control's grey text would vanish on the fill (a window waiting on a
    // lookup or the field inspection): it keeps its own backing, the border still marks it.
    painter.setBrush(m_control && !m_control->isEnabled() ? QBrush(Qt::NoBrush) : QBrush(m_fill));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace ui
