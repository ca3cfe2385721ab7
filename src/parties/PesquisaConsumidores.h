#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace parties {

// The consumers (HISTORIC) with their departments: maintenance window from the menu,
// lookup of a consumer with request 4 (answer 1: the consumer in the buffer).
QCoro::Task<> PesquisaConsumidores();
const win::BrowseDeclaration &consumerBrowse();

} // namespace parties
