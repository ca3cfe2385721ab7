/*
 * Defines the single WORK_6 file object that the header declares.
 */
#include "data/files/WORK_6.h"

namespace data {

files::File<Work6Record> WORK_6{"WORK_6", "WK6", "WORK_6", files::NameKind::Literal};

} // namespace data
