/*
 * Defines the one MesControls object that its header declares extern.
 */
#include "data/files/MesControls.h"

namespace data {

files::File<MesControlsRecord> MesControls{"MesControls", "NMC"};

} // namespace data
