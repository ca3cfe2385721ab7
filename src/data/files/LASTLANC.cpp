/*
 * Defines the one LASTLANC object that its header declares extern.
 */
#include "data/files/LASTLANC.h"

namespace data {

files::File<LastlancRecord> LASTLANC{"LASTLANC", "LAS"};

} // namespace data
