/*
 * Defines the one DynaLbls object that its header declares extern.
 */
#include "data/files/DynaLbls.h"

namespace data {

files::File<DynaLblsRecord> DynaLbls{"DynaLbls", "DYN"};

} // namespace data
