#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace catalogue {

// The product groups (GRUPO): maintenance window from the menu, lookup with request 4
// (the caller's GRU:CODIGOGRUPO is where the list opens).
QCoro::Task<> PesquisaGrupos();
const win::BrowseDeclaration &groupBrowse();

} // namespace catalogue
