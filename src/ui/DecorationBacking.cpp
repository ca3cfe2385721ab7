#include "ui/DecorationBacking.h"

#include "ui/WindowsColor.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

DecorationBacking::DecorationBacking(QWidget *control, const QList<DecorationRule> *rules)
    : QWidget(control->parentWidget()), m_control(control), m_rules(rules)
{
    setObjectName(control->objectName() + QStringLiteral("_backing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    relayout();
    stackUnder(control);
    setVisible(!control->isHidden());
}

std::optional<DecorationRule> DecorationBacking::currentRule() const
{
    if (!m_control)
        return std::nullopt;
    for (const DecorationRule &rule : *m_rules)
        if (rule.appliesTo(m_control))
            return rule;
    return std::nullopt;
}

QRect DecorationBacking::backingRect() const
{
    const QRect r = m_control->geometry();
    switch (controlKindOf(m_control)) {
    case ControlKind::Button:
        return r;
    case ControlKind::MultiLineText:
    case ControlKind::List:
    case ControlKind::ComboBox:
        return QRect(r.x() - 1, r.y() - 1, r.width() + 2, r.height());
    default:
        return r.adjusted(-1, -1, 1, 1);
    }
}

void DecorationBacking::relayout()
{
    if (!m_control)
        return;
    setGeometry(backingRect());
    update();
}

bool DecorationBacking::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        relayout();
        break;
    case QEvent::ParentChange:
        // A control moved into a row of its own (an entry with its "..." button) takes
        // its backing along, or the box is drawn where the row's origin falls.
        if (m_control->parentWidget() && parentWidget() != m_control->parentWidget()) {
            setParent(m_control->parentWidget());
            relayout();
            stackUnder(m_control);
            setVisible(!m_control->isHidden());
        }
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // Only a control hidden on its own hides its backing; a hidden window
        // hides both anyway.
        setVisible(!m_control->isHidden());
        stackUnder(m_control);
        break;
    case QEvent::EnabledChange:
    case QEvent::ReadOnlyChange:
    case QEvent::DynamicPropertyChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DecorationBacking::paintEvent(QPaintEvent *)
{
    std::optional<DecorationRule> rule = currentRule();
    if (!rule) {
        // No rule fits the state the control has come to: boxed controls keep the
        // default grey box, buttons and check boxes lose their face.
        const ControlKind kind = m_control ? controlKindOf(m_control) : ControlKind::Other;
        if (kind == ControlKind::Button || kind == ControlKind::CheckBox || !m_control)
            return;
        rule = DecorationRule{kind, DecorationCondition::Always, BackingKind::Box,
                              DecorationColors::grey, DecorationColors::readOnly};
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    if (rule->backing == BackingKind::Box) {
        painter.setPen(QPen(WindowsColor::toQColor(rule->lineColor), 1));
        painter.setBrush(WindowsColor::toQColor(rule->fillColor));
        painter.drawRoundedRect(area, 2, 2);
        return;
    }
    // A button face of our own: light top fading into the button colour, with a
    // darker outline and a pressed look while the button is down.
    const QColor face = WindowsColor::toQColor(WindowsColor::system(WindowsColor::buttonFace));
    const bool down = m_control && m_control->property("down").toBool();
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, down ? face.darker(115) : face.lighter(125));
    gradient.setColorAt(0.5, face);
    gradient.setColorAt(1, down ? face.lighter(110) : face.darker(112));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(face.darker(160), 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

} // namespace ui
