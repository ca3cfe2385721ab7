/*
 * Defines the shared RunTimeF file object, constructed with prefix RTF_.
 */
#include "data/files/RunTimeF.h"

namespace data {

files::File<RunTimeFRecord> RunTimeF{"RunTimeF", "RTF_"};

} // namespace data
