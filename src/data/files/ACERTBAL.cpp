/*
 * Defines the one ACERTBAL object behind its header's extern declaration.
 */
#include "data/files/ACERTBAL.h"

namespace data {

files::File<AcertbalRecord> ACERTBAL{"ACERTBAL", "ACE"};

} // namespace data
