/*
 * Defines the one TAB_IMPO file object, constructed with prefix TAB.
 */
#include "data/files/TAB_IMPO.h"

namespace data {

files::File<TabImpoRecord> TAB_IMPO{"TAB_IMPO", "TAB"};

} // namespace data
