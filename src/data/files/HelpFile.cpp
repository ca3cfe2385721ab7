/*
 * Defines the one HelpFile object that its header declares extern.
 */
#include "data/files/HelpFile.h"

namespace data {

files::File<HelpFileRecord> HelpFile{"HelpFile", "L_HLP"};

} // namespace data
