#pragma once

#include "exports/ExportFieldRow.h"
#include "exports/ExportLine.h"
#include "exports/ExportTables.h"

#include <vector>

namespace files {
class Layout;
class RecordBase;
} // namespace files

namespace exports {

// The chosen fields as a run reads them from each record: the record field or memo
// each name stands for, and its picture. A name the table does not know adds nothing.
class ExportColumns
{
public:
    ExportColumns(const ExportTable &table, const files::Layout &layout,
                  const ExportFieldQueue &fields);

    // Adds the record's values to a started line.
    void addTo(ExportLine &line, const files::RecordBase &record) const;
    size_t size() const { return m_columns.size(); }

    // What a record counts against the per-tick quota and the per cent: its image and its
    // memo texts.
    static qint64 recordBytes(const files::RecordBase &record);

private:
    // Texts under "@S" and numbers under "@N" go from the record's bytes straight into
    // the line; anything else through a value and its picture.
    enum class Path
    {
        StoredText,
        Number,
        PackedNumber, // a DECIMAL field: its digits straight from the record's bytes
        Value
    };
    struct Column
    {
        int field = -1;
        int memo = -1;
        ExportPicture picture;
        Path path = Path::Value;
    };
    std::vector<Column> m_columns;
};

} // namespace exports
