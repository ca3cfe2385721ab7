/*
 * Defines the one MOVENTRA object that its header declares extern.
 */
#include "data/files/MOVENTRA.h"

namespace data {

files::File<MoventraRecord> MOVENTRA{"MOVENTRA", "MOVE"};

} // namespace data
