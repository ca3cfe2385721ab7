#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace exits {

// Calls a lookup registered by name (the product, department and consumer browses live
// in libraries that build on this one); nothing registered answers 2.
QCoro::Task<> callByName(QString name);

// The product lookup of the exit's stock room: PesquisaProdutos.
QCoro::Task<> productLookup();

} // namespace exits
