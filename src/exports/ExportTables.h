#pragma once

#include <QString>
#include <QStringView>
#include <span>
#include <vector>

namespace exports {

// One exportable field: its name as the header line shows it (prefix, colon and the
// name, in the table's own spelling), its default picture and the type of the record
// field or memo it reads (the field of that name, case aside).
struct ExportFieldEntry
{
    const char *name;
    const char *picture;
    const char *type; // "ULONG", "STRING(50)", "DECIMAL(11,2)", "MEMO(100)" ...
};

// The field table of one export procedure, in the order the all-fields list shows it.
struct ExportTable
{
    const char *procedure; // "ExportaDepartamentos"
    const char *file;      // the data file's label, also named by its read warnings
    std::span<const ExportFieldEntry> fields;
};

// The seven exports, in menu order.
const std::vector<ExportTable> &exportTables();
const ExportTable *exportTable(QStringView procedure); // nullptr when unknown

} // namespace exports
