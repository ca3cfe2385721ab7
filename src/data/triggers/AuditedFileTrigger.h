#pragma once

#include "data/triggers/FileTrigger.h"

#include <QString>

namespace data {

// The trigger of an audited master file (PRODUTO, FORNECE, EMPRESAS, CLIENTES): an
// insert adds an "IN" entry; an update adds an "AL" entry with the new record,
// preceded by an "LE" entry with the stored record it replaces when the trail has no
// entry of this record yet (or the update moved it to a key whose latest entry is
// not an "IN"). The entries join the writer's transaction; when one cannot be written
// the write fails. Deletes are not audited.
class AuditedFileTrigger : public FileTrigger
{
public:
    explicit AuditedFileTrigger(QString label);

    bool afterInsert(files::DataFile &file, const files::RecordBase &record) override;
    bool afterUpdate(files::DataFile &file, const files::RecordBase &stored,
                     const files::RecordBase &record) override;

    // Whether an update from `stored` to `record` needs an "LE" entry first.
    bool readingEntryDue(const files::RecordBase &stored, const files::RecordBase &record);

private:
    QString m_label;
};

} // namespace data
