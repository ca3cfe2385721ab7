/*
 * Chooses the look of a control from its kind and current state, and builds the table that the
 * choice is made from. standardDecorationRules returns the ordered list, and DecorationBacking
 * walks it at each paint, taking the first rule whose appliesTo is true. No result is stored here,
 * so a changed property or enabled state counts as soon as the backing repaints.
 */
#include "ui/DecorationRule.h"

#include <QWidget>

namespace ui {

bool DecorationRule::appliesTo(const QWidget *control) const
{
    if (controlKindOf(control) != kind)
        return false;
    // Without a default branch a compiler can warn about an unhandled condition; a value outside
    // the enumerators ends at the false below.
    switch (condition) {
    case DecorationCondition::Always:
        return true;
    case DecorationCondition::Plain:
        return !isReadOnly(control) && !isRequired(control);
    case DecorationCondition::ReadOnly:
        return isReadOnly(control);
    case DecorationCondition::Required:
        return isRequired(control);
    case DecorationCondition::NotReadOnly:
        return !isReadOnly(control);
    case DecorationCondition::Enabled:
        // Qt also reports a control as disabled when one of its parents is.
        return control->isEnabled();
    case DecorationCondition::Disabled:
        return !control->isEnabled();
    case DecorationCondition::Flat:
        return isFlat(control);
    }
    return false;
}

QList<DecorationRule> standardDecorationRules(unsigned sets)
{
    using C = DecorationColors;
    auto box = [](ControlKind kind, DecorationCondition condition, int64_t line, int64_t fill) {
        return DecorationRule{kind, condition, BackingKind::Box, line, fill};
    };
    QList<DecorationRule> rules;
    // The argument is a bit mask: 10 selects Entries (2) and TextsSpinsCombos (8), and 0 gives an
    // empty list. No kind occurs in two groups, so order matters only within a group.
    if (sets & unsigned(DecorationRuleSet::Lists)) {
        rules << box(ControlKind::List, DecorationCondition::Enabled, C::grey, C::white)
              << box(ControlKind::List, DecorationCondition::Disabled, C::grey, C::readOnly);
    }
    if (sets & unsigned(DecorationRuleSet::Entries)) {
        // Read-only comes before required: an entry that is both cannot be typed in.
        rules << box(ControlKind::Entry, DecorationCondition::Plain, C::grey, C::white)
              << box(ControlKind::Entry, DecorationCondition::ReadOnly, C::grey, C::readOnly)
              << box(ControlKind::Entry, DecorationCondition::Required, C::black, C::required);
    }
    if (sets & unsigned(DecorationRuleSet::TextsSpinsCombos)) {
        for (ControlKind kind :
             {ControlKind::MultiLineText, ControlKind::SpinBox, ControlKind::ComboBox})
            rules << box(kind, DecorationCondition::NotReadOnly, C::grey, C::white);
        // A read-only spin box matches no rule; DecorationBacking then falls back to a box in
        // these same two colours.
        for (ControlKind kind : {ControlKind::MultiLineText, ControlKind::ComboBox})
            rules << box(kind, DecorationCondition::ReadOnly, C::grey, C::readOnly);
    }
    if (sets & unsigned(DecorationRuleSet::Buttons)) {
        // The colours stay 0 because a ButtonFace is painted from the system button colour. A
        // check box that is not flat matches nothing and gets no face.
        rules << DecorationRule{ControlKind::Button, DecorationCondition::Always,
                                BackingKind::ButtonFace}
              << DecorationRule{ControlKind::CheckBox, DecorationCondition::Flat,
                                BackingKind::ButtonFace};
    }
    return rules;
}

} // namespace ui
