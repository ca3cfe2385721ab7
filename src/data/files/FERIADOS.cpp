/*
 * Defines the one FERIADOS object that its header declares extern.
 */
#include "data/files/FERIADOS.h"

namespace data {

files::File<FeriadosRecord> FERIADOS{"FERIADOS", "FER"};

} // namespace data
