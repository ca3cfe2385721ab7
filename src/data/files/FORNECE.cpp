/*
 * Defines the one FORNECE object that its header declares extern.
 */
#include "data/files/FORNECE.h"

namespace data {

files::File<ForneceRecord> FORNECE{"FORNECE", "FOR"};

} // namespace data
