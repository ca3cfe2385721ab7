/*
 * Defines the one CONVLOG object that its header declares extern.
 */
#include "data/files/CONVLOG.h"

namespace data {

files::File<ConvlogRecord> CONVLOG{"CONVLOG", "CVL"};

} // namespace data
