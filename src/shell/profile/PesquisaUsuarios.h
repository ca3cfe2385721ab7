#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace shell {

// The company profile's browse: its one record in record order, Insert, Change and
// Delete through CadastraUsuarios.
QCoro::Task<> PesquisaUsuarios();
const win::BrowseDeclaration &profileBrowse();

} // namespace shell
