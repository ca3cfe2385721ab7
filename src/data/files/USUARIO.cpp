/*
 * Defines the shared USUARIO file object that holds the company profile.
 */
#include "data/files/USUARIO.h"

namespace data {

files::File<UsuarioRecord> USUARIO{"USUARIO", "USU"};

} // namespace data
