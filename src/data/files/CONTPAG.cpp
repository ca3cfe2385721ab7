/*
 * Defines the one CONTPAG object that its header declares extern.
 */
#include "data/files/CONTPAG.h"

namespace data {

files::File<ContpagRecord> CONTPAG{"CONTPAG", "COP"};

} // namespace data
