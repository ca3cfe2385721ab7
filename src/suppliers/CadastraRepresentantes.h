#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace suppliers {

// One representative: insert (the code is typed), change, delete or view.
QCoro::Task<> CadastraRepresentantes();
const win::FormDeclaration &representativeForm();

// The mail address takes the commercial value in each of its blank fields: the
// country too when the mail street is reached, all but the country at OK.
void fillMailAddress(bool withCountry);

} // namespace suppliers
