/*
 * Defines the shared RECEBER file object, built during static initialization.
 */
#include "data/files/RECEBER.h"

namespace data {

files::File<ReceberRecord> RECEBER{"RECEBER", "REC"};

} // namespace data
