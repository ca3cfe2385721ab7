#pragma once

class QWidget;

namespace ui {

// The kinds of control the window helpers tell apart.
enum class ControlKind
{
    Other,
    Entry,         // one-line text entry
    MultiLineText, // multi-line text
    SpinBox,       // spin boxes, date and time entries
    ComboBox,      // editable combo box
    DropList,      // drop-down list (combo box without typing)
    List,          // item views: tables, lists, trees
    Button,
    CheckBox,
    RadioButton,
};

ControlKind controlKindOf(const QWidget *widget);

// Dynamic properties a window sets on its controls for the helpers.
struct ControlProperties
{
    // bool: the entry must be filled in (drawn in the "required" colours).
    static constexpr const char *required = "required";
    // bool: a check box drawn with a button backing, like a flat button.
    static constexpr const char *flat = "flat";
    // bool: read-only for controls that have no read-only state of their own (combo boxes).
    static constexpr const char *readOnly = "readOnly";
};

bool isRequired(const QWidget *widget);
bool isReadOnly(const QWidget *widget);
bool isFlat(const QWidget *widget);

} // namespace ui
