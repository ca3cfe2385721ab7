#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
struct FormDeclaration;
} // namespace win

namespace shell {

// "Selecionar o caminho da base de dados": the station's known data folders. Called
// with request 4, "&Seleciona" hands the highlighted folder to the data-path manager
// (made when missing, after asking) and marks it accepted; anything else leaves it not
// accepted. The highlighted folder is kept as "PreviousPath" for the next opening.
QCoro::Task<> SelectPath();

// "Cadastrar caminhos": inserts, changes and deletes a known data folder.
QCoro::Task<> UpdatePaths();

const win::BrowseDeclaration &selectPathBrowse();
const win::FormDeclaration &updatePathsForm();

} // namespace shell
