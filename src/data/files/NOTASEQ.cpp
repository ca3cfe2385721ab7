/*
 * Defines the one NOTASEQ file object, constructed with prefix NOT.
 */
#include "data/files/NOTASEQ.h"

namespace data {

files::File<NotaseqRecord> NOTASEQ{"NOTASEQ", "NOT"};

} // namespace data
