#include "data/audit/OpenAuditFile.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "platform/files/Transaction.h"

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

void ReleaseAuditFile()
{
    int &count = Audit.useCount();
    if (count <= 0)
        return;
    // The last count goes only outside a write: the entry's transaction still holds it.
    if (count == 1 && files::inTransaction())
        return;
    if (--count == 0)
        Audit.close();
}

} // namespace data
