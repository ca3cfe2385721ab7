/*
 * Defines the shared QBECRIT_ file object under a literal name.
 */
#include "data/files/QBECRIT_.h"

namespace data {

files::File<QbecritRecord> QBECRIT_{"QBECRIT_", "QC_", "QBECRIT_", files::NameKind::Literal};

} // namespace data
