/*
 * Defines the one FILIAIS object that its header declares extern.
 */
#include "data/files/FILIAIS.h"

namespace data {

files::File<FiliaisRecord> FILIAIS{"FILIAIS", "FIL"};

} // namespace data
