/*
 * Defines the shared Paths file object under the literal name PATHS.
 */
#include "data/files/Paths.h"

namespace data {

files::File<PathsRecord> Paths{"Paths", "PAT", "PATHS", files::NameKind::Literal};

} // namespace data
