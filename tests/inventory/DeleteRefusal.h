#pragma once

#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"

// Refuses every delete of the file it hooks, as records locked by another station would.
struct DeleteRefusal : files::FileHooks
{
    bool beforeDelete(files::DataFile &, const files::RecordBase &) override
    {
        files::setError(files::RecordLocked);
        return false;
    }
};
