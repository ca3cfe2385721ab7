/*
 * Checks the filter text, sort order and stored criteria that QBEClass produces, without opening a
 * data file or view. A test registers fields with addField, makes one current with findField, then
 * calls addCriterion, which works on that current field. buildFilter turns the collected criteria
 * into a BuiltFilter: the text as displayed (shown), the text meant for the view (effective), the
 * order and an error. The table-driven tests build a fresh QBEClass per row, while the ConsumerQbe
 * tests share four registered fields and call clearAllCriteria between steps.
 */
#include "../audit/QtPrinters.h"
#include "platform/rt/DayDate.h"
#include "qbe/QBEClass.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qbe;

namespace {

// One criterion and the term it must build. An empty term means that the type does not apply to
// the kind, so the filter must stay empty without an error.
struct FilterTermCase
{
    int kind;
    // Chooses between MATCH() terms and plain comparisons. Several types, such as Equals on a
    // string, have a row for each setting.
    bool useMatch;
    int type;
    QString value;
    QString limit;
    QString term; // with n for the field reference
};

// Kinds without a case of their own, Number2Kind among them, fall through to the string picture.
QString pictureOf(int kind)
{
    switch (kind) {
    case NumberKind:
        return QStringLiteral("@n-9.2");
    case PictureKind:
        return QStringLiteral("@p#####-###pB");
    case DateKind:
        return QStringLiteral("@d06");
    case CheckKind:
        return QStringLiteral("S|N");
    }
    return QStringLiteral("@s40");
}

std::vector<FilterTermCase> filterTermCases()
{
    // makeDate takes month, day, year, which is why the rows below expect MONTH 5, DAY 17 and YEAR
    // 2023 from this one number.
    const QString admissao = QString::number(rt::makeDate(5, 17, 2023));
    // A quote, < or { in a value is doubled inside the literal, so A<B{C becomes 'A<<B{{C', while
    // a star passes through unchanged. Without match, begins-with on a string becomes a range
    // closed by a tilde ('Sil' to 'Sil~'), and ends-with compares as many characters as the value
    // has, 2 for ra. For a picture field, begins-with drops trailing zeros: 1200 gives '12*', or
    // INT(n/100)=12 without match, while a lone 0 stays 0.
    return {
        // Strings (kinds 1, 5 and 7 build the same terms).
        {StringKind, true, Equals, "Silva", "", "MATCH(n,'Silva',16)"},
        {StringKind, true, NotEquals, "Silva", "", "~MATCH(n,'Silva',16)"},
        {TextKind, true, MoreThan, "m", "", "UPPER(n)>UPPER('m')"},
        {OptionKind, true, LessThan, "m", "", "UPPER(n)<UPPER('m')"},
        {StringKind, true, MoreOrEqual, "m", "", "UPPER(n)>=UPPER('m')"},
        {StringKind, true, LessOrEqual, "m", "", "UPPER(n)<=UPPER('m')"},
        {StringKind, true, InsideRange, "b", "d",
         "(UPPER(n)>=UPPER('b') AND UPPER(n)<=UPPER('d'))"},
        {StringKind, true, OutsideRange, "b", "d",
         "~(UPPER(n)>=UPPER('b') AND UPPER(n)<=UPPER('d'))"},
        {StringKind, true, BeginsWith, "D'ÁVILA", "", "MATCH(n,'D''ÁVILA*',17)"},
        {StringKind, true, EndsWith, "ra", "", "MATCH(n,'*ra',17)"},
        {TextKind, true, Contains, "a*b", "", "MATCH(n,'*a*b*',17)"},
        {StringKind, true, NotContains, "x", "", "~MATCH(n,'*x*',17)"},
        {StringKind, true, Equals, "A<B{C", "", "MATCH(n,'A<<B{{C',16)"},
        {StringKind, true, SameYear, "2023", "", ""},
        {StringKind, false, Equals, "Silva", "", "UPPER(n)=UPPER('Silva')"},
        {StringKind, false, NotEquals, "Silva", "", "UPPER(n)<>UPPER('Silva')"},
        {StringKind, false, InsideRange, "b", "d",
         "(UPPER(n)>=UPPER('b') AND UPPER(n)<=UPPER('d'))"},
        {StringKind, false, BeginsWith, "Sil", "",
         "(UPPER(n)>=UPPER('Sil') AND UPPER(n)<=UPPER('Sil~'))"},
        {StringKind, false, EndsWith, "ra", "", "RIGHT(UPPER(n),2)=UPPER('ra')"},
        {StringKind, false, Contains, "lv", "", "INSTRING(UPPER('lv'),UPPER(n),1)"},
        {StringKind, false, NotContains, "lv", "", "~INSTRING(UPPER('lv'),UPPER(n),1)"},
        // Numbers, pictures, dates.
        {NumberKind, true, Equals, "3", "", "n=3"},
        {NumberKind, true, NotEquals, "-3.5", "", "n<>-3.5"},
        {NumberKind, true, MoreThan, "3", "", "n>3"},
        {NumberKind, true, LessThan, "3", "", "n<3"},
        {NumberKind, true, MoreOrEqual, "3", "", "n>=3"},
        {Number2Kind, true, LessOrEqual, "3", "", "n<=3"},
        {NumberKind, true, InsideRange, "3", "9", "(n>=3 AND n<=9)"},
        {NumberKind, true, OutsideRange, "3", "9", "~(n>=3 AND n<=9)"},
        {NumberKind, true, Equals, "", "", "n=0"}, // an empty number counts as 0
        {PictureKind, true, BeginsWith, "1200", "", "MATCH(n,'12*',1)"},
        {PictureKind, false, BeginsWith, "1200", "", "INT(n/100)=12"},
        {PictureKind, true, BeginsWith, "0", "", "MATCH(n,'0*',1)"},
        {PictureKind, true, EndsWith, "45", "", "MATCH(n,'*45',1)"},
        {PictureKind, false, EndsWith, "45", "", "RIGHT(n,2)=45"},
        {NumberKind, true, Contains, "4", "", ""},
        {DateKind, true, SameMonth, admissao, "", "MONTH(n)=MONTH(" + admissao + ")"},
        {DateKind, true, SameDay, admissao, "", "DAY(n)=DAY(" + admissao + ")"},
        {DateKind, true, SameYear, admissao, "", "YEAR(n)=2023"},
        {DateKind, true, SameMonthDay, admissao, "", "(MONTH(n)=5 AND DAY(n)=17)"},
        {DateKind, true, SameYearMonth, admissao, "", "(YEAR(n)=2023 AND MONTH(n)=5)"},
        {DateKind, true, InsideRange, admissao, "45500", "(n>=" + admissao + " AND n<=45500)"},
        // Check boxes: quoted with a picture, a number without.
        {CheckKind, true, Equals, "S", "", "n='S'"},
        {CheckKind, true, NotEquals, "N", "", "n<>'N'"},
        {CheckKind, true, MoreThan, "S", "", ""},
    };
}

TEST(FilterTextTest, EveryKindAndType)
{
    for (const FilterTermCase &c : filterTermCases()) {
        // The rows share one loop, so the trace is what tells which of them failed.
        SCOPED_TRACE(QStringLiteral("kind %1 type %2 match %3 value %4")
                         .arg(c.kind)
                         .arg(c.type)
                         .arg(c.useMatch)
                         .arg(c.value)
                         .toStdString());
        // A new object per row keeps the criteria of earlier rows from being joined into this
        // term.
        QBEClass q;
        q.init(QStringLiteral("Teste"));
        q.addField("HISTORIC", "HIS", "Campo", "HISTORIC.Campo", pictureOf(c.kind), "", c.kind,
                   c.useMatch);
        // Selects the field that addCriterion attaches to, so it has to succeed before the next
        // line runs.
        ASSERT_TRUE(q.findField("HISTORIC", "Campo"));
        q.addCriterion(c.type, c.value, c.limit);
        const BuiltFilter f = q.buildFilter();
        EXPECT_EQ(f.error, QString());
        QString expected = c.term;
        // Replaces n only where it stands as a whole, lower-case word. The n inside a longer name
        // is left alone, and so is the capital in n<>'N', which becomes HIS:Campo<>'N'.
        expected.replace(QRegularExpression(QStringLiteral("\\bn\\b")),
                         QStringLiteral("HIS:Campo"));
        // With a single criterion and no ignored row there is nothing to leave out, so the shown
        // and the effective text must be the same.
        EXPECT_EQ(f.shown, expected);
        EXPECT_EQ(f.effective, expected);
    }
}

// The consumer's fields, as a form registers them (out of order on purpose).
class ConsumerQbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        q.init(QStringLiteral("CadastraHistoricos"), QBEClass::Defaults{9, 1, 1, 1, 1, 1, 11});
        // The last argument is the control number. The four fields use 3, 5, 1 and 4, so neither
        // the order of registration nor the numbers match the order by name.
        q.addField("HISTORIC", "HIS", "NomeHistorico", "HISTORIC.NomeHistorico", "@s40", "",
                   StringKind, true, 3);
        q.addField("HISTORIC", "HIS", "Admissao", "HISTORIC.Admissao", "@d06", "", DateKind, true,
                   5);
        q.addField("HISTORIC", "HIS", "GrupoHistorico", "HISTORIC.GrupoHistorico", "@n5", "",
                   NumberKind, true, 1);
        q.addField("HISTORIC", "HIS", "Cargo", "HISTORIC.Cargo", "@s40", "", StringKind, true, 4);
    }
    // Adds a criterion to a named field of the file. ASSERT_TRUE needs a void function and on
    // failure leaves only this helper, so the calling test carries on without the criterion.
    void add(const char *name, int type, const QString &value, const QString &limit = {})
    {
        ASSERT_TRUE(q.findField("HISTORIC", QString::fromLatin1(name)));
        q.addCriterion(type, value, limit);
    }
    QBEClass q;
};

TEST_F(ConsumerQbe, FieldsInFileThenNameOrderAndControlsByNumber)
{
    QStringList names;
    for (const QbeField &f : q.fields())
        names << f.name;
    // Sorted by name within the one file, whatever the order of the addField calls.
    EXPECT_EQ(names, QStringList({"Admissao", "Cargo", "GrupoHistorico", "NomeHistorico"}));
    std::vector<int> numbers;
    for (const QbeControl &c : q.controls())
        numbers.push_back(c.number);
    EXPECT_EQ(numbers, std::vector<int>({1, 3, 4, 5}));
    // Looking up a control also makes its field current, which is what field() returns on the next
    // line.
    ASSERT_TRUE(q.findControlField(5));
    EXPECT_EQ(q.field().name, QStringLiteral("Admissao"));
}

TEST_F(ConsumerQbe, JoinsAndOrders)
{
    // Department 3 and names beginning with SIL: ordered by the name.
    add("GrupoHistorico", Equals, "3");
    // Criteria on different fields are joined with AND, in field order. The number criterion comes
    // first but does not set the order; the begins-with on a string does.
    add("NomeHistorico", BeginsWith, "SIL");
    BuiltFilter f = q.buildFilter();
    EXPECT_EQ(f.shown, "HIS:GrupoHistorico=3 AND MATCH(HIS:NomeHistorico,'SIL*',17)");
    EXPECT_EQ(f.order, "HIS:NomeHistorico");

    // Removes the criteria but keeps the registered fields, so add can find them again.
    q.clearAllCriteria();
    add("NomeHistorico", BeginsWith, "SIL");
    // Several criteria on one field are alternatives: they are joined with OR and put in
    // parentheses, so that an AND with another field would still apply to the whole group.
    add("NomeHistorico", BeginsWith, "SOU");
    add("NomeHistorico", Contains, "X");
    f = q.buildFilter();
    EXPECT_EQ(f.shown, "(MATCH(HIS:NomeHistorico,'SIL*',17) OR MATCH(HIS:NomeHistorico,'SOU*',17)"
                       " OR MATCH(HIS:NomeHistorico,'*X*',17))");

    // No string criterion: the first field in order.
    q.clearAllCriteria();
    add("Admissao", InsideRange, "45000", "45100");
    f = q.buildFilter();
    EXPECT_EQ(f.shown, "(HIS:Admissao>=45000 AND HIS:Admissao<=45100)");
    EXPECT_EQ(f.order, "HIS:Admissao");

    // Only a contains on a string does not choose the order; the first ordering one does.
    q.clearAllCriteria();
    // Cargo comes before NomeHistorico in field order, so the expected order shows that its
    // contains was passed over in favour of the ends-with.
    add("Cargo", Contains, "gerente");
    add("NomeHistorico", EndsWith, "ra");
    f = q.buildFilter();
    EXPECT_EQ(f.order, "HIS:NomeHistorico");
}

// An ignored row adds no term of its own. The shown text still keeps the OR that separates it from
// its neighbour, whereas the effective text has to be a complete expression and leaves it out.
TEST_F(ConsumerQbe, IgnoreRowBesideACriterionKeepsSeparatorsButNotForTheView)
{
    add("GrupoHistorico", Equals, "3");
    add("NomeHistorico", IgnoreField, "x");
    add("NomeHistorico", BeginsWith, "SIL");
    add("Cargo", IgnoreField, "");
    const BuiltFilter f = q.buildFilter();
    // The ignored job title comes first in order and adds nothing, not even " AND ".
    EXPECT_EQ(f.shown, "HIS:GrupoHistorico=3 AND ( OR MATCH(HIS:NomeHistorico,'SIL*',17))");
    // Only one real term is left on the name field, so the OR and the parentheses both disappear.
    EXPECT_EQ(f.effective, "HIS:GrupoHistorico=3 AND MATCH(HIS:NomeHistorico,'SIL*',17)");
    EXPECT_TRUE(q.hasCriteria());
    // Takes the ignored rows off all fields, whichever is current. Of the two criteria on
    // NomeHistorico, the begins-with remains.
    q.dropAllIgnored();
    ASSERT_TRUE(q.findField("HISTORIC", "NomeHistorico"));
    EXPECT_EQ(q.field().criteriaCount(), 1);
}

TEST_F(ConsumerQbe, ANumberCriterionThatIsNotANumberStopsTheSearch)
{
    // Number terms carry no quotes, so whatever is accepted here becomes part of the expression
    // itself. Exponents, hex, a double sign and trailing text must all be refused.
    for (const char *bad : {"3 OR 1=1", "1e5", "--1", "3)", "0x10"}) {
        q.clearAllCriteria();
        add("GrupoHistorico", Equals, QString::fromLatin1(bad));
        const BuiltFilter f = q.buildFilter();
        EXPECT_EQ(f.error, "Valor inválido no critério do campo HISTORIC.GrupoHistorico.") << bad;
        // Besides the error, the rejected text must not turn up in the effective filter.
        EXPECT_FALSE(f.effective.contains(QString::fromLatin1(bad))) << bad;
    }
    q.clearAllCriteria();
    // The value is fine here and the limit is not: both ends of a range are checked, and date
    // fields follow the same rule as numbers.
    add("Admissao", InsideRange, "45000", "45100 OR 1=1");
    EXPECT_FALSE(q.buildFilter().error.isEmpty());
}

// One criterion as entered, with the display text and the limit that addCriterion must leave
// behind.
struct FormatCase
{
    int kind;
    QString picture;
    int type;
    QString value;
    QString limit;
    QString display;
    // Not always the limit that was passed in: for begins-with on a picture field it holds the
    // scale of the value.
    QString storedLimit;
};

TEST(QbeCriteriaTest, NormalizeFormatAndScale)
{
    const QString day = QString::number(rt::makeDate(5, 17, 2023));
    // Strings lose trailing spaces, an empty one shows as [nada], and the display is cut at 99
    // characters. For begins-with on a picture, the stored limit is the power of ten for the
    // trailing zeros: 1200 gives 100, 1234 gives 1, and 0 also gives 1. That is the divisor seen
    // in INT(n/100)=12. A check box shows True for the first half of its picture, or for 1 when it
    // has no picture.
    const std::vector<FormatCase> cases = {
        {StringKind, "@s40", IgnoreField, "x", "", "", ""},
        {StringKind, "@s40", BeginsWith, "Silva   ", "", "Silva", ""},
        {StringKind, "@s40", Equals, "", "", "[nada]", ""},
        {StringKind, "@s40", InsideRange, "", "", "[nada] ... [nada]", ""},
        {TextKind, "@s40", OutsideRange, "a", "", "a ... [nada]", ""},
        {NumberKind, "@n-9.2", Equals, "", "", "0.00", ""},
        {Number2Kind, "@n-9.2", InsideRange, "", "", "0.00 ... 0.00", "0"},
        {NumberKind, "@n-9.2B", Equals, "0", "", "0.00", ""}, // the B is dropped: zeros show
        {DateKind, "@d06", Equals, day, "", "17/05/2023", ""},
        {PictureKind, "@p#####-###p", BeginsWith, "1200", "", "00001-200", "100"},
        {PictureKind, "@p#####-###p", BeginsWith, "0", "", "00000-000", "1"},
        {PictureKind, "@p#####-###p", BeginsWith, "1234", "", "00001-234", "1"},
        {CheckKind, "S|N", Equals, "S", "", "True", ""},
        {CheckKind, "S|N", Equals, "N", "", "False", ""},
        {CheckKind, "", Equals, "1", "", "True", ""},
        {StringKind, "@s40", Equals, QString(120, u'x'), "", QString(99, u'x'), ""},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 type %2 value %3")
                         .arg(c.kind)
                         .arg(c.type)
                         .arg(c.value)
                         .toStdString());
        QBEClass q;
        q.init("Teste");
        q.addField("F", "F", "C", "F.C", c.picture, "", c.kind, true);
        ASSERT_TRUE(q.findField("F", "C"));
        q.addCriterion(c.type, c.value, c.limit);
        // addCriterion leaves the new row current, so criterion() reads the one just added.
        EXPECT_EQ(q.criterion().display, c.display);
        EXPECT_EQ(q.criterion().limit, c.storedLimit);
        // An ignored row is stored and counted like the others until it is dropped.
        EXPECT_EQ(q.field().criteriaCount(), 1);
    }
}

// Follows one field through a change of type, the dropping of an ignored row and a deletion,
// checking that the remaining criteria keep their values.
TEST(QbeCriteriaTest, DefaultMatchRewritesTypeKeepingValue)
{
    QBEClass q;
    q.init("Teste", QBEClass::Defaults{9, 1, 1, 1, 1, 1, 11});
    q.addField("F", "F", "Obs", "F.Obs", "@s100", "", TextKind, true);
    ASSERT_TRUE(q.findField("F", "Obs"));
    q.addCriterion(Equals, "abc", "");
    // Works on the current criterion: Equals becomes Contains for this text field, and the value
    // abc stays.
    q.setDefaultMatch();
    EXPECT_EQ(q.criterion().type, Contains);
    EXPECT_EQ(q.criterion().value, "abc");
    q.addCriterion(IgnoreField, "", "");
    q.addCriterion(Equals, "d", "");
    // Drops the ignored row between the two real ones, leaving abc at index 0 and d at index 1.
    q.dropIgnored();
    ASSERT_EQ(q.field().criteriaCount(), 2);
    // deleteCriterion removes the current row, so the index has to be set to the first one
    // beforehand.
    q.setCriterionIndex(0);
    q.deleteCriterion();
    // Must stop the test on failure, because the next line indexes the list directly.
    ASSERT_EQ(q.field().criteriaCount(), 1);
    EXPECT_EQ(q.field().criteria[0].value, "d");
}

} // namespace
