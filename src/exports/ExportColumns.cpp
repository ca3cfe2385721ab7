#include "exports/ExportColumns.h"

#include "platform/files/Cp1252.h"
#include "platform/files/RecordBase.h"
#include "platform/files/view/RecordFieldValue.h"

namespace exports {

ExportColumns::ExportColumns(const ExportTable &table, const files::Layout &layout,
                             const ExportFieldQueue &fields)
{
    for (const ExportFieldRow &row : fields) {
        for (const ExportFieldEntry &entry : table.fields) {
            if (row.field != QLatin1String(entry.name))
                continue;
            Column column;
            column.field = layout.fieldIndex(row.field);
            if (column.field < 0)
                column.memo = layout.memoIndex(row.field);
            column.picture = ExportPicture(row.picture);
            if (column.field >= 0 || column.memo >= 0)
                m_columns.push_back(column);
            break;
        }
    }
}

void ExportColumns::addTo(ExportLine &line, const files::RecordBase &record) const
{
    for (const Column &column : m_columns) {
        if (column.memo >= 0) {
            const QByteArray &memo = record.memo(column.memo);
            line.addField(
                ExportValue::text(files::cp1252::decode(memo.constData(), int(memo.size()))), false,
                column.picture);
            continue;
        }
        const files::expr::Value value = files::RecordFieldValue::read(record, column.field);
        line.addField(value.isNumber() ? ExportValue::number(value.toNumber())
                                       : ExportValue::text(value.toText()),
                      false, column.picture);
    }
}

qint64 ExportColumns::recordBytes(const files::RecordBase &record)
{
    qint64 bytes = record.size();
    for (size_t i = 0; i < record.layout().memos.size(); ++i)
        bytes += record.memo(int(i)).size();
    return bytes;
}

} // namespace exports
