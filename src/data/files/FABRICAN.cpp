/*
 * Defines the one FABRICAN object that its header declares extern.
 */
#include "data/files/FABRICAN.h"

namespace data {

files::File<FabricanRecord> FABRICAN{"FABRICAN", "FAB"};

} // namespace data
