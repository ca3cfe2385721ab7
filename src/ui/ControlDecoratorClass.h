#pragma once

#include "ui/DecorationRule.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace ui {

class DecorationBacking;

// Gives a window's controls their drawn look: a rounded box behind entries, texts,
// spin boxes, combo boxes and lists whose colours say whether the control is
// normal, read-only (or disabled) or required, and a drawn face behind buttons and
// flat check boxes. The decorated controls are made transparent so that the
// backing shows through. Colours follow each control's state as it changes.
class ControlDecoratorClass
{
public:
    ControlDecoratorClass() = default;
    ~ControlDecoratorClass();
    ControlDecoratorClass(const ControlDecoratorClass &) = delete;
    ControlDecoratorClass &operator=(const ControlDecoratorClass &) = delete;

    void addRule(const DecorationRule &rule);
    void addStandardRules(unsigned sets); // DecorationRuleSet flags
    const QList<DecorationRule> &rules() const { return m_rules; }

    // Decorates every control of the window that a rule names and that is not
    // decorated yet (drop-down lists never are).
    void decorateWindow(QWidget *window);
    // Lays every backing out again (after the window was laid out anew).
    void relayout();
    // Removes the backings and gives nothing back (the window is closing).
    void dispose();

    // The backing of a control, or null when it is not decorated.
    DecorationBacking *backingOf(const QWidget *control) const;
    int decoratedCount() const;

private:
    void decorate(QWidget *control);

    QList<DecorationRule> m_rules;
    QPointer<QWidget> m_window;
    QList<QPointer<DecorationBacking>> m_backings;
};

} // namespace ui
