/*
 * Tests the order, filters, paging, positioning and joins of a view over small tables in an
 * in-memory SQLite database. The fixture creates ten products and binds two global names that
 * filters can use. A test sets up a view, opens it and moves through it, and the view loads each
 * record into the table's buffer, from which the tests read what was delivered. A second fixture
 * adds exits and their items to test joined files. Settings are made before open(), and opening
 * again starts a new reading with the current values of bound names.
 */
#include "ViewTestTable.h"

#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"
#include "platform/rt/Text.h"

#include <gtest/gtest.h>

using namespace files;
using files::expr::Value;

namespace {

Value num(long long n)
{
    return Value::number(n);
}
// Decodes UTF-8, so that accented names such as "Ábaco" reach the table intact.
Value str(const char *s)
{
    return Value::string(QString::fromUtf8(s));
}

// Field numbers of the product table. They index the field list given in SetUp(), which must stay
// in the same order: the keys and pro->value() both go by them.
enum ProField
{
    CODIGOFILIAL,
    CODIGOPRODUTO,
    NOMEPRODUTO,
    PRECO,
    SITUACAO,
    CODIGOGRUPO
};

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<rt::ContextScope>(m_context);
        // Each test gets a new, empty database, so changes made by one do not reach another.
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // Filters and orders run as SQL on this connection, so the functions are registered before
        // any view opens.
        ASSERT_EQ(expr::SqlFunctions::registerAll(m_db), SQLITE_OK);
        using K = expr::Value::Kind;
        // The tests choose a key by its place in this list: setOrder(0) is by code, 1 by name and
        // 2 by group. CHAVE_GRUPO alone has its last flag set, and reading in its order passes
        // over products whose group is 0.
        pro = std::make_unique<ViewTestTable>(
            m_db, "PRODUTO", "PRO",
            std::vector<ViewField>{{"CODIGOFILIAL", "CODIGOFILIAL", K::Number, 0, 0},
                                   {"CODIGOPRODUTO", "CODIGOPRODUTO", K::String, 0, 15},
                                   {"NOMEPRODUTO", "NOMEPRODUTO", K::String, 0, 50},
                                   {"PRECO", "PRECO", K::Number, 2, 0},
                                   {"SITUACAO", "SITUACAO", K::String, 0, 10},
                                   {"CODIGOGRUPO", "CODIGOGRUPO", K::Number, 0, 0}},
            std::vector<ViewKey>{
                {"CHAVE_01", {{CODIGOFILIAL, false}, {CODIGOPRODUTO, false}}, true, false},
                {"CHAVE_02", {{CODIGOFILIAL, false}, {NOMEPRODUTO, false}}, false, false},
                {"CHAVE_GRUPO", {{CODIGOGRUPO, false}}, false, true}});
        // code, name, price in cents, situation, group
        struct P
        {
            int filial;
            const char *code;
            const char *name;
            long long cents;
            const char *situacao;
            int grupo;
        };
        // A05 comes last here but fifth in key order, so insertion order cannot pass for key
        // order. The name of B04 contains quotes and OR, to show that such text stays data.
        const P products[] = {
            {1, "A01", "parafuso", 150, "", 2},        {1, "A02", "Porca", 90, "DESATIVO", 0},
            {1, "A03", "arruela", 30, "", 1},          {1, "A04", "Ábaco", 5000, "", 0},
            {2, "B01", "Martelo", 2500, "", 3},        {2, "B02", "alicate", 1800, "DESATIVO", 3},
            {2, "B03", "Chave de fenda", 1200, "", 1}, {2, "B04", "x' OR '1'='1", 100, "", 0},
            {3, "C01", "Serrote", 4000, "", 2},        {1, "A05", "broca", 700, "", 0},
        };
        // Positions are kept in insertion order: positions[4] is B01, positions[8] is C01 and
        // positions[9] is A05. A price of 150 units with 2 decimals is 1.50.
        for (const P &p : products)
            positions.push_back(pro->add({num(p.filial), str(p.code), str(p.name),
                                          Value::number(rt::Decimal::fromUnits(p.cents, 2)),
                                          str(p.situacao), num(p.grupo)}));
        // The names are tied to the members themselves, not to their present values: a test that
        // changes numero2 sees the new value at the next open().
        expr::GlobalNames::bind("Numero1", expr::Binding::of(numero1));
        expr::GlobalNames::bind("Numero2", expr::Binding::of(numero2));
    }
    void TearDown() override
    {
        // The bindings refer to members of this fixture and must not outlive it.
        expr::GlobalNames::unbind("Numero1");
        expr::GlobalNames::unbind("Numero2");
        // The table works on m_db, so it goes before the connection is closed.
        pro.reset();
        sqlite3_close(m_db);
    }

    // Reads the table's buffer, not the view, so it gives the code of whichever record was loaded
    // last.
    QString code() const { return rt::clip(pro->value(CODIGOPRODUTO).toText()); }

    // Reads from wherever the view stands to the end in the given direction. next() and previous()
    // return false on an error as well as at the end, so the error code is checked to keep a
    // failed read from passing as a short list.
    QStringList readAll(View &view, bool forward = true)
    {
        QStringList out;
        while (forward ? view.next() : view.previous())
            out << code();
        EXPECT_EQ(view.errorCode(), View::endOfFile) << view.errorText().toStdString();
        return out;
    }

    rt::Context m_context;
    // Declared after m_context, and so destroyed before it.
    std::unique_ptr<rt::ContextScope> m_scope;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<ViewTestTable> pro;
    std::vector<qint64> positions;
    int32_t numero1 = 1;
    int32_t numero2 = 2;
};

TEST_F(ViewTest, KeyOrderBothWaysAndAcrossBatches)
{
    View view(*pro);
    view.setOrder(0);
    // Smaller than the ten records, so that the reading has to cross from one batch to the next.
    view.setBatchSize(3);
    ASSERT_TRUE(view.open());
    const QStringList all{"A01", "A02", "A03", "A04", "A05", "B01", "B02", "B03", "B04", "C01"};
    EXPECT_EQ(readAll(view), all);
    view.close();
    // A newly opened view has no current record: next() then starts at the first record and
    // previous() at the last.
    ASSERT_TRUE(view.open());
    QStringList reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(readAll(view, false), reversed);
}

TEST_F(ViewTest, OrderStringsWithUpperAndDescending)
{
    View view(*pro);
    // UPPER puts "arruela" and "broca" before "Porca". The plain name key compares capitals first
    // and would begin with "Porca". "Ábaco" still sorts after the unaccented names.
    ASSERT_TRUE(view.setOrder("+PRO:CODIGOFILIAL,+UPPER(PRO:NOMEPRODUTO)"));
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view),
              QStringList({"A03", "A05", "A01", "A02", "A04", "B02", "B03", "B01", "B04", "C01"}));
    // A field without a sign is ascending: branches run 3, 2, 1, and within branch 2 the prices
    // run 1.00, 12.00, 18.00, 25.00.
    ASSERT_TRUE(view.setOrder("-PRO:CODIGOFILIAL,PRO:PRECO"));
    view.setBatchSize(2);
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view),
              QStringList({"C01", "B04", "B03", "B02", "B01", "A03", "A02", "A01", "A05", "A04"}));
    // An order with an unknown field leaves the view unusable: it neither opens nor goes on in the
    // former order.
    EXPECT_FALSE(view.setOrder("+PRO:NADA"));
    EXPECT_FALSE(view.open());
    EXPECT_FALSE(view.next());
}

TEST_F(ViewTest, NextAndPreviousTurnAroundTheCurrentRecord)
{
    View view(*pro);
    view.setOrder(0);
    view.setBatchSize(2);
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.next());
    ASSERT_TRUE(view.next());
    ASSERT_TRUE(view.next());
    EXPECT_EQ(code(), "A03");
    // Turning round is relative to the record delivered last, not to rows already fetched: after
    // A03 comes A02, and next() then gives A03 again.
    ASSERT_TRUE(view.previous());
    EXPECT_EQ(code(), "A02");
    ASSERT_TRUE(view.next());
    EXPECT_EQ(code(), "A03");
}

TEST_F(ViewTest, FilterStartAndGlobalsReadAtEachRead)
{
    View view(*pro);
    view.setOrder(1);
    // The start may give fewer values than the key has components. Here it gives the branch alone,
    // so reading begins at the first name of branch 2 although the filter also admits branch 1.
    view.setStart({num(2)});
    view.setFilter("PRO:CODIGOFILIAL >= Numero1 AND PRO:CODIGOFILIAL <= Numero2 AND "
                   "PRO:SITUACAO <> 'DESATIVO'");
    ASSERT_TRUE(view.open());
    // The global's value goes to SQLite as a parameter and is not written into the text of the
    // condition.
    EXPECT_TRUE(view.sqlCondition().contains("?1"));
    EXPECT_EQ(readAll(view), QStringList({"B03", "B01", "B04"}));
    // The filter is not set again. Opening reads Numero2 anew, which lets in C01 from branch 3.
    numero2 = 3;
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view), QStringList({"B03", "B01", "B04", "C01"}));
}

TEST_F(ViewTest, KeyHeldByTheFilterPagesBothWays)
{
    View view(*pro);
    view.setOrder(1);
    view.setBatchSize(2);
    // The filter fixes the first component of the key, so the name alone decides the order within
    // the branch. Capitals come first: "Porca", "arruela", "broca", "parafuso", "Ábaco".
    view.setFilter("PRO:CODIGOFILIAL = Numero1");
    ASSERT_TRUE(view.open());
    const QStringList names{"A02", "A03", "A05", "A01", "A04"};
    EXPECT_EQ(readAll(view), names);
    ASSERT_TRUE(view.open());
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(readAll(view, false), reversed);
    // The first next() after a reset gives A03 itself, so the second reaches A05.
    ASSERT_TRUE(view.reset(positions[2])); // A03
    ASSERT_TRUE(view.next());
    ASSERT_TRUE(view.next());
    EXPECT_EQ(code(), "A05");
    ASSERT_TRUE(view.previous());
    EXPECT_EQ(code(), "A03");
    ASSERT_TRUE(view.previous());
    EXPECT_EQ(code(), "A02");
    EXPECT_FALSE(view.previous());
}

TEST_F(ViewTest, PagesStayFullWhenThePredicateDropsRows)
{
    View view(*pro);
    view.setOrder(0);
    view.setBatchSize(2);
    // Prices of at least 10.00 leave A04, B01, B02, B03 and C01. Dropped rows do not count towards
    // a page, so the three pages hold 3, 2 and 0 records, and a page shorter than asked for means
    // the end was reached.
    view.setPredicate([this] { return pro->value(PRECO).toNumber() >= rt::Decimal(10); });
    ASSERT_TRUE(view.open());
    QStringList page;
    // The record is already in the buffer when the callback runs, which is why code() can be used
    // inside it.
    EXPECT_EQ(view.readPage(3, true, [&](qint64) { page << code(); }), 3);
    EXPECT_EQ(page, QStringList({"A04", "B01", "B02"}));
    page.clear();
    EXPECT_EQ(view.readPage(3, true, [&](qint64) { page << code(); }), 2);
    EXPECT_EQ(page, QStringList({"B03", "C01"}));
    page.clear();
    EXPECT_EQ(view.readPage(3, true, [&](qint64) { page << code(); }), 0);
}

// A list of positions restricts the view, read at each open, with the filter and in
// the view's order; no list reads every record.
TEST_F(ViewTest, PositionsListedAtOpenRestrictTheRecords)
{
    View view(*pro);
    view.setOrder(0);
    view.setBatchSize(2);
    // Given as C01, A01, B02, A05, to show that the view's order wins over the list's.
    std::optional<std::vector<qint64>> listed =
        std::vector<qint64>{positions[8], positions[0], positions[5], positions[9]};
    view.setPositions([&listed] { return listed; });
    view.setFilter("PRO:CODIGOFILIAL <= 2");
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view), QStringList({"A01", "A05", "B02"})); // C01 fails the filter
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view, false), QStringList({"B02", "A05", "A01"}));
    // An empty list and no list are opposites: the first admits no record, the second, set below
    // by reset(), lifts the restriction. The filter still applies then, so nine of the ten
    // products are read, all but C01.
    listed = std::vector<qint64>{};
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view), QStringList());
    listed.reset();
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view).size(), 9);
}

TEST_F(ViewTest, FilterLeftToCppStillFillsPages)
{
    View view(*pro);
    view.setOrder(0);
    view.setBatchSize(2);
    // The condition on a computed value is checked after the rows are fetched. In branch 1 the
    // doubled prices are 3.00, 1.80, 0.60, 100.00 and 14.00, so the first three codes fail and the
    // page must read on to fill its two places.
    view.setFilter("PRO:PRECO * 2 > 10 AND PRO:CODIGOFILIAL = 1");
    ASSERT_TRUE(view.open());
    QStringList page;
    EXPECT_EQ(view.readPage(2, true, [&](qint64) { page << code(); }), 2);
    EXPECT_EQ(page, QStringList({"A04", "A05"}));
}

TEST_F(ViewTest, ResetStartsAtTheRecordEitherWay)
{
    View view(*pro);
    view.setOrder(0);
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.reset(positions[4])); // B01
    ASSERT_TRUE(view.next());
    EXPECT_EQ(code(), "B01");
    ASSERT_TRUE(view.next());
    EXPECT_EQ(code(), "B02");
    // The reset is repeated because the reads above moved the view. In this direction too, B01
    // itself comes first, then the record before it.
    ASSERT_TRUE(view.reset(positions[4]));
    ASSERT_TRUE(view.previous());
    EXPECT_EQ(code(), "B01");
    ASSERT_TRUE(view.previous());
    EXPECT_EQ(code(), "A05");
}

TEST_F(ViewTest, RegetReadsUnderWatch)
{
    View view(*pro);
    view.setOrder(0);
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.next());
    ASSERT_TRUE(view.next());
    const qint64 position = view.position();
    ASSERT_TRUE(view.next());
    // Goes back to A02 while the view stands on A03. The buffer must hold the record asked for,
    // and the table must have been told to watch that same position.
    ASSERT_TRUE(view.reget(position));
    EXPECT_EQ(pro->watchedPosition, position);
    EXPECT_EQ(code(), "A02");
}

TEST_F(ViewTest, OptKeyOrderSkipsBlankRecords)
{
    View view(*pro);
    view.setOrder(2);
    // Groups are 0 in A02, A04, A05 and B04, which leaves six of the ten products.
    ASSERT_TRUE(view.open());
    const QStringList read = readAll(view);
    EXPECT_EQ(read.size(), 6);
    EXPECT_FALSE(read.contains("A02"));
    EXPECT_FALSE(read.contains("A04"));
}

// Joins count copies of the pattern with %1 replaced by 0 to count - 1: "Z%1" with 98 gives Z0 to
// Z97.
QString repeated(const QString &pattern, int count, const QString &separator)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << pattern.arg(i);
    return parts.join(separator);
}

TEST_F(ViewTest, BadFiltersReadNothingAndReportTheError)
{
    // The very deep parentheses and calls are balanced, 5001 closing ones for UPPER and its 5000
    // CLIPs, so depth is the one reason to refuse them.
    const QStringList bad = {
        "PRO:CODIGOFILIAL = ", "PRO:CODIGOFILIAL = 1 AND (PRO:PRECO > 1", "PRO:NADA = 1",
        "FOO(PRO:PRECO)", "PRO:NOMEPRODUTO = 'a<b'", "MATCH(PRO:NOMEPRODUTO,'x*",
        // deeper than the parser may go: refused, not a crash
        QString(10000, u'(') + "PRO:CODIGOFILIAL = 1" + QString(10000, u')'),
        QString("NOT ").repeated(30000) + "PRO:CODIGOFILIAL = 1",
        "PRO:CODIGOFILIAL = " + QString("-").repeated(30000) + "1",
        "UPPER(" + QString("CLIP(").repeated(5000) + "PRO:NOMEPRODUTO" + QString(5001, u')') +
            " = 'X'",
        // a number no Decimal holds is not read as 0
        "PRO:CODIGOFILIAL = 1" + QString(42, u'0'), "PRO:PRECO > 0." + QString(39, u'1')};
    for (const QString &text : bad) {
        View view(*pro);
        view.setOrder(0);
        view.setFilter(text);
        // Set to zero just before opening, so that the check below shows that neither open() nor
        // next() loaded a record.
        pro->loads = 0;
        EXPECT_FALSE(view.open()) << text.left(60).toStdString();
        EXPECT_EQ(view.errorCode(), expr::FilterError::code);
        // Reading after a failed open keeps the filter's error. An end of file here would look
        // like a valid filter with no matches.
        EXPECT_FALSE(view.next());
        EXPECT_EQ(view.errorCode(), expr::FilterError::code);
        EXPECT_EQ(pro->loads, 0);
    }
}

TEST_F(ViewTest, LongAndDeepFiltersReadTheRightRows)
{
    const QString deepAlternation = [] {
        // 100 levels of "(... AND (... OR (...": 200 nested parentheses
        QString text = "PRO:CODIGOFILIAL = 3";
        // Each turn adds two levels of parentheses. Prices are all above 0 and no branch is 9, so
        // every level comes down to the innermost condition, branch 3, which is C01.
        for (int i = 0; i < 100; ++i)
            text = QStringLiteral("(PRO:PRECO > 0 AND (PRO:CODIGOFILIAL = 9 OR %1))").arg(text);
        return text;
    }();
    const QString huge = "99999999999999999999999999999999999999";
    struct Case
    {
        const char *name;
        QString filter;
        QStringList expected;
        bool throughSql;
    };
    // The 2,000 terms test 0.5, 1.5, 2.5 and so on, which match the price 1.50 of A01 alone. An
    // overflowing product has no value, so = and <> are both false on it, while NOT of such a
    // comparison is true.
    const Case cases[] = {
        {"100 OR terms",
         repeated("PRO:CODIGOPRODUTO = 'Z%1'", 98, " OR ") +
             " OR PRO:CODIGOPRODUTO = 'A03' OR PRO:CODIGOPRODUTO = 'B02'",
         {"A03", "B02"},
         true},
        {"2,000 OR terms", repeated("PRO:PRECO = %1.5", 2000, " OR "), {"A01"}, true},
        {"5,000 AND terms",
         repeated("PRO:CODIGOPRODUTO <> 'Z%1'", 4999, " AND ") + " AND PRO:CODIGOFILIAL = 2",
         {"B01", "B02", "B03", "B04"},
         true},
        {"200 parentheses around one term",
         QString(200, u'(') + "PRO:CODIGOFILIAL = 3" + QString(200, u')'),
         {"C01"},
         true},
        {"200 nested parentheses of AND and OR", deepAlternation, {"C01"}, true},
        {"double NOT cancels", "NOT NOT (PRO:CODIGOFILIAL = 3)", {"C01"}, true},
        {"overflowing product is neither equal nor unequal",
         "PRO:PRECO * " + huge + " * 10 = 0 OR PRO:PRECO * " + huge + " * 10 <> 0",
         {},
         false},
        {"overflowing constant matches nothing",
         "PRO:CODIGOFILIAL = " + huge + " * " + huge + " OR PRO:CODIGOFILIAL < -" + huge + " * " +
             huge,
         {},
         true},
        {"NOT of an overflowing comparison is true",
         "NOT (PRO:CODIGOFILIAL = " + huge + " * 10) AND PRO:CODIGOFILIAL = 3",
         {"C01"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        View view(*pro);
        view.setOrder(0);
        view.setFilter(c.filter);
        ASSERT_TRUE(view.open()) << view.errorText().toStdString();
        // Tells apart filters that give SQLite a condition from those checked wholly on the
        // fetched records. Among these cases, the one that multiplies a field is of the second
        // kind.
        EXPECT_EQ(!view.sqlCondition().isEmpty(), c.throughSql);
        EXPECT_EQ(readAll(view), c.expected);
    }
    // A long list of one field's values is one IN list for SQLite.
    View view(*pro);
    view.setOrder(0);
    // Takes the case of 2,000 OR terms by its index, so that case has to stay second in the list.
    view.setFilter(cases[1].filter);
    ASSERT_TRUE(view.open());
    EXPECT_EQ(view.sqlCondition().count(QStringLiteral(" IN (")), 1);
}

TEST_F(ViewTest, TypedValueIsOnlyALiteral)
{
    View view(*pro);
    view.setOrder(0);
    // Two quotes inside a literal stand for one, so the text searched for is x' OR '1'='1, the
    // name of B04. In the second filter the quotes end the literal, and OR is an operator that
    // lets all ten records through.
    view.setFilter("MATCH(PRO:NOMEPRODUTO,'x'' OR ''1''=''1',16)");
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view), QStringList({"B04"}));
    view.setFilter("PRO:NOMEPRODUTO = 'x' OR '1'='1'");
    ASSERT_TRUE(view.open()); // a valid filter: '1'='1' is simply true
    EXPECT_EQ(readAll(view).size(), 10);
}

TEST_F(ViewTest, OtherFilesBuffersAndOwnedNames)
{
    using K = expr::Value::Kind;
    ViewTestTable fil(m_db, "FILIAIS", "FIL",
                      {{"CODIGOFILIAL", "CODIGOFILIAL", K::Number, 0, 0},
                       {"NOMEFILIAL", "NOMEFILIAL", K::String, 0, 20}});
    fil.add({num(2), str("Centro")});
    expr::BindScope procedure;
    expr::BoundNames::current().bindRecord(fil.boundRecord());
    int32_t reset = 2;
    // The bound name has colons and ends like the field FIL:CODIGOFILIAL, which the same filter
    // also uses. It has to be recognised whole for the two to keep separate values.
    expr::BoundNames::current().bind("BRW23::Sort1:Reset:FIL:CODIGOFILIAL",
                                     expr::Binding::of(reset));
    fil.setValue(0, num(2));
    View view(*pro);
    view.setOrder(1);
    view.setFilter("PRO:CODIGOFILIAL = BRW23::Sort1:Reset:FIL:CODIGOFILIAL AND "
                   "(PRO:CODIGOFILIAL = FIL:CODIGOFILIAL)");
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view), QStringList({"B03", "B01", "B02", "B04"}));
    // Changes the buffer and not the stored row, which still holds 2. The filter compares with the
    // buffer, so the branch would have to be 2 and 3 at once and no record passes.
    fil.setValue(0, num(3));
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readAll(view), QStringList());
}

// Exits and their items: each exit delivered once when some item pairing passes.
class JoinedViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        // Comes first because it opens the connection on which the tables below are created.
        ViewTest::SetUp();
        using K = expr::Value::Kind;
        ven = std::make_unique<ViewTestTable>(
            m_db, "VENDAS", "VEN",
            std::vector<ViewField>{{"CODIGOFILIAL", "CODIGOFILIAL", K::Number, 0, 0},
                                   {"NUMERONOTAF", "NUMERONOTAF", K::Number, 0, 0},
                                   {"CANCELADA", "CANCELADA", K::String, 0, 1}},
            std::vector<ViewKey>{{"CHAVE_01", {{0, false}, {1, false}}, false, false}});
        movv = std::make_unique<ViewTestTable>(
            m_db, "MOVVENDA", "MOVV",
            std::vector<ViewField>{{"CODIGOFILIAL", "CODIGOFILIAL", K::Number, 0, 0},
                                   {"NUMERONOTAF", "NUMERONOTAF", K::Number, 0, 0},
                                   {"CODIGOPRODUTO", "CODIGOPRODUTO", K::String, 0, 15},
                                   {"CANCELADA", "CANCELADA", K::String, 0, 1}},
            std::vector<ViewKey>{{"CHAVE_01", {{0, false}, {1, false}}, false, false}});
        // Exits 10 to 14 cover one case each: several items, none, only a cancelled one, a
        // cancelled exit, and a mix of cancelled and valid items.
        ven->add({num(1), num(10), str("")}); // two items
        movv->add({num(1), num(10), str("A01"), str("")});
        movv->add({num(1), num(10), str("A02"), str("")});
        ven->add({num(1), num(11), str("")}); // no items
        ven->add({num(1), num(12), str("")}); // only a cancelled item
        movv->add({num(1), num(12), str("A03"), str("C")});
        ven->add({num(1), num(13), str("C")}); // cancelled exit
        movv->add({num(1), num(13), str("A01"), str("")});
        ven->add({num(2), num(14), str("")}); // a cancelled and a valid item
        movv->add({num(2), num(14), str("B01"), str("C")});
        movv->add({num(2), num(14), str("B02"), str("")});
    }
    void TearDown() override
    {
        // Both tables use the connection that the base method closes, so they are released before
        // it is called.
        movv.reset();
        ven.reset();
        ViewTest::TearDown();
    }

    std::vector<int> readNotas(View &view)
    {
        std::vector<int> out;
        while (view.next())
            out.push_back(int(ven->value(1).toNumber().toInt64()));
        EXPECT_EQ(view.errorCode(), View::endOfFile) << view.errorText().toStdString();
        return out;
    }

    std::unique_ptr<ViewTestTable> ven;
    std::unique_ptr<ViewTestTable> movv;
};

TEST_F(JoinedViewTest, EachExitOnceWhenSomeItemPasses)
{
    View view(*ven);
    // The pairs match fields by number: branch with branch and note with note. Both are needed to
    // tie an item to its exit.
    view.join(*movv, {{0, 0}, {1, 1}});
    view.setOrder(0);
    view.setFilter("VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND "
                   "VEN:Cancelada = '' AND MOVV:Cancelada = ''");
    ASSERT_TRUE(view.open());
    // An EXISTS condition asks whether some item passes without producing a row per item, so exit
    // 10 with its two items comes once. Exit 11 has none and is tested with a blank item, which
    // satisfies Cancelada = ''.
    EXPECT_TRUE(view.sqlCondition().contains("EXISTS")) << view.sqlCondition().toStdString();
    EXPECT_EQ(readNotas(view), (std::vector<int>{10, 11, 14}));
    // With batches starting at one record, an exit repeated or lost between two fetches would
    // show.
    view.setBatchSize(1);
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readNotas(view), (std::vector<int>{10, 11, 14}));
}

TEST_F(JoinedViewTest, ChildBufferHoldsThePassingItemOrBlank)
{
    View view(*ven);
    view.join(*movv, {{0, 0}, {1, 1}});
    view.setOrder(0);
    view.setFilter("MOVV:Cancelada = ''");
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.next());
    EXPECT_EQ(rt::clip(movv->value(2).toText()), "A01");
    // Exit 11 must clear the item buffer, shown by position 0. Otherwise A01 from exit 10 would
    // seem to belong to it.
    ASSERT_TRUE(view.next());
    EXPECT_EQ(ven->value(1).toNumber(), 11);
    EXPECT_EQ(movv->bufferPosition(), 0);
    ASSERT_TRUE(view.next());
    EXPECT_EQ(ven->value(1).toNumber(), 13);
    // The item loaded is the one that passes the filter, not the first of the exit: B01 is
    // cancelled, so B02 is in the buffer.
    ASSERT_TRUE(view.next());
    EXPECT_EQ(rt::clip(movv->value(2).toText()), "B02");
    EXPECT_FALSE(view.next());
}

TEST_F(JoinedViewTest, InnerJoinLeavesOutExitsWithoutItems)
{
    View view(*ven);
    // The last argument makes an item compulsory, which drops exit 11. Exits 12 and 13 stay
    // because this filter does not look at cancellation.
    view.join(*movv, {{0, 0}, {1, 1}}, true);
    view.setOrder(0);
    view.setFilter("VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2");
    ASSERT_TRUE(view.open());
    EXPECT_EQ(readNotas(view), (std::vector<int>{10, 12, 13, 14}));
}

TEST_F(JoinedViewTest, DeletingWhileReadingDeletesEachExitOnce)
{
    View view(*ven);
    view.join(*movv, {{0, 0}, {1, 1}});
    view.setOrder(0);
    // With a batch smaller than the five exits, reading has to continue after an exit that has
    // already been deleted.
    view.setBatchSize(2);
    view.setFilter("VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2");
    ASSERT_TRUE(view.open());
    int deleted = 0;
    while (view.next()) {
        // Taken from the buffer before anything is deleted. The note number alone is enough to
        // pick the rows, as no two exits share one.
        const qint64 nota = ven->value(1).toNumber().toInt64();
        ViewTestTable::exec(
            m_db, QStringLiteral("DELETE FROM MOVVENDA WHERE NUMERONOTAF = %1").arg(nota));
        ViewTestTable::exec(m_db,
                            QStringLiteral("DELETE FROM VENDAS WHERE NUMERONOTAF = %1").arg(nota));
        ++deleted;
    }
    // Five means that no exit was skipped or delivered again after its deletion, including exit
    // 11, which has no items.
    EXPECT_EQ(deleted, 5);
}

} // namespace
