/*
 * Defines the one NATSERV file object, constructed with prefix NAT.
 */
#include "data/files/NATSERV.h"

namespace data {

files::File<NatservRecord> NATSERV{"NATSERV", "NAT"};

} // namespace data
