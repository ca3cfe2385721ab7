#pragma once

#include "ui/ControlKind.h"

#include <QList>
#include <cstdint>

class QWidget;

namespace ui {

// When a rule applies to a control, judged from the control's current state.
enum class DecorationCondition
{
    Always,
    Plain, // neither read-only nor required
    ReadOnly,
    Required,
    NotReadOnly,
    Enabled,
    Disabled,
    Flat, // a check box with the flat (button) look
};

// What is drawn behind a control: a rounded box with a line and a fill colour
// (colours as stored: red in the low byte), or the face of a button.
enum class BackingKind
{
    Box,
    ButtonFace
};

struct DecorationRule
{
    ControlKind kind;
    DecorationCondition condition;
    BackingKind backing;
    int64_t lineColor = 0;
    int64_t fillColor = 0;

    bool appliesTo(const QWidget *control) const;
};

// The groups of rules windows declare: every decorated window has the button
// rules; forms add the entry rules, browses and look-ups the list rules, and
// windows with multi-line texts, spin boxes or combo boxes those.
enum class DecorationRuleSet : unsigned
{
    Buttons = 1,
    Entries = 2,
    Lists = 4,
    TextsSpinsCombos = 8,
    All = 15,
};

struct DecorationColors
{
    static constexpr int64_t grey = 8421504; // 808080h
    static constexpr int64_t black = 0;
    static constexpr int64_t white = 16777215;
    static constexpr int64_t readOnly = 15654399; // EEDDFFh
    static constexpr int64_t required = 9371647;  // 8EFFFFh, light yellow
};

// The standard rules of the sets asked for, in the order they are tried (the first
// rule that applies to a control decides).
QList<DecorationRule> standardDecorationRules(unsigned sets);

} // namespace ui
