#pragma once

#include <QString>

namespace win {
class FormPanel;
}

namespace suppliers {

// A heading over the row of a form's control ("Endereço Comercial").
void addHeading(win::FormPanel &form, const QString &control, const QString &text);

} // namespace suppliers
