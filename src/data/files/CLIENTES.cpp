/*
 * Defines the one CLIENTES object that its header declares extern.
 */
#include "data/files/CLIENTES.h"

namespace data {

files::File<ClientesRecord> CLIENTES{"CLIENTES", "CLI"};

} // namespace data
