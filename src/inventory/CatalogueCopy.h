#pragma once

#include <QCoro/QCoroTask>

namespace inventory {

// The selection of a source and a target stock room, then the copy of the catalogue.
QCoro::Task<> Copia_PRODUTOS();

// What "&Sim" runs: the target's products deleted, then the source's copied into it.
// Refused when both codes are the same, either is 0 or either room is being rebuilt.
QCoro::Task<> copyCatalogue();

// Deletes every product of stock room Numero2 with its children.
QCoro::Task<> ExcluiProdutosDestino();
// Adds to stock room Numero2 a copy of every product of stock room Numero1.
QCoro::Task<> TransfereProdutos();

} // namespace inventory
