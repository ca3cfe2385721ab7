#include "data/audit/OpenAuditFile.h"

#include "data/files/Audit.h"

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
    return true;
}

} // namespace data
