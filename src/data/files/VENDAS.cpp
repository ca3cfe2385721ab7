/*
 * Defines the shared VENDAS file object, built during static initialization.
 */
#include "data/files/VENDAS.h"

namespace data {

files::File<VendasRecord> VENDAS{"VENDAS", "VEN"};

} // namespace data
