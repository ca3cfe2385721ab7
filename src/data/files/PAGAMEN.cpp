/*
 * Defines the shared PAGAMEN file object, built during static initialization.
 */
#include "data/files/PAGAMEN.h"

namespace data {

files::File<PagamenRecord> PAGAMEN{"PAGAMEN", "PAG"};

} // namespace data
