#pragma once

#include "platform/files/FileHooks.h"

#include <typeinfo>

namespace data {

// The trigger of a data file: one object per context and file, called by the engine
// around that context's writes and after its reads. The base does nothing and lets
// every operation go on; the audited master files add their audit entries.
class FileTrigger : public files::FileHooks
{
public:
    // The base itself does nothing; a trigger made from it takes part.
    bool takesPartInWrites() const override { return typeid(*this) != typeid(FileTrigger); }
};

} // namespace data
