#include "data/audit/OpenAuditFile.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"

namespace data {

bool OpenAuditFile()
{
    if (Audit.useCount() == 0 && !Audit.isOpen()) {
        if (!Audit.open(files::ReadWriteShared) && files::errorCode() == files::FileNotFound &&
            Audit.createIfMissing())
            Audit.open(files::ReadWriteShared);
    }
    // Counted only once open, so that a failed open is tried again next time.
    if (!Audit.isOpen())
        return false;
    ++Audit.useCount();
    // The history beside it, for the numbering; a missing one counts as empty and is
    // looked for again at the next entry.
    if (!AuditBck.isOpen() && AuditBck.open(files::ReadWriteShared))
        ++AuditBck.useCount();
    files::clearError();
    return true;
}

} // namespace data
