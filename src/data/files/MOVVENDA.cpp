/*
 * Defines the one MOVVENDA object that its header declares extern.
 */
#include "data/files/MOVVENDA.h"

namespace data {

files::File<MovvendaRecord> MOVVENDA{"MOVVENDA", "MOVV"};

} // namespace data
