/*
 * Defines the one ABERTURA object that its header declares extern.
 */
#include "data/files/ABERTURA.h"

namespace data {

files::File<AberturaRecord> ABERTURA{"ABERTURA", "ABE"};

} // namespace data
