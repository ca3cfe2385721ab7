/*
 * Defines the one COMPRAS object that its header declares extern.
 */
#include "data/files/COMPRAS.h"

namespace data {

files::File<ComprasRecord> COMPRAS{"COMPRAS", "COM"};

} // namespace data
