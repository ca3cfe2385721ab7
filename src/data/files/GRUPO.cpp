/*
 * Defines the one GRUPO object that its header declares extern.
 */
#include "data/files/GRUPO.h"

namespace data {

files::File<GrupoRecord> GRUPO{"GRUPO", "GRU"};

} // namespace data
