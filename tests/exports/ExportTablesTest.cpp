/*
 * Holds the export field tables against the layouts of the data files they read. Each entry is
 * looked up by name, first among the fields and then among the memos, and its type text must equal
 * the one built from the layout. The second test turns one table into its rows for choosing fields
 * and checks names, pictures and marks.
 */
#include "exports/ExportTables.h"
#include "exports/ExportRun.h"

#include "platform/files/DataFile.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Spells a layout type the way the tables write it, so the two can be compared as text: 9 digits
// with 2 places give DECIMAL(9,2).
QString typeOf(const files::FieldInfo &field)
{
    switch (field.type) {
    case files::FieldType::Byte:
        return QStringLiteral("BYTE");
    case files::FieldType::Short:
        return QStringLiteral("SHORT");
    case files::FieldType::UShort:
        return QStringLiteral("USHORT");
    case files::FieldType::Long:
        return QStringLiteral("LONG");
    case files::FieldType::ULong:
        return QStringLiteral("ULONG");
    case files::FieldType::Decimal:
        return QStringLiteral("DECIMAL(%1,%2)").arg(field.digits).arg(field.places);
    case files::FieldType::String:
        return QStringLiteral("STRING(%1)").arg(field.size);
    // A type not handled above gives a mark that matches no real type name, so the comparison
    // fails instead of passing unnoticed.
    default:
        return QStringLiteral("?");
    }
}

} // namespace

// Every name of the seven tables reads the declared field or memo of its type.
TEST(ExportTablesTest, EveryEntryReadsAFieldOfItsDeclaredType)
{
    const std::pair<const char *, size_t> sizes[] = {
        {"ExportaDepartamentos", 42}, {"ExportaConsumidores", 11},   {"ExportaFornecedores", 28},
        {"ExportaFabricantes", 26},   {"ExportaRepresentantes", 24}, {"ExportaGrupos", 2},
        {"ExportaProdutos", 55}};
    // Catches a table added without a row in the list above, which the loop would never visit.
    ASSERT_EQ(exports::exportTables().size(), 7u);
    for (const auto &[procedure, count] : sizes) {
        const exports::ExportTable *table = exports::exportTable(QString::fromLatin1(procedure));
        ASSERT_TRUE(table) << procedure;
        EXPECT_EQ(table->fields.size(), count) << procedure;
        files::DataFile *file = exports::exportFile(*table);
        ASSERT_TRUE(file) << table->file;
        const files::Layout &layout = file->layout();
        for (const exports::ExportFieldEntry &entry : table->fields) {
            const QString name = QLatin1String(entry.name);
            EXPECT_TRUE(name.startsWith(file->prefix() + QLatin1Char(':'))) << entry.name;
            EXPECT_TRUE(QString::fromLatin1(entry.picture).startsWith(QLatin1Char('@')));
            // Fields are looked up with their prefix, and a negative index means that the name is
            // not a field.
            const int field = layout.fieldIndex(name);
            if (field >= 0) {
                EXPECT_EQ(typeOf(layout.fields[size_t(field)]), QLatin1String(entry.type))
                    << entry.name;
                continue;
            }
            // Memos are looked up without the prefix: section() turns CLI:OBS into OBS.
            const int memo = layout.memoIndex(name.section(QLatin1Char(':'), 1));
            // Ends the test when the name is neither field nor memo, as the index is used on the
            // next line.
            ASSERT_GE(memo, 0) << entry.name;
            EXPECT_EQ(QStringLiteral("MEMO(%1)").arg(layout.memos[size_t(memo)].size),
                      QLatin1String(entry.type))
                << entry.name;
        }
    }
}

TEST(ExportTablesTest, CarregaCamposListsTheTableUnmarkedWithDefaultPictures)
{
    const exports::ExportTable *table = exports::exportTable(u"ExportaConsumidores");
    ASSERT_TRUE(table);
    const exports::ExportFieldQueue rows = exports::CarregaCampos(*table);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].field, QStringLiteral("HIS:GrupoHistorico"));
    EXPECT_EQ(rows[1].picture, QStringLiteral("@N03"));
    EXPECT_EQ(rows[9].picture, QStringLiteral("@D06"));
    // Both marks start false, so no field counts as chosen until the user picks it.
    for (const exports::ExportFieldRow &row : rows)
        EXPECT_FALSE(row.listMark || row.realMark);
    // An unknown procedure name gives a null pointer, which callers have to check for.
    EXPECT_EQ(exports::exportTable(u"ExportaNada"), nullptr);
}
