/*
 * Puts a drawn backing behind each control that a rule applies to and makes the control itself
 * see-through. Rules are added first, then decorateWindow walks the window's children and decorate
 * decides on each one. The rule list is shared with the backings by pointer, while the backings
 * are tracked through guarded pointers, so one destroyed elsewhere simply reads as null.
 */
#include "ui/ControlDecoratorClass.h"

#include "ui/DecorationBacking.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

namespace {

// Clears both palette roles a control may fill with and then its frame, which each widget family
// switches off through a different call.
void makeTransparent(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    control->setPalette(palette);
    control->setAutoFillBackground(false);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setFrame(false);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->setFrame(false);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setFrame(false);
    else if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        area->setFrameShape(QFrame::NoFrame);
        // The viewport is a widget of its own and would still fill its background over the
        // backing.
        area->viewport()->setAutoFillBackground(false);
    } else if (auto *button = qobject_cast<QPushButton *>(control))
        button->setFlat(true);
}

} // namespace

ControlDecoratorClass::~ControlDecoratorClass()
{
    dispose();
}

void ControlDecoratorClass::addRule(const DecorationRule &rule)
{
    m_rules.append(rule);
}

void ControlDecoratorClass::addStandardRules(unsigned sets)
{
    m_rules.append(standardDecorationRules(sets));
}

void ControlDecoratorClass::decorateWindow(QWidget *window)
{
    if (!window)
        return;
    m_window = window;
    // Taken once, so that the backings made on the way are not visited.
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls)
        decorate(control);
}

void ControlDecoratorClass::decorate(QWidget *control)
{
    // Skipping controls that already have a backing lets decorateWindow run again on the same
    // window and pick up only the new ones.
    if (qobject_cast<DecorationBacking *>(control) || backingOf(control))
        return;
    const ControlKind kind = controlKindOf(control);
    if (kind == ControlKind::Other || kind == ControlKind::DropList || !control->parentWidget())
        return;
    // Rules pick the controls once; from then on the backing follows the state.
    bool fitsNow = false;
    // One matching rule is enough, so with no rules added nothing is decorated.
    for (const DecorationRule &rule : m_rules)
        fitsNow = fitsNow || rule.appliesTo(control);
    if (!fitsNow)
        return;
    makeTransparent(control);
    // The backing keeps the address of m_rules, so this object has to outlive it; the destructor
    // calls dispose() while the list still exists.
    m_backings.append(new DecorationBacking(control, &m_rules));
}

void ControlDecoratorClass::relayout()
{
    for (const QPointer<DecorationBacking> &backing : m_backings)
        if (backing)
            backing->relayout();
}

void ControlDecoratorClass::dispose()
{
    // A backing that is already gone gives null here, and deleting null does nothing.
    for (const QPointer<DecorationBacking> &backing : m_backings)
        delete backing.data();
    m_backings.clear();
    m_window = nullptr;
}

DecorationBacking *ControlDecoratorClass::backingOf(const QWidget *control) const
{
    for (const QPointer<DecorationBacking> &backing : m_backings)
        if (backing && backing->control() == control)
            return backing;
    return nullptr;
}

int ControlDecoratorClass::decoratedCount() const
{
    int count = 0;
    for (const QPointer<DecorationBacking> &backing : m_backings)
        count += backing ? 1 : 0;
    // Entries whose backing has been destroyed stay in the list but are not counted.
    return count;
}

} // namespace ui
