#pragma once

#include <QString>

namespace win {

class FormPanel;

// A bold heading inserted over the row of a form's control ("Endereço Comercial");
// nothing when the control is not in a form layout.
void addFormHeading(FormPanel &form, const QString &control, const QString &text);

} // namespace win
