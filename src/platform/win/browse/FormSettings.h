#pragma once

namespace win {

class FormPanel;

// What a form keeps in "GALVERO.INI" section "Preferences": the selected tab of its
// sheet ("ktSelectedTab<n>_<procedure>_CurrentTab") and the format of each drop list
// ("ktBrowseFormat<n>_<procedure>_<control>", with the designed one under "_Default"),
// for forms that declare their number.
class FormSettings
{
public:
    static void restore(FormPanel &form); // when the window has opened
    static void store(FormPanel &form);   // when it closes
};

} // namespace win
