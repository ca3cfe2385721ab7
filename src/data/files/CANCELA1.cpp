/*
 * Defines the one CANCELA1 object that its header declares extern.
 */
#include "data/files/CANCELA1.h"

namespace data {

files::File<Cancela1Record> CANCELA1{"CANCELA1", "CAN1"};

} // namespace data
