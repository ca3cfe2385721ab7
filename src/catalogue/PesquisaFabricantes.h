#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace catalogue {

// The manufacturers (FABRICAN) by name or code, with their details, the search by
// criteria and its filtered list; lookup with request 4, opened at the code or name
// the caller left in the buffer.
QCoro::Task<> PesquisaFabricantes();
const win::BrowseDeclaration &manufacturerBrowse();

} // namespace catalogue
