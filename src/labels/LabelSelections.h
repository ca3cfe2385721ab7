#pragma once

#include <QCoro/QCoroTask>

namespace labels {

// The label selection windows: what to print and the first label of the sheet; OK
// prints through PrintDynaLabels_n and the window stays open to print again.
QCoro::Task<> SelecionaEtiquetasFornecedores();
QCoro::Task<> SelecionaEtiquetasFabricantes();
QCoro::Task<> SelecionaEtiquetasRepresentantes();
QCoro::Task<> SelecionaEtiquetasProdutos();
QCoro::Task<> SelecionaEtiquetasRemetente();
QCoro::Task<> SelecionaEtiquetasProdutosBarras();

// Makes the six windows reachable by name (the frame's menu).
void registerLabelSelections();

} // namespace labels
