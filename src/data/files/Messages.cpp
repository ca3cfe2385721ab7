/*
 * Defines the one Messages object that its header declares extern.
 */
#include "data/files/Messages.h"

namespace data {

files::File<MessagesRecord> Messages{"Messages", "NMF"};

} // namespace data
