/*
 * Defines the one HISTORIC object that its header declares extern.
 */
#include "data/files/HISTORIC.h"

namespace data {

files::File<HistoricRecord> HISTORIC{"HISTORIC", "HIS"};

} // namespace data
