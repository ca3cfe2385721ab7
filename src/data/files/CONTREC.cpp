/*
 * Defines the one CONTREC object that its header declares extern.
 */
#include "data/files/CONTREC.h"

namespace data {

files::File<ContrecRecord> CONTREC{"CONTREC", "COR"};

} // namespace data
