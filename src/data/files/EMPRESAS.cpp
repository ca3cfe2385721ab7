/*
 * Defines the one EMPRESAS object that its header declares extern.
 */
#include "data/files/EMPRESAS.h"

namespace data {

files::File<EmpresasRecord> EMPRESAS{"EMPRESAS", "EMP"};

} // namespace data
