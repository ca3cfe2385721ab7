#include "data/files/EPI.h"

namespace data {

files::File<EpiRecord> EPI{"EPI", "EPI"};

} // namespace data
