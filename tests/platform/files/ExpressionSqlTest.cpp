/*
 * Checks that a filter expression picks the same rows whether it is evaluated in C++ or turned
 * into SQL. A small set of rows exists twice, as C++ structs read through a row source and as a
 * table in an in-memory SQLite database. The filter text is parsed against a resolver that maps
 * names to fixture columns or to bound variables, then the one tree goes to the evaluator and to
 * the translator. What the translator can't express comes back as residual nodes, which the SQL
 * path evaluates in C++ on the rows the query returned. Both paths yield sets of row numbers, so
 * they compare directly.
 */
#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/Evaluator.h"
#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/expr/Parser.h"
#include "platform/files/expr/SqlFunctions.h"
#include "platform/files/expr/SqlTranslator.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Text.h"

#include <QHash>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

using namespace files::expr;

namespace {

// Columns of the fixture table; the prefixes name files whose buffers are bound
// (FIL, BRW23::...) or that the table itself stands for (HIS, FAB).
struct ColumnInfo
{
    const char *name;
    Value::Kind kind;
    // Decimal places of a number: the table keeps the value as an integer of that scale, so with 2
    // places 12.50 is stored as 1250.
    int places;
    // Width to which the evaluator's side pads a string column; 0 for numbers. It must agree with
    // the widths written out in FixtureRow::column().
    int width;
};

// The index in this array is the column number used everywhere else: standIn() returns it, the
// resolver puts it in the tree, FixtureRow::column() switches on it and columns() looks it up.
// Moving an entry means changing the numbers in standIn() and the switch as well, and the names
// must match those in CREATE TABLE.
const ColumnInfo columnInfo[] = {
    {"GRUPOHISTORICO", Value::Kind::Number, 0, 0}, {"NOMEHISTORICO", Value::Kind::String, 0, 30},
    {"ADMISSAO", Value::Kind::Number, 0, 0},       {"VALOR", Value::Kind::Number, 2, 0},
    {"DATACADASTRO", Value::Kind::String, 0, 8},   {"CANCELADA", Value::Kind::String, 0, 1},
};
constexpr int columnCount = int(std::size(columnInfo));

struct Row
{
    int grupo;
    const char *nome;
    int admissao;
    // In hundredths, the same scale as the two places declared for VALOR: -150 is -1.50.
    long long valorCents;
    // A number kept as text, to test comparisons of text with numbers. The expected sets treat
    // "abc", "0" and blank alike as 0, and take "00045000" as equal to 45000.
    const char *dataCadastro;
    const char *cancelada;
};

// A row's index here is also its pos in the table and its number in the expected sets, so
// inserting or reordering rows breaks those sets. The values are chosen for edge cases: accented
// capitals and small letters, a quote inside a name, a literal asterisk, leading spaces, a zero
// date, a negative amount and wholly blank text.
const std::vector<Row> &fixtureRows()
{
    const int may17 = rt::makeDate(5, 17, 2023);
    const int jan2 = rt::makeDate(1, 2, 2024);
    const int may17of2022 = rt::makeDate(5, 17, 2022);
    static const std::vector<Row> rows = {
        {1, "SILVA", may17, 1250, "45000", ""},
        {2, "Silvana Gonçalves", jan2, 0, "44999", "C"},
        {3, "SOUZA", may17of2022, -150, "45001", ""},
        {3, "D'ÁVILA", may17, 100000, "", ""},
        {3, "ávila", jan2, 99, "0", ""},
        {4, "x' OR '1'='1", 0, 5, "abc", ""},
        {12, "Ímpar Ação", may17, 1200, "45000", ""},
        {120, "SIL*", jan2, 1, "45000.5", "C"},
        {0, "", 0, 0, "", ""},
        {7, "  LEADING", may17, 700, "00045000", ""},
    };
    return rows;
}

// The reports' files and fields, standing on the fixture's columns of the same kind.
int standIn(const QString &field)
{
    // Several names share one column, so conditions on different fields of a report filter can
    // constrain the same value. CODIGOFORNE between 1 and 99 together with CODIGOGRUPO between 0
    // and 9, for instance, both bear on VALOR and leave only 1 to 9. An unlisted field gives -1.
    static const QHash<QString, int> columns{
        {"CODIGOFILIAL", 0},
        {"CODIGOEMPRESA", 0},
        {"LABELTYPE", 0},
        {"ENVIADO", 0},
        {"INTERNALNUMBER", 0},
        {"QS_NO", 0},
        {"DATAMOVIMENTO", 2},
        {"DATAEMISSAO", 2},
        {"ULTIMAATUALIZACAO", 2},
        {"CANCELADA", 5},
        {"SITUACAO", 5},
        {"NOMEREPRESENT", 1},
        {"NOMEFORNE", 1},
        {"NOMEFABRICANTE", 1},
        {"NOMEPRODUTO", 1},
        {"CODIGOPRODUTO", 1},
        {"SEARCHKEY", 1},
        {"FILENAME", 1},
        {"SERIE", 1},
        {"FORNECE", 3},
        {"CODIGOCLIENTE", 3},
        {"CODIGOVENDED", 3},
        {"CODIGOFORNE", 3},
        {"CODIGOGRUPO", 3},
        {"ESTOQUEATUAL", 3},
        {"CA", 3},
        {"NUMERONOTAF", 3},
        {"MATRICULA", 3},
        {"CODIGOHISTORICO", 3},
    };
    return columns.value(field, -1);
}

class ColumnResolver : public NameResolver
{
public:
    std::optional<ResolvedName> resolve(const QString &name) const override
    {
        for (const char *prefix : {"HIS:", "FAB:"}) {
            if (!name.startsWith(QLatin1String(prefix)))
                continue;
            // The comparison is case-sensitive and the array is in capitals, so a name written
            // HIS:GrupoHistorico is found only because it arrives here in capitals.
            for (int i = 0; i < columnCount; ++i)
                if (name.mid(4) == QLatin1String(columnInfo[i].name))
                    return ResolvedName::ofColumn(0, i, columnInfo[i].kind);
        }
        // FAB: stands in both lists. FAB:DATACADASTRO is a real column and was settled above as
        // column 4, while FAB:NOMEFABRICANTE is not one and gets here, to stand on column 1.
        for (const char *prefix : {"PRO:", "CLI:", "REP:", "FOR:", "FAB:", "VEN:", "COM:", "POSE:",
                                   "ACE:", "MOVV:", "MOVE:", "DYN:", "XML:", "AUD:"}) {
            if (!name.startsWith(QLatin1String(prefix)))
                continue;
            // The prefixes differ in length, four characters for PRO: and five for MOVV:, so the
            // cut is measured instead of fixed.
            const int column = standIn(name.mid(int(strlen(prefix))));
            if (column >= 0)
                return ResolvedName::ofColumn(0, column, columnInfo[column].kind);
        }
        // The one lookup also has to reach names bound through GlobalNames, such as Numero1, since
        // the resolver doesn't ask GlobalNames itself.
        if (auto binding = BoundNames::current().find(name))
            return ResolvedName::ofBinding(*binding);
        return std::nullopt;
    }
};

// Gives the evaluator one fixture row in the form of a file buffer, with strings padded to their
// column width. It keeps a reference to the row, which must outlive it; the rows are static, so
// they do.
class FixtureRow : public RowSource
{
public:
    explicit FixtureRow(const Row &row) : m_row(row) {}
    // The first argument, the file number, is ignored because the resolver gives 0 for all its
    // columns. The case numbers follow the order of columnInfo.
    Value column(int, int column) const override
    {
        switch (column) {
        case 0:
            return Value::number(m_row.grupo);
        case 1:
            return Value::string(rt::padded(QString::fromUtf8(m_row.nome), 30));
        case 2:
            return Value::number(m_row.admissao);
        case 3:
            // Units and places rebuild the decimal exactly: 1250 with 2 places is 12.50. The table
            // holds the bare 1250, so the translator has to scale the constants it compares with
            // it.
            return Value::number(rt::Decimal::fromUnits(m_row.valorCents, 2));
        case 4:
            return Value::string(rt::padded(QString::fromUtf8(m_row.dataCadastro), 8));
        default:
            return Value::string(rt::padded(QString::fromUtf8(m_row.cancelada), 1));
        }
    }

private:
    const Row &m_row;
};

class ExpressionSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first so that the names bound further down, and the evaluation in the test body,
        // belong to this test's own context.
        m_scope = std::make_unique<rt::ContextScope>(m_context);
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // SQLite keeps registered functions per connection and looks their names up when a
        // statement is prepared, so this has to follow the open and come before any translated
        // filter is prepared.
        ASSERT_EQ(SqlFunctions::registerAll(m_db), SQLITE_OK);
        exec("CREATE TABLE his (pos INTEGER PRIMARY KEY, GRUPOHISTORICO INTEGER NOT NULL, "
             "NOMEHISTORICO TEXT NOT NULL, ADMISSAO INTEGER NOT NULL, VALOR INTEGER NOT NULL, "
             "DATACADASTRO TEXT NOT NULL, CANCELADA TEXT NOT NULL)");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO his VALUES (?,?,?,?,?,?,?)", -1, &insert, nullptr);
        for (size_t i = 0; i < fixtureRows().size(); ++i) {
            const Row &r = fixtureRows()[i];
            // Numbered from 0 like the vector, so a pos read back from a query indexes
            // fixtureRows() directly.
            sqlite3_bind_int(insert, 1, int(i));
            sqlite3_bind_int(insert, 2, r.grupo);
            // Text is stored without the padding that FixtureRow adds.
            // RIGHT(HIS:NomeHistorico,5)='SILVA' must find row 0 on both paths, though the
            // evaluator's copy ends in 25 spaces. SQLITE_STATIC suits the string literals, which
            // live as long as the program.
            sqlite3_bind_text(insert, 3, r.nome, -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 4, r.admissao);
            sqlite3_bind_int64(insert, 5, r.valorCents);
            sqlite3_bind_text(insert, 6, r.dataCadastro, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, r.cancelada, -1, SQLITE_STATIC);
            sqlite3_step(insert);
            // A reset makes the statement ready to run again but keeps the old bindings; all seven
            // parameters are bound anew for the next row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);

        // Bindings refer to the fixture's members instead of copying them, so a test may change
        // numero1 and the next evaluation or bind sees the new value.
        GlobalNames::bind("Numero1", Binding::of(numero1));
        GlobalNames::bind("Numero2", Binding::of(numero2));
        GlobalNames::bind("Data1", Binding::of(data1));
        GlobalNames::bind("Data2", Binding::of(data2));
        GlobalNames::bind("Cliente1", Binding::of(cliente1));
        GlobalNames::bind("NomeFornecedor1", Binding::of(nomeFornecedor1));
        GlobalNames::bind("GLO:Cadastro", Binding::of(cadastro));
        // A whole record is bound here, not a single variable: its one field is read through the
        // callback, so the value is whatever filCodigo holds at that moment.
        auto fil = std::make_shared<BoundRecord>(
            "FIL", std::vector<BoundRecord::Field>{{"CODIGOFILIAL", Value::Kind::Number}},
            [this](int) { return Value::number(filCodigo); });
        BoundNames::current().bindRecord(fil);
        BoundNames::current().bind("BRW23::Sort1:Reset:FIL:CODIGOFILIAL", Binding::of(brwReset));
    }
    void TearDown() override
    {
        // These names refer to members of this fixture object, which is destroyed after the test,
        // so they must not stay bound. A global added in SetUp() has to be added to this list too.
        for (const char *name : {"Numero1", "Numero2", "Data1", "Data2", "Cliente1",
                                 "NomeFornecedor1", "GLO:Cadastro"})
            GlobalNames::unbind(name);
        sqlite3_close(m_db);
    }

    // ASSERT_EQ returns from the function it stands in, so it can only be used in one that returns
    // void.
    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), 0); }

    // The reference path: runs the tree over all fixture rows in C++ and collects the indexes of
    // those that pass.
    std::set<int> throughEvaluator(const Node &tree)
    {
        std::set<int> out;
        for (size_t i = 0; i < fixtureRows().size(); ++i) {
            FixtureRow row(fixtureRows()[i]);
            if (Evaluator::isTrue(tree, &row))
                out.insert(int(i));
        }
        return out;
    }

    // Runs the translated filter the way a reader of the table would: SQL narrows the rows, then
    // the residual nodes decide in C++ on what is left. The WHERE part alone may therefore return
    // too many rows, but must not drop one that belongs. An empty WHERE reads the whole table. No
    // ORDER BY is needed, as the result is a set.
    std::set<int> throughSql(const SqlFilter &filter)
    {
        const QString sql = QStringLiteral("SELECT pos FROM his") +
                            (filter.where.isEmpty() ? QString() : " WHERE " + filter.where);
        sqlite3_stmt *statement = nullptr;
        // EXPECT and not ASSERT, because this function returns a value.
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr),
                  SQLITE_OK)
            << sql.toStdString() << sqlite3_errmsg(m_db);
        // Constants and variables are supplied here and not in the SQL text, with the variables
        // read at this moment. One filter can thus be run again after its variables change.
        EXPECT_EQ(filter.bind(statement), SQLITE_OK);
        std::set<int> out;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int pos = sqlite3_column_int(statement, 0);
            FixtureRow row(fixtureRows()[size_t(pos)]);
            bool pass = true;
            for (const Node *residual : filter.residual)
                pass = pass && Evaluator::isTrue(*residual, &row);
            if (pass)
                out.insert(pos);
        }
        // Must happen before TearDown(), since sqlite3_close() refuses a connection that still has
        // unfinalized statements.
        sqlite3_finalize(statement);
        return out;
    }

    static SqlColumns columns()
    {
        // Tells the translator how to write a column and how its values are stored. The name goes
        // in double quotes, SQL's identifier quotes, so it does not disturb the checks for single
        // quotes in the tests. The column number comes from the resolver, which gives only valid
        // indexes.
        return [](int, int column) -> std::optional<SqlColumn> {
            const ColumnInfo &info = columnInfo[column];
            return SqlColumn{QStringLiteral("his.\"%1\"").arg(QLatin1String(info.name)), info.kind,
                             info.places, info.width};
        };
    }

    rt::Context m_context;
    // Declared after m_context, so it is destroyed before it and the scope never outlasts its
    // context.
    std::unique_ptr<rt::ContextScope> m_scope;
    sqlite3 *m_db = nullptr;
    int32_t numero1 = 2;
    int32_t numero2 = 12;
    int32_t data1 = rt::makeDate(1, 1, 2023);
    int32_t data2 = rt::makeDate(12, 31, 2023);
    QString cliente1 = QStringLiteral("S");
    QString nomeFornecedor1 = QStringLiteral("SILVANA");
    QString cadastro = QStringLiteral("");
    int32_t filCodigo = 3;
    int32_t brwReset = 3;
};

// A filter and the row indexes it must select. Both paths are held to the same written set, so an
// error they share is caught too.
struct Case
{
    std::string filter;
    std::set<int> expected;
    bool allSql = true; // the whole filter must become SQL
};

// Compares both paths with sets worked out beforehand, which pins down the meaning of the
// expressions and not just the agreement of the two.
TEST_F(ExpressionSqlTest, SqlAndEvaluatorAgree)
{
    // Twenty nines; its square is about 10 to the 40th, which the overflow cases rely on. In SQL a
    // comparison with NULL is NULL and so is its NOT, which would drop all rows, so the translated
    // form has to give a plain false for ~(...) to select all ten.
    const std::string big = "99999999999999999999";
    const int may17 = rt::makeDate(5, 17, 2023);
    const int jan2 = rt::makeDate(1, 2, 2024);
    // Constants with more decimals than the column must not be rounded to its scale.
    // HIS:Valor>12.499 has to find row 0 with its 12.50; rounding the constant to 12.50 would lose
    // it. Likewise -1.50 is less than -1.495, so row 2 passes that case, but it is not at or below
    // -1.505.
    const Case cases[] = {
        // Search terms: numbers, strings and dates, with MATCH.
        {"HIS:GrupoHistorico=3", {2, 3, 4}},
        {"HIS:GrupoHistorico<>3", {0, 1, 5, 6, 7, 8, 9}},
        {"(HIS:GrupoHistorico>=2 AND HIS:GrupoHistorico<=4)", {1, 2, 3, 4, 5}},
        {"~(HIS:GrupoHistorico>=2 AND HIS:GrupoHistorico<=4)", {0, 6, 7, 8, 9}},
        {"MATCH(HIS:GrupoHistorico,'12*',1)", {6, 7}},
        {"MATCH(HIS:GrupoHistorico,'*2',1)", {1, 6}},
        {"MATCH(HIS:Valor,'12.5',1)", {0}},
        {"HIS:Valor>12.499", {0, 3}},
        {"HIS:Valor>=12.501", {3}},
        {"HIS:Valor=12.5", {0}},
        {"HIS:Valor<>12.505", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"HIS:Valor<-1.495", {2}},
        {"HIS:Valor<=-1.505", {}},
        {"MONTH(HIS:Admissao)=MONTH(" + std::to_string(may17) + ")", {0, 2, 3, 6, 9}},
        {"DAY(HIS:Admissao)=DAY(" + std::to_string(jan2) + ")", {1, 4, 7}},
        {"YEAR(HIS:Admissao)=2023", {0, 3, 6, 9}},
        {"(MONTH(HIS:Admissao)=5 AND DAY(HIS:Admissao)=17)", {0, 2, 3, 6, 9}},
        {"(YEAR(HIS:Admissao)=2024 AND MONTH(HIS:Admissao)=1)", {1, 4, 7}},
        {"INT(HIS:Valor/10)=1", {0, 6}, false},
        {"MATCH(HIS:NomeHistorico,'SIL*',17)", {0, 1, 7}},
        {"(MATCH(HIS:NomeHistorico,'SIL*',17) OR MATCH(HIS:NomeHistorico,'SOU*',17))",
         {0, 1, 2, 7}},
        {"MATCH(HIS:NomeHistorico,'silva',16)", {0}},
        {"~MATCH(HIS:NomeHistorico,'silva',16)", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"MATCH(HIS:NomeHistorico,'*ÁVILA',17)", {3, 4}},
        {"MATCH(HIS:NomeHistorico,'*a*',1)", {1, 4, 6}},
        {"MATCH(HIS:NomeHistorico,'*AÇÃO*',17)", {6}},
        {"~MATCH(HIS:NomeHistorico,'*AÇÃO*',17)", {0, 1, 2, 3, 4, 5, 7, 8, 9}},
        {"MATCH(HIS:NomeHistorico,'D''ÁVILA',16)", {3}},
        {"UPPER(HIS:NomeHistorico)>UPPER('SILVA')", {1, 2, 4, 5, 6}},
        {"UPPER(HIS:NomeHistorico)<UPPER('B')", {8, 9}},
        {"(UPPER(HIS:NomeHistorico)>=UPPER('S') AND UPPER(HIS:NomeHistorico)<=UPPER('S~'))",
         {0, 1, 2, 7}},
        {"RIGHT(UPPER(HIS:NomeHistorico),5)=UPPER('ávila')", {3, 4}},
        // Accented letters as their base letters, case kept: Á and Í among A to J.
        {"UNACCENT(UPPER(HIS:NomeHistorico)) >= 'A' AND UNACCENT(UPPER(HIS:NomeHistorico)) <= 'J'",
         {3, 4, 6}},
        {"UNACCENT(HIS:NomeHistorico) = 'avila'", {4}},
        {"UNACCENT(UPPER(HIS:NomeHistorico)) >= UNACCENT(Cliente1) AND "
         "UNACCENT(UPPER(HIS:NomeHistorico)) <= UNACCENT('ZZZZ')",
         {0, 1, 2, 5, 7}},
        {"RIGHT(HIS:NomeHistorico,8)='SILVA'", {}},
        {"RIGHT(HIS:NomeHistorico,5)='SILVA'", {0}},
        {"INSTRING('ILV',UPPER(HIS:NomeHistorico),1)", {0, 1}},
        {"~INSTRING('ILV',UPPER(HIS:NomeHistorico),1)", {2, 3, 4, 5, 6, 7, 8, 9}},
        // Report filters over the selection globals.
        {"HIS:GrupoHistorico >= Numero1 AND HIS:GrupoHistorico <= Numero2", {1, 2, 3, 4, 5, 6, 9}},
        {"HIS:ADMISSAO >= Data1 AND HIS:ADMISSAO <= Data2 AND HIS:Cancelada = ''", {0, 3, 6, 9}},
        {"HIS:Cancelada = ''", {0, 2, 3, 4, 5, 6, 8, 9}},
        {"HIS:Cancelada <> ''", {1, 7}},
        {"HIS:NOMEHISTORICO >= Cliente1 AND HIS:NOMEHISTORICO <= 'T'", {0, 1, 2, 7}},
        {"UPPER(HIS:NomeHistorico) >= NomeFornecedor1 AND UPPER(HIS:NomeHistorico) <= 'Z'",
         {1, 2, 5}},
        {"HIS:GrupoHistorico = Numero1 AND HIS:Valor > 0 AND HIS:NomeHistorico <> 'DESATIVO'", {}},
        {"HIS:GrupoHistorico >= 1 AND HIS:GrupoHistorico <= 999999 AND HIS:Valor > 0",
         {0, 3, 4, 5, 6, 7, 9}},
        {"HIS:Cancelada = GLO:Cadastro", {0, 2, 3, 4, 5, 6, 8, 9}},
        {"UPPER(HIS:NomeHistorico) >= UPPER(Cliente1) AND UPPER(HIS:NomeHistorico) <= "
         "UPPER('ZZZZZZZZZZZZZZZ')",
         {0, 1, 2, 5, 7}},
        // Another file's buffer and a "::" name.
        {"HIS:GrupoHistorico = BRW23::Sort1:Reset:FIL:CODIGOFILIAL AND (HIS:GrupoHistorico = "
         "FIL:CODIGOFILIAL)",
         {2, 3, 4}},
        // A text date compared with a number; date functions on text.
        {"FAB:DATACADASTRO >= 45000 AND FAB:DATACADASTRO <= 45000", {0, 6, 9}},
        {"FAB:DATACADASTRO > 44999.9", {0, 2, 6, 7, 9}},
        {"YEAR(FAB:DATACADASTRO) = YEAR(45000)", {0, 1, 2, 6, 7, 9}},
        {"FAB:DATACADASTRO = 0", {3, 4, 5, 8}},
        // INSTRING alone, numbers as conditions, arithmetic left to C++.
        {"INSTRING('A',HIS:NomeHistorico,1)", {0, 2, 3, 6, 9}},
        {"HIS:GrupoHistorico", {0, 1, 2, 3, 4, 5, 6, 7, 9}},
        {"HIS:GrupoHistorico AND HIS:Valor", {0, 2, 3, 4, 5, 6, 7, 9}},
        {"HIS:GrupoHistorico - 3 = 0", {2, 3, 4}, false},
        {"HIS:GrupoHistorico = 3 AND HIS:Valor * 2 > 1", {3, 4}, false},
        {"HIS:GrupoHistorico = 3 OR SUB(HIS:NomeHistorico,1,1) = 'S'", {0, 1, 2, 3, 4, 7}, false},
        {"HIS:GrupoHistorico = '3'", {2, 3, 4}},
        {"HIS:NomeHistorico = 3", {}},
        {"Numero1 = 2", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Numero1 = 3", {}},
        // A typed value stays a literal.
        {"HIS:NomeHistorico = 'x'' OR ''1''=''1'", {5}},
        {"MATCH(HIS:NomeHistorico,'x'' OR ''1''=''1',16)", {5}},
        {"MATCH(HIS:NomeHistorico,'SIL*',1)", {0, 7}},
        // A value that overflows compares with nothing, and NOT of that is true.
        {"HIS:GrupoHistorico = " + big + " * " + big, {}},
        {"HIS:Valor < -" + big + " * " + big + " OR HIS:Valor >= -" + big + " * " + big, {}},
        {"HIS:NomeHistorico = " + big + " * " + big, {}},
        {"~(HIS:GrupoHistorico = " + big + " * " + big + ")", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"(HIS:GrupoHistorico = " + big + " * " + big + ") = 0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"HIS:Valor * " + big + " * " + big + " <> 0", {}, false},
        // Equalities on one field become one IN list; the others stay as they are.
        {"HIS:GrupoHistorico = 3 OR HIS:GrupoHistorico = 0 OR "
         "HIS:NomeHistorico = 'x'' OR ''1''=''1' OR 0 = HIS:GrupoHistorico",
         {2, 3, 4, 5, 8}},
        {"HIS:Valor = 12.5 OR HIS:Valor = 12.505 OR HIS:Valor = -" + big + " * " + big, {0}},
        {"~(HIS:GrupoHistorico = 3 OR HIS:GrupoHistorico = " + big + " * " + big + ")",
         {0, 1, 5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromStdString(c.filter);
        SCOPED_TRACE(c.filter);
        ColumnResolver resolver;
        NodePtr tree = Parser::parse(text, resolver);
        // Made from the same tree the evaluator walks, so a difference between the results can't
        // come from parsing.
        const SqlFilter filter = SqlTranslator::translate(*tree, columns());
        EXPECT_EQ(throughEvaluator(*tree), c.expected);
        EXPECT_EQ(throughSql(filter), c.expected) << filter.where.toStdString();
        // When allSql is false nothing is asked of the residual, so a filter that comes to
        // translate completely still passes.
        if (c.allSql) {
            EXPECT_TRUE(filter.residual.empty()) << filter.where.toStdString();
        }
        // Typed strings have to reach SQLite as parameters. A WHERE with 'SILVA' written into it
        // fails here, while an empty literal, two quotes in a row, is allowed.
        EXPECT_FALSE(filter.where.contains(u'\'') && !filter.where.contains(u"''"))
            << filter.where.toStdString();
    }
}

// Has no written results: the evaluator's answer is the reference, and the SQL path must match it
// with nothing left as residual. The count at the end guards against filters that agree only
// because they select nothing or everything.
TEST_F(ExpressionSqlTest, ReportFiltersAgree)
{
    // The globals and locals these filters name, with values that split the fixture.
    int32_t n3 = 1, n4 = 99, n5 = 0, n6 = 9, n14 = 3, filialAtual = 3;
    int32_t lab = 1;
    QString cliente2 = "T", produto1 = "A", produto2 = "s", nomeFornecedor2 = "Z";
    QString nomeRep1 = "C", nomeRep2 = "SZ", nomeProduto1 = "A", nomeProduto2 = "Z";
    QString situacao = "C", searchKey = "SILVA", fileName = "SILVA";
    const std::pair<const char *, Binding> names[] = {
        {"Numero3", Binding::of(n3)},
        {"Numero4", Binding::of(n4)},
        {"Numero5", Binding::of(n5)},
        {"Numero6", Binding::of(n6)},
        {"Numero14", Binding::of(n14)},
        {"Cliente2", Binding::of(cliente2)},
        {"Produto1", Binding::of(produto1)},
        {"Produto2", Binding::of(produto2)},
        {"NomeFornecedor2", Binding::of(nomeFornecedor2)},
        {"NomeRepresentante1", Binding::of(nomeRep1)},
        {"NomeRepresentante2", Binding::of(nomeRep2)},
        {"GLO:NomeProduto_1", Binding::of(nomeProduto1)},
        {"GLO:NomeProduto_2", Binding::of(nomeProduto2)},
        {"GLO:FilialAtual", Binding::of(filialAtual)},
        {"LOC:Situacao", Binding::of(situacao)},
        {"LOC:Fornecedor", Binding::of(lab)},
        {"LOC:FileName", Binding::of(fileName)},
        {"BRW2::Sort1:Save:AUD:SearchKey", Binding::of(searchKey)},
    };
    // Declared after the variables, so it is destroyed before them; the names bound below refer to
    // those variables and must not outlive them.
    BindScope procedure;
    for (const auto &[name, binding] : names)
        BoundNames::current().bind(name, binding);
    const char *filters[] = {
        "CLI:CODIGOCLIENTE >= Numero1 AND CLI:CODIGOCLIENTE <= Numero2",
        "HIS:GrupoHistorico >= Numero1 AND HIS:GrupoHistorico <= Numero2",
        "UPPER(REP:NOMEREPRESENT) >= NomeRepresentante1 AND UPPER(REP:NOMEREPRESENT) <= "
        "NomeRepresentante2",
        "REP:NOMEREPRESENT >= Cliente1 AND REP:NOMEREPRESENT <= Cliente2",
        "UPPER(FOR:NOMEFORNE) >= NomeFornecedor1 AND UPPER(FOR:NOMEFORNE) <= NomeFornecedor2",
        "UPPER(FAB:NOMEFABRICANTE) >= NomeFornecedor1 AND UPPER(FAB:NOMEFABRICANTE) <= "
        "NomeFornecedor2",
        "PRO:CODIGOFILIAL >= Numero1 AND PRO:CODIGOFILIAL <= Numero2 AND PRO:CODIGOFORNE >= "
        "Numero3 AND PRO:CODIGOFORNE <= Numero4 AND PRO:CODIGOGRUPO >= Numero5 AND "
        "PRO:CODIGOGRUPO <= Numero6 AND UPPER(PRO:CODIGOPRODUTO) >= UPPER(Produto1) AND "
        "UPPER(PRO:CODIGOPRODUTO) <= UPPER(Produto2)",
        "PRO:CODIGOFILIAL >= Numero1 AND PRO:CODIGOFILIAL <= Numero2 AND PRO:CODIGOFORNE >= "
        "Numero3 AND PRO:CODIGOFORNE <= Numero4 AND UPPER(PRO:NOMEPRODUTO) >= "
        "UPPER(GLO:NomeProduto_1) AND UPPER(PRO:NOMEPRODUTO) <= UPPER(GLO:NomeProduto_2) AND "
        "PRO:SITUACAO <> 'DESATIVO'",
        "PRO:CODIGOFILIAL = Numero14 AND PRO:ESTOQUEATUAL > 0 AND PRO:SITUACAO <> 'DESATIVO'",
        "VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND VEN:DATAMOVIMENTO >= "
        "Data1 AND VEN:DATAMOVIMENTO <= Data2 AND VEN:Cancelada = '' AND MOVV:Cancelada = ''",
        "VEN:CODIGOFILIAL = Numero1 AND VEN:CODIGOVENDED >= 1 AND VEN:CODIGOVENDED <= 999999 AND "
        "VEN:DATAMOVIMENTO >= Data1 AND VEN:DATAMOVIMENTO <= Data2 AND VEN:Cancelada = ''",
        "COM:CODIGOFILIAL >= Numero1 AND COM:CODIGOFILIAL <= Numero2 AND COM:DATAMOVIMENTO >= "
        "Data1 AND COM:DATAMOVIMENTO <= Data2 AND COM:Cancelada = '' AND COM:FORNECE >= Numero3 "
        "AND COM:FORNECE <= Numero4",
        "COM:CODIGOFILIAL >= Numero1 AND COM:CODIGOFILIAL <= Numero2 AND COM:DATAEMISSAO >= "
        "Data1 AND COM:DATAEMISSAO <= Data2 AND MOVE:CODIGOPRODUTO >= Produto1 AND "
        "MOVE:CODIGOPRODUTO <= Produto2  AND COM:Cancelada = '' AND MOVE:Cancelada = ''",
        "POSE:CODIGOFILIAL = Numero1 AND POSE:CODIGOPRODUTO >= '' AND POSE:CODIGOPRODUTO <= "
        "'ZZZZZZZZZZZZZZZ' AND POSE:ULTIMAATUALIZACAO >= Data1 AND POSE:ULTIMAATUALIZACAO <= "
        "Data2",
        "ACE:CODIGOFILIAL >= Numero1 AND ACE:CODIGOFILIAL <= Numero2 AND ACE:DATAMOVIMENTO >= "
        "Data1 AND ACE:DATAMOVIMENTO <= Data2",
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao AND PRO:CA > 0)",
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND PRO:CODIGOFORNE = LOC:Fornecedor",
        "AUD:SearchKey = BRW2::Sort1:Save:AUD:SearchKey AND AUD:FileName = LOC:FileName",
        "DYN:LabelType=1",
        "XML:ENVIADO = 1",
        "PRO:SITUACAO <> 'DESATIVO'",
        "VEN:Cancelada = ''",
    };
    int discriminating = 0;
    for (const char *text : filters) {
        SCOPED_TRACE(text);
        ColumnResolver resolver;
        NodePtr tree = Parser::parse(QString::fromUtf8(text), resolver);
        const SqlFilter filter = SqlTranslator::translate(*tree, columns());
        const auto expected = throughEvaluator(*tree);
        EXPECT_EQ(throughSql(filter), expected) << filter.where.toStdString();
        EXPECT_TRUE(filter.residual.empty());
        // Counts a filter only if it splits the rows. PRO:CODIGOFILIAL = Numero14 with
        // ESTOQUEATUAL > 0 does: rows 2, 3 and 4 have 3 in the first column, and row 2 drops out
        // for its -1.50. PRO:SITUACAO <> 'DESATIVO' alone does not, as a one-character column
        // can't equal that word.
        if (!expected.empty() && expected.size() < fixtureRows().size())
            ++discriminating;
    }
    // There are 22 filters, so at most seven may select no row or all of them. Changing the
    // fixture rows or the values above can push the count below the limit.
    EXPECT_GE(discriminating, 15);
}

// Translates once and runs twice. With 2 to 12 the filter selects seven rows; after the change to
// 100 to 200 only row 7, with 120, remains. Values fixed at translation would give the first set
// again.
TEST_F(ExpressionSqlTest, GlobalsAreReadAtEachBind)
{
    ColumnResolver resolver;
    NodePtr tree =
        Parser::parse("HIS:GrupoHistorico >= Numero1 AND HIS:GrupoHistorico <= Numero2", resolver);
    const SqlFilter filter = SqlTranslator::translate(*tree, columns());
    EXPECT_EQ(throughSql(filter), (std::set<int>{1, 2, 3, 4, 5, 6, 9}));
    numero1 = 100;
    numero2 = 200;
    EXPECT_EQ(throughSql(filter), (std::set<int>{7}));
}

TEST_F(ExpressionSqlTest, TypedTextNeverBecomesSql)
{
    ColumnResolver resolver;
    // The parser turns each doubled quote into one, so the pattern is x' OR '1'='1* and matches
    // row 5, whose name is that text without the asterisk. The second condition holds for all
    // rows. The result has to be row 5 alone, which also shows that the text was compared as data
    // and the table is still there.
    const QString hostile = QStringLiteral("MATCH(HIS:NomeHistorico,'x'' OR ''1''=''1*',17) AND "
                                           "HIS:NomeHistorico <> ''');DROP TABLE his;--'");
    NodePtr tree = Parser::parse(hostile, resolver);
    const SqlFilter filter = SqlTranslator::translate(*tree, columns());
    EXPECT_FALSE(filter.where.contains("DROP"));
    EXPECT_FALSE(filter.where.contains("'1'"));
    EXPECT_EQ(throughSql(filter), (std::set<int>{5}));
}

} // namespace
