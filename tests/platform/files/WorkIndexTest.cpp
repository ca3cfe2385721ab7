// A run's own work file is read in the order of an index it built: that index carries the
// rows, so the pass reads the index alone; a shared file's keeps to its key. Either way the
// reads give every field as written, equal keys in the order they were added, and what was
// written after the build.
#include "FilesFixture.h"

#include "platform/files/CreateRoots.h"
#include "platform/files/FileName.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <tuple>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

struct TrabalhoRecord : files::Record<TrabalhoRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    files::UShortField OPERACAO{this, "OPERACAO"};
    files::DecimalField ENTRADAS{this, "ENTRADAS", 11, 4};
    files::Key INDICE_01{
        this, "INDICE_01", {}, files::Index | files::Dup | files::Opt | files::NoCase};
};

inline files::File<TrabalhoRecord> TRABALHO{"TRABALHO", "TRB"};

// room, product, day, operation, quantity
using Row = std::tuple<int, QString, int, int, QString>;

void add(const Row &row)
{
    auto &r = TRABALHO.rec();
    r.clear();
    r.CODIGOFILIAL = std::get<0>(row);
    r.CODIGOPRODUTO = std::get<1>(row);
    r.DATAMOVIMENTO = std::get<2>(row);
    r.OPERACAO = std::get<3>(row);
    r.ENTRADAS = rt::Decimal::parse(std::get<4>(row)).value();
    ASSERT_TRUE(TRABALHO.add()) << files::error().toStdString();
}

std::vector<Row> readInOrder()
{
    std::vector<Row> out;
    auto &r = TRABALHO.rec();
    TRABALHO.setKeyOrder(r.INDICE_01);
    while (TRABALHO.next())
        out.emplace_back(int(r.CODIGOFILIAL), r.CODIGOPRODUTO.clipped(), int(r.DATAMOVIMENTO),
                         int(r.OPERACAO), r.ENTRADAS.value().toString(2));
    return out;
}

// The SQL of the index the file built, from the database itself.
QString builtIndexSql(const QString &name)
{
    const auto where = files::FileName::resolve(name);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(where.database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                       "AND name LIKE '%INDICE_01%'",
                       -1, &s, nullptr);
    const QByteArray table = where.table.toUtf8();
    sqlite3_bind_text(s, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    QString sql;
    if (sqlite3_step(s) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return sql;
}

using WorkIndexTest = FilesTest;

TEST_F(WorkIndexTest, ABuiltIndexGivesWholeRowsInOrderAndCarriesThemOnlyInAWorkFile)
{
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    const files::CreateRoot scratch(run.path(), files::CreateRoots::Use::Scratch);
    const struct
    {
        QString folder;
        bool carriesRows;
    } cases[] = {{folder(), false}, {run.path(), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString name = c.folder + u"/TRABALHO"_s;
        TRABALHO.setName(name);
        ASSERT_TRUE(TRABALHO.create()) << files::error().toStdString();
        ASSERT_TRUE(TRABALHO.open());
        // Added out of order; "b2" and "B2" are one product to a NOCASE key.
        for (const Row &row :
             {Row{1, u"b2"_s, 20, 1, u"3.50"_s}, Row{1, u"A1"_s, 20, 2, u"1.00"_s},
              Row{2, u"A1"_s, 5, 1, u"9.00"_s}, Row{1, u"B2"_s, 10, 1, u"2.25"_s},
              Row{1, u"A1"_s, 20, 1, u"7.00"_s}, Row{1, u"b2"_s, 10, 2, u"4.00"_s}})
            add(row);
        ASSERT_TRUE(TRABALHO.buildIndex(
            TRABALHO.rec().INDICE_01, u"+TRB:CODIGOFILIAL,+TRB:CODIGOPRODUTO,+TRB:DATAMOVIMENTO"_s))
            << files::error().toStdString();
        const std::vector<Row> built = {
            {1, u"A1"_s, 20, 2, u"1.00"_s}, {1, u"A1"_s, 20, 1, u"7.00"_s},
            {1, u"B2"_s, 10, 1, u"2.25"_s}, {1, u"b2"_s, 10, 2, u"4.00"_s},
            {1, u"b2"_s, 20, 1, u"3.50"_s}, {2, u"A1"_s, 5, 1, u"9.00"_s}};
        EXPECT_EQ(readInOrder(), built);
        EXPECT_EQ(builtIndexSql(name).contains(u"\"ENTRADAS\""), c.carriesRows)
            << builtIndexSql(name).toStdString();

        // Written after the build: a changed quantity and a new row, in their places.
        auto &r = TRABALHO.rec();
        TRABALHO.setKeyOrder(r.INDICE_01);
        ASSERT_TRUE(TRABALHO.next());
        r.ENTRADAS = rt::Decimal(5);
        ASSERT_TRUE(TRABALHO.put()) << files::error().toStdString();
        add({1, u"A1"_s, 15, 1, u"6.00"_s});
        std::vector<Row> after = built;
        std::get<4>(after[0]) = u"5.00"_s;
        after.insert(after.begin(), Row{1, u"A1"_s, 15, 1, u"6.00"_s});
        EXPECT_EQ(readInOrder(), after);
        TRABALHO.close();
    }
}

} // namespace
