/*
 * Defines the shared PRODUTO file object, built during static initialization.
 */
#include "data/files/PRODUTO.h"

namespace data {

files::File<ProdutoRecord> PRODUTO{"PRODUTO", "PRO"};

} // namespace data
