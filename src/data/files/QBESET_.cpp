/*
 * Defines the shared QBESET_ file object under a literal name.
 */
#include "data/files/QBESET_.h"

namespace data {

files::File<QbesetRecord> QBESET_{"QBESET_", "QS_", "QBESET_", files::NameKind::Literal};

} // namespace data
