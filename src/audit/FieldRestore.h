#pragma once

#include <QCoro/QCoroTask>

namespace data {
struct AuditRecord;
}

namespace audit {

// Writes the old value of a field entry back into the record its primary-key value
// names, through the integrity layer: the record read by key and watched, its link
// keys saved, the value put, and the update with its cascade in one transaction with
// the restore's AuditRec row (when `record`). The outcome in one box, caption
// "Mensagem...". The file's buffer is left as found. True when the value was written.
QCoro::Task<bool> RestoreFieldEntry(const data::AuditRecord &entry, bool record);

} // namespace audit
