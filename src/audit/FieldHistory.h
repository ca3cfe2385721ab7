#pragma once

#include <QString>
#include <vector>

namespace files {
class DataFile;
}

namespace audit {

// One row of the field inspection: an audit entry of the record and the field's
// value in it, shown with the caller's picture.
struct FieldHistoryRow
{
    int entry = 0; // InternalNumber
    QString operation;
    QString value; // at most 250 characters
    int date = 0;
    int time = 0;
    int user = 0;
    QString station;
    QString procedure;
};

// The history of one field of one record: the whole-record entries of `label` under
// `searchKey` in writing order, each one whose value of `field` (of `file`'s layout)
// differs from the entry before, the first always. Read on the current context's
// Audit, which is given back as it was.
std::vector<FieldHistoryRow> FieldHistory(const QString &label, const QString &searchKey,
                                          const files::DataFile &file, int field,
                                          const QString &picture);

// "ID do Registro:": the search key read as a number (a product's: its stock room).
qint64 RecordIdOf(const QString &searchKey);

} // namespace audit
