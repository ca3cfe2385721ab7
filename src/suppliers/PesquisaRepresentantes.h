#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace suppliers {

// The sales representatives (REPRESEN): maintenance window from the menu and the
// representative lookup of the selection windows with request 4.
QCoro::Task<> PesquisaRepresentantes();
const win::BrowseDeclaration &representativeBrowse();

} // namespace suppliers
