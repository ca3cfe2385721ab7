#pragma once

#include "platform/files/FileHooks.h"

namespace data {

// The trigger of a data file: one object per context and file, called by the engine
// around that context's writes and after its reads. The base does nothing and lets
// every operation go on; the audited master files add their audit entries.
class FileTrigger : public files::FileHooks
{
};

} // namespace data
