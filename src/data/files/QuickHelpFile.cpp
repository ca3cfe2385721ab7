/*
 * Defines the shared QuickHelpFile object, constructed with the prefix L_QCK.
 */
#include "data/files/QuickHelpFile.h"

namespace data {

files::File<QuickHelpFileRecord> QuickHelpFile{"QuickHelpFile", "L_QCK"};

} // namespace data
