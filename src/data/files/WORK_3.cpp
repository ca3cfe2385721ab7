/*
 * Defines the single WORK_3 file object that the header declares.
 */
#include "data/files/WORK_3.h"

namespace data {

files::File<Work3Record> WORK_3{"WORK_3", "WK3", "WORK_3", files::NameKind::Literal};

} // namespace data
