#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace shell {

// The company profile's form: insert (refused while the file holds a record), change,
// delete or view of the record in this context's USUARIO buffer.
QCoro::Task<> CadastraUsuarios();
const win::FormDeclaration &profileForm();

// Writes the maker's contact data into the author fields of the USUARIO buffer.
void writeMakerContact();

} // namespace shell
