#pragma once

#include "ui/DecorationRule.h"

#include <QString>

namespace ui {

// Which window helpers a kind of window gets.
struct WindowHelperProfile
{
    bool placeOnMonitor = true; // moved onto a visible monitor after opening
    bool decorate = true;       // drawn backings behind the controls
    unsigned decorationRules = unsigned(DecorationRuleSet::All);
    bool focusHighlight = true; // box around the control with the focus
    bool windowFont = true;     // the program-wide window font
    bool keepPlacement = true;  // placement restored at opening and saved at close
    // Grows out of its centre at opening and shrinks at closing, with a temporary
    // "Bcr….bmp" file while open.
    bool animated = false;

    // Browses, forms, selection and settings windows, the frame, the print preview.
    static WindowHelperProfile standard();
    // The login splash and the backup reminder: no window font; animated.
    static WindowHelperProfile splash();
    // The message window: no decoration.
    static WindowHelperProfile message();
    // The processes over the audit files: focus highlight and kept placement only.
    static WindowHelperProfile auditProcess();
    // Processes with a progress bar, reports, postings, the update check: no helper acts.
    static WindowHelperProfile none();

    // The same, neither restoring nor saving the placement (the about, status,
    // quick-access, password-change, file-conversion and product-selection windows).
    WindowHelperProfile withoutPlacement() const;

    // Whether a procedure's window keeps its placement in "GALVERO.INI".
    static bool keepsPlacement(const QString &procedureName);
    // The standard profile, without placement for the windows that keep none.
    static WindowHelperProfile standardFor(const QString &procedureName);
};

} // namespace ui
