/*
 * Defines the one CONVPROG object that its header declares extern.
 */
#include "data/files/CONVPROG.h"

namespace data {

files::File<ConvprogRecord> CONVPROG{"CONVPROG", "CVP"};

} // namespace data
