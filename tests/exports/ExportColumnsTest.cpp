/*
 * Fills one record with text, decimal, integer and memo fields, exports it by two routes and
 * expects the same line from both. One helper reads each value and passes it through its picture,
 * while the other hands the whole record to ExportColumns. Both take the same ordered list of
 * field and picture pairs. Each result is also compared with a literal line, so an error common to
 * both routes still shows.
 */
#include "exports/ExportColumns.h"

#include "platform/files/Files.h"
#include "platform/files/view/RecordFieldValue.h"
#include "platform/rt/DayDate.h"

#include <cstring>
#include <gtest/gtest.h>

using exports::ExportLine;

namespace {

// The names carry no prefix here, while the chosen rows say "COL:NOME". Both forms are passed to
// fieldIndex, so the lookup has to accept either.
struct ColumnsRecord : files::Record<ColumnsRecord>
{
    files::StringField NOME{this, "NOME", 12};
    files::CStringField OBS{this, "OBS", 8};
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::DecimalField GRANDE{this, "GRANDE", 25, 4};
    files::LongField DATA{this, "DATA"};
    files::ShortField NEG{this, "NEG"};
    files::ByteField B{this, "B"};
    files::StringField DATATEXTO{this, "DATATEXTO", 8};
    files::MemoField NOTA{this, "NOTA", 100};
};

// Each field under each kind of picture, some twice.
const exports::ExportFieldEntry columnEntries[] = {
    {"COL:NOME", "@s12", "STRING(12)"},
    {"COL:OBS", "@s8", "CSTRING(8)"},
    {"COL:VALOR", "@n-15..2", "DECIMAL(11,2)"},
    {"COL:GRANDE", "@n-30..4", "DECIMAL(25,4)"},
    {"COL:DATA", "@d06", "LONG"},
    {"COL:NEG", "@n5", "SHORT"},
    {"COL:B", "@n3", "BYTE"},
    {"COL:DATATEXTO", "@D06", "STRING(8)"},
    {"COL:NOTA", "@s100", "MEMO(100)"},
};
const exports::ExportTable columnTable{"ExportaColunas", "COLUNAS", columnEntries};

// The order is the column order of both expected literals, so a row added here needs a value at
// the same place in each. Some pairs cross kinds on purpose: NOME under @n5 comes out without
// quotes, and VALOR under @s20 comes out quoted.
exports::ExportFieldQueue chosenFields()
{
    exports::ExportFieldQueue rows;
    for (const auto &[field, picture] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"COL:NOME", "@s12"},
             {"COL:NOME", "@n5"},
             {"COL:OBS", "@s8"},
             {"COL:VALOR", "@n-15..2"},
             {"COL:VALOR", "@s20"},
             {"COL:GRANDE", "@n-30..4"},
             {"COL:DATA", "@d06"},
             {"COL:DATA", "@n8"},
             {"COL:NEG", "@n5"},
             {"COL:B", "@n3"},
             {"COL:DATATEXTO", "@D06"},
             {"COL:NOTA", "@s100"},
             {"COL:NOTA", "@n5"},
         }) {
        exports::ExportFieldRow row;
        row.field = QLatin1String(field);
        row.picture = QLatin1String(picture);
        rows.push_back(row);
    }
    return rows;
}

// The line as each field's value gives it through its picture, one value at a time.
QString lineThroughValues(const ColumnsRecord &record, const exports::ExportFieldQueue &rows)
{
    ExportLine line;
    line.start();
    const files::Layout &layout = ColumnsRecord::recordLayout();
    for (const exports::ExportFieldRow &row : rows) {
        const exports::ExportPicture picture(row.picture);
        const int field = layout.fieldIndex(row.field);
        // A memo is not among the layout's fields, so its index is negative and it is looked up by
        // memoIndex instead.
        if (field < 0) {
            const QByteArray &memo = record.memo(layout.memoIndex(row.field));
            line.addField(exports::ExportValue::text(QString::fromLatin1(memo)), false, picture);
            continue;
        }
        const auto value = files::RecordFieldValue::read(record, field);
        // The value's own kind decides between number and text, not the picture, so DATATEXTO goes
        // in as text even under a date picture.
        line.addField(value.isNumber() ? exports::ExportValue::number(value.toNumber())
                                       : exports::ExportValue::text(value.toText()),
                      false, picture);
    }
    return line.text();
}

QString lineThroughColumns(const ColumnsRecord &record, const exports::ExportFieldQueue &rows)
{
    const exports::ExportColumns columns(columnTable, ColumnsRecord::recordLayout(), rows);
    ExportLine line;
    line.start();
    columns.addTo(line, record);
    return line.text();
}

} // namespace

// Texts and numbers go from the record's bytes straight into the line: the same line as
// reading each value and formatting it, for every kind of field and picture.
TEST(ExportColumns, FieldsWrittenFromTheRecordsBytesGiveTheSameLineAsTheirValues)
{
    const int day = rt::makeDate(11, 10, 2011);
    const exports::ExportFieldQueue rows = chosenFields();
    ColumnsRecord record;
    record.clear();
    record.NOME = QStringLiteral(" Sá \"A\"");
    record.OBS = QStringLiteral("ab");
    // Units are hundredths here, giving -0.05: the sign has to survive although the whole part is
    // zero.
    record.VALOR = rt::Decimal::fromUnits(-5, 2);
    // All 25 digits are used, 21 before the point and 4 after, more than a 64-bit integer or a
    // double can hold exactly.
    record.GRANDE = rt::Decimal::parse(std::string_view("-123456789012345678901.2345")).value();
    record.DATA = day;
    record.NEG = -7;
    record.B = 255;
    record.DATATEXTO = QString::number(day);
    record.NOTA = QStringLiteral("l1\r\n\"x\"  ");
    const QString expected = QStringLiteral("\" Sá \"\"A\"\"\",Sá \"A\",\"ab\",-0.05,\"-0.05\","
                                            "-123456789012345678901.2345,\"10/11/2011\",%1,-7,255,"
                                            "\"10/11/2011\",\"l1\r\n\"\"x\"\"\",l1\r\n\"x\"")
                                 .arg(day);
    EXPECT_EQ(lineThroughColumns(record, rows), expected);
    EXPECT_EQ(lineThroughValues(record, rows), expected);

    // A blank record, and DECIMAL bytes no number has (written by another program).
    record.clear();
    const files::FieldInfo &valor =
        ColumnsRecord::recordLayout()
            .fields[size_t(ColumnsRecord::recordLayout().fieldIndex(u"VALOR"))];
    // This has to follow clear(), which would otherwise overwrite the bytes. Only VALOR's own
    // bytes are changed.
    std::memset(record.data() + valor.offset, 0xFF, size_t(valor.size));
    const QString blank = lineThroughColumns(record, rows);
    EXPECT_EQ(blank, lineThroughValues(record, rows));
    // The invalid VALOR counts as zero and prints as 0 without decimals, while the cleared GRANDE
    // prints 0.0000. A zero DATA is an empty text under @d06 but 0 under @n8.
    EXPECT_EQ(blank, QStringLiteral("\"\",,\"\",0,\"0\",0.0000,\"\",0,0,0,\"\",\"\","));
}
