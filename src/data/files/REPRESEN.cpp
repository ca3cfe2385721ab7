/*
 * Defines the shared REPRESEN file object, built during static initialization.
 */
#include "data/files/REPRESEN.h"

namespace data {

files::File<RepresenRecord> REPRESEN{"REPRESEN", "REP"};

} // namespace data
