/*
 * Defines the one ALIQUOTA object that its header declares extern.
 */
#include "data/files/ALIQUOTA.h"

namespace data {

files::File<AliquotaRecord> ALIQUOTA{"ALIQUOTA", "ALI"};

} // namespace data
