/*
 * Defines the shared POSESTOK file object that holds daily stock positions.
 */
#include "data/files/POSESTOK.h"

namespace data {

files::File<PosestokRecord> POSESTOK{"POSESTOK", "POSE"};

} // namespace data
