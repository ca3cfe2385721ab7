/*
 * Resolves the chosen field names once and then writes those columns for each record. The
 * constructor turns a name into a field or memo index and picks the path that writes it, so addTo
 * only has to switch on that path and looks up no names. The indexes belong to the layout given to
 * the constructor, and records passed to addTo must have that same layout.
 */
#include "exports/ExportColumns.h"

#include "platform/files/Cp1252.h"
#include "platform/files/RecordBase.h"
#include "platform/files/view/RecordFieldValue.h"

namespace exports {

ExportColumns::ExportColumns(const ExportTable &table, const files::Layout &layout,
                             const ExportFieldQueue &fields)
{
    // The outer loop runs over the chosen rows, so the columns follow the export order and not the
    // table's order.
    for (const ExportFieldRow &row : fields) {
        for (const ExportFieldEntry &entry : table.fields) {
            if (row.field != QLatin1String(entry.name))
                continue;
            Column column;
            column.field = layout.fieldIndex(row.field);
            // Memos are searched only when no field has the name, so a column never holds both
            // indexes.
            if (column.field < 0)
                column.memo = layout.memoIndex(row.field);
            column.picture = ExportPicture(row.picture);
            const bool text = column.memo >= 0 ||
                              (column.field >= 0 && files::RecordFieldValue::isText(
                                                        layout.fields[size_t(column.field)].type));
            // The direct paths need a picture that agrees with the stored type. A DECIMAL field
            // under a number picture becomes PackedNumber and another numeric field Number, while
            // a text under a number picture keeps the default Path::Value.
            if (column.picture.kind() == ExportPicture::Kind::Text && text)
                column.path = Path::StoredText;
            else if (column.picture.kind() == ExportPicture::Kind::Number && !text)
                column.path = column.field >= 0 && layout.fields[size_t(column.field)].type ==
                                                       files::FieldType::Decimal
                                  ? Path::PackedNumber
                                  : Path::Number;
            // A name that the table lists but the layout lacks is dropped here, whatever path it
            // was given above; addTo relies on one index being valid.
            if (column.field >= 0 || column.memo >= 0)
                m_columns.push_back(column);
            break;
        }
    }
}

void ExportColumns::addTo(ExportLine &line, const files::RecordBase &record) const
{
    for (const Column &column : m_columns) {
        switch (column.path) {
        case Path::StoredText:
            if (column.memo >= 0) {
                const QByteArray &memo = record.memo(column.memo);
                line.addTextBytes(memo.constData(), memo.size());
            } else {
                const QByteArrayView bytes =
                    files::RecordFieldValue::storedText(record, column.field);
                line.addTextBytes(bytes.data(), bytes.size());
            }
            break;
        case Path::Number:
            line.addNumber(files::RecordFieldValue::number(record, column.field));
            break;
        case Path::PackedNumber: {
            const files::FieldInfo &f = record.layout().fields[size_t(column.field)];
            // The field's offset, size, digits and places tell the line where the packed digits
            // lie and how to read them, without building a Value first.
            line.addPackedNumber(record.data() + f.offset, f.size, f.digits, f.places);
            break;
        }
        case Path::Value:
            // A memo has no field index, so it must branch off before the read below. Its bytes
            // are decoded from cp1252 here, whereas StoredText hands them over undecoded.
            if (column.memo >= 0) {
                const QByteArray &memo = record.memo(column.memo);
                line.addField(
                    ExportValue::text(files::cp1252::decode(memo.constData(), int(memo.size()))),
                    false, column.picture);
                break;
            }
            const files::expr::Value value = files::RecordFieldValue::read(record, column.field);
            line.addField(value.isNumber() ? ExportValue::number(value.toNumber())
                                           : ExportValue::text(value.toText()),
                          false, column.picture);
            break;
        }
    }
}

qint64 ExportColumns::recordBytes(const files::RecordBase &record)
{
    // Memos count by their present length: an image of 200 bytes with memos of 50 and 0 bytes
    // gives 250.
    qint64 bytes = record.size();
    for (size_t i = 0; i < record.layout().memos.size(); ++i)
        bytes += record.memo(int(i)).size();
    return bytes;
}

} // namespace exports
