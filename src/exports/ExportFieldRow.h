#pragma once

#include <QString>
#include <vector>

namespace exports {

// A row of the all-fields list or of the export list: its marks (realMark is what
// the operations test, listMark what the list shows; both always agree), the field's
// name and the picture it is written with.
struct ExportFieldRow
{
    bool listMark = false;
    bool realMark = false;
    QString field;
    QString picture;

    void mark(bool on) { listMark = realMark = on; }
    friend bool operator==(const ExportFieldRow &, const ExportFieldRow &) = default;
};

using ExportFieldQueue = std::vector<ExportFieldRow>;

} // namespace exports
