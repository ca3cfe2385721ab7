/*
 * Checks the filter language from text to result: Parser turns a filter into a tree, with names
 * looked up through a ScopeResolver, and Evaluator computes a value or a truth from it. The
 * fixture binds record fields and globals to its own members, so a test changes an operand by
 * assigning to a member. Tables of filters cover operators, functions and comparisons of text and
 * numbers; other tests cover the scoping of names and the refusal of bad text with FilterError.
 * The context must be current before names are bound, as bound names belong to it.
 */
#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/Evaluator.h"
#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/expr/Parser.h"
#include "platform/files/expr/ScopeResolver.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <gtest/gtest.h>

using namespace files::expr;

namespace {

// A consumer record buffer and a few globals, bound in a fresh context.
class ExpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<rt::ContextScope>(m_context);
        // A field's position in this list is the index handed to the reader below, so list and
        // switch must change together; the last field, index 3, is served by the default case.
        auto record = std::make_shared<BoundRecord>(
            "HIS",
            std::vector<BoundRecord::Field>{{"GrupoHistorico", Value::Kind::Number},
                                            {"NomeHistorico", Value::Kind::String},
                                            {"Admissao", Value::Kind::Number},
                                            {"Valor", Value::Kind::Number}},
            [this](int field) {
                switch (field) {
                case 0:
                    return Value::number(grupo);
                case 1:
                    return Value::string(nome);
                case 2:
                    return Value::number(admissao);
                default:
                    return Value::number(valor);
                }
            });
        BoundNames::current().bindRecord(record);
        // The field is text though it holds a day number, so filters on it depend on text being
        // read as a number.
        auto fab = std::make_shared<BoundRecord>(
            "FAB", std::vector<BoundRecord::Field>{{"DATACADASTRO", Value::Kind::String}},
            [this](int) { return Value::string(dataCadastro); });
        BoundNames::current().bindRecord(fab);
        // These bindings read members of the fixture, which end with the test, so TearDown has to
        // take them out again.
        GlobalNames::bind("Numero1", Binding::of(numero1));
        GlobalNames::bind("Produto1", Binding::of(produto1));
    }
    void TearDown() override
    {
        GlobalNames::unbind("Numero1");
        GlobalNames::unbind("Produto1");
    }

    bool test(const QString &filter)
    {
        ScopeResolver resolver(BoundNames::current());
        return Evaluator::isTrue(*Parser::parse(filter, resolver));
    }
    Value eval(const QString &text)
    {
        ScopeResolver resolver(BoundNames::current());
        return Evaluator::evaluate(*Parser::parse(text, resolver));
    }

    rt::Context m_context;
    // Declared after the context so that it is destroyed first, while the context still exists.
    std::unique_ptr<rt::ContextScope> m_scope;
    int32_t grupo = 3;
    // The trailing blanks matter: equality with the unpadded name and the pattern '*ALVES' hold
    // only because they are ignored.
    QString nome = QStringLiteral("Silvana Gonçalves   ");
    int32_t admissao = rt::makeDate(5, 17, 2023);
    // As text this number loses its last zero, which is why MATCH against '12.5' and '*5' holds.
    rt::Decimal valor = *rt::Decimal::parse(std::string_view("12.50"));
    // YEAR puts day 4 in 1801, and 45000 days are about 123.2 years, hence the 1924 expected of
    // this field.
    QString dataCadastro = QStringLiteral("45000");
    int32_t numero1 = 3;
    QString produto1 = QStringLiteral("ABC");
};

struct EvalCase
{
    const char *filter;
    bool expected;
};

TEST_F(ExpressionTest, FiltersAsTheSearchBuildsThem)
{
    // With mode 1, MATCH takes 'Silvana*' but not 'SILVANA*'; with 17, 'SIL*' fits the same name.
    // Two texts compare as text, so '10' > '9' is false, while '10' > 9 compares numbers and is
    // true. AND binds tighter than OR, so 1 OR 0 AND 0 is true until brackets group the OR.
    // Division by zero yields 0 rather than an error. Doubled quotes keep 'x'' OR ''1''=''1' a
    // single literal, which is merely unequal to Produto1.
    const EvalCase cases[] = {
        {"HIS:GrupoHistorico=3 AND MATCH(HIS:NomeHistorico,'SIL*',17)", true},
        {"(MATCH(HIS:NomeHistorico,'SOU*',17) OR MATCH(HIS:NomeHistorico,'SIL*',17))", true},
        {"MATCH(HIS:NomeHistorico,'silvana gonçalves',16)", true},
        {"MATCH(HIS:NomeHistorico,'SILVANA GONÇALVES',16)", true},
        {"MATCH(HIS:NomeHistorico,'Silvana*',1)", true},
        {"MATCH(HIS:NomeHistorico,'SILVANA*',1)", false},
        {"MATCH(HIS:NomeHistorico,'*ALVES',17)", true},
        {"MATCH(HIS:NomeHistorico,'*NA*GON*',17)", true},
        {"~MATCH(HIS:NomeHistorico,'*XYZ*',17)", true},
        {"UPPER(HIS:NomeHistorico)>=UPPER('silvana') AND "
         "UPPER(HIS:NomeHistorico)<=UPPER('silvana~')",
         true},
        {"UPPER(HIS:NomeHistorico)='SILVANA GONÇALVES'", true},
        {"HIS:NomeHistorico='Silvana Gonçalves'", true},
        {"HIS:NomeHistorico='SILVANA GONÇALVES'", false},
        {"INSTRING('GON',UPPER(HIS:NomeHistorico),1)", true},
        {"~INSTRING('XYZ',UPPER(HIS:NomeHistorico),1)", true},
        {"RIGHT(UPPER(HIS:NomeHistorico),6)='ÇALVES'", true},
        {"(HIS:GrupoHistorico>=2 AND HIS:GrupoHistorico<=4)", true},
        {"~(HIS:GrupoHistorico>=2 AND HIS:GrupoHistorico<=4)", false},
        {"HIS:GrupoHistorico<>3", false},
        {"MATCH(HIS:GrupoHistorico,'3*',1)", true},
        {"MATCH(HIS:Valor,'12.5',1)", true},
        {"MATCH(HIS:Valor,'*5',1)", true},
        {"HIS:Valor > 12.49 AND HIS:Valor < 12.51 AND HIS:Valor = 12.5", true},
        {"INT(HIS:Valor/5)=2", true},
        {"RIGHT(HIS:GrupoHistorico,1)=3", true},
        {"YEAR(HIS:Admissao)=2023", true},
        {"(MONTH(HIS:Admissao)=5 AND DAY(HIS:Admissao)=17)", true},
        {"(YEAR(HIS:Admissao)=2023 AND MONTH(HIS:Admissao)=6)", false},
        {"HIS:GrupoHistorico = Numero1", true},
        {"his:grupohistorico = numero1", true},
        {"HIS:GrupoHistorico", true},
        {"HIS:GrupoHistorico - 3", false},
        {"-HIS:GrupoHistorico = -3", true},
        {"HIS:GrupoHistorico + 1 * 2 = 5", true},
        {"HIS:GrupoHistorico = '3'", true},
        {"HIS:GrupoHistorico = ' 3.0'", true},
        {"'10' > '9'", false},
        {"'10' > 9", true},
        {"'ABC  ' = 'ABC'", true},
        {"1 OR 0 AND 0", true},
        {"(1 OR 0) AND 0", false},
        {"FAB:DATACADASTRO > 44999 AND FAB:DATACADASTRO < 45001", true},
        {"YEAR(FAB:DATACADASTRO) = 1924", true},
        {"'x'' OR ''1''=''1' = Produto1", false},
        {"'D''ÁVILA' = 'D''ÁVILA'", true},
        {"HIS:GrupoHistorico / 0 = 0", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(test(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST_F(ExpressionTest, NamesAreReadAtEvaluationTime)
{
    ScopeResolver resolver(BoundNames::current());
    // The tree holds bindings, not values, so one parse serves all three evaluations. With
    // Produto1 changed to xyz, 3 = 3 is true; Numero1 at 4 makes it 3 = 4, false; the group at 4
    // makes it true again.
    auto tree = Parser::parse("HIS:GrupoHistorico = Numero1 AND UPPER(Produto1) = 'XYZ'", resolver);
    produto1 = "xyz";
    EXPECT_TRUE(Evaluator::isTrue(*tree));
    numero1 = 4;
    EXPECT_FALSE(Evaluator::isTrue(*tree));
    grupo = 4;
    EXPECT_TRUE(Evaluator::isTrue(*tree));
}

TEST_F(ExpressionTest, FunctionResults)
{
    // Trailing blanks are clipped before the text is moved right: AB in a width of 3 gets one
    // leading blank. Without a width the text's own length counts, so the two blanks after ABC
    // come back in front of it.
    EXPECT_EQ(eval("RIGHT('AB  ',3)").toText(), " AB");
    EXPECT_EQ(eval("RIGHT('ABC  ')").toText(), "  ABC");
    // Inside a literal, <, { and the quote are written twice to mean one.
    EXPECT_EQ(eval("'a<<b{{c''d'").toText(), "a<b{c'd");
    EXPECT_EQ(eval("INSTRING('C','ABCABC',1)").toNumber(), 3);
    // The fourth argument is the position to start from, but the result still counts from the
    // beginning of the text: searching from 4 finds the C at 6.
    EXPECT_EQ(eval("INSTRING('C','ABCABC',1,4)").toNumber(), 6);
    EXPECT_EQ(eval("UPPER('ímpares ação')").toText(), "ÍMPARES AÇÃO");
    // INT cuts towards zero; rounding down would give -8.
    EXPECT_EQ(eval("INT(-7.9)").toNumber(), -7);
    EXPECT_EQ(eval("YEAR(4)").toNumber(), 1801);
    EXPECT_EQ(eval("MONTH(0)").toNumber(), 0);
    EXPECT_EQ(eval("10/4").toNumber(), *rt::Decimal::parse(std::string_view("2.5")));
}

TEST_F(ExpressionTest, ProcedureLocalsAreScopedPerProcedureAndContext)
{
    // Kept outside the block so that it outlives the binding that reads it.
    int32_t situacao = 7;
    {
        // Names bound from here on go when this object ends, which the last check of the test
        // relies on.
        BindScope procedure;
        BoundNames::current().bind("LOC:Situacao", Binding::of(situacao));
        EXPECT_TRUE(test("LOC:Situacao = 7"));
        rt::Context other;
        // The resolver below must be made after this line, so that it takes the names of the other
        // context, where LOC:Situacao was not bound.
        rt::ContextScope inOther(other);
        ScopeResolver resolver(BoundNames::current());
        EXPECT_THROW(Parser::parse("LOC:Situacao = 7", resolver), FilterError);
    }
    EXPECT_THROW(test("LOC:Situacao = 7"), FilterError);
}

TEST_F(ExpressionTest, BadFiltersAreRefused)
{
    // The whole text has to be used up: a complete comparison followed by a semicolon, another
    // name or an extra bracket is refused. Unknown names and functions, wrong argument counts and
    // a MATCH mode of 5 also throw rather than count as false.
    const char *bad[] = {
        "",
        "   ",
        "HIS:GrupoHistorico =",
        "HIS:GrupoHistorico = 3 AND",
        "(HIS:GrupoHistorico = 3",
        "HIS:GrupoHistorico = 3)",
        "MATCH(HIS:NomeHistorico,'SIL*',17",
        "MATCH(HIS:NomeHistorico,'SIL*",
        "'a<b' = 'a'",
        "'a{b' = 'a'",
        "HIS:Nada = 1",
        "NADA = 1",
        "FOO(1)",
        "MATCH(HIS:NomeHistorico,'x',5)",
        "UPPER()",
        "UPPER(1,2)",
        "HIS:GrupoHistorico == 3",
        "HIS:GrupoHistorico = 3 ; DROP TABLE x",
        "3abc = 1",
        "HIS:GrupoHistorico = 3 HIS:GrupoHistorico",
    };
    for (const char *text : bad)
        EXPECT_THROW(test(QString::fromUtf8(text)), FilterError) << text;
}

// A text that reads as a number too large to hold is refused as the literal is; read
// as text, or fitting, it is taken.
TEST_F(ExpressionTest, ATextReadAsAnOversizedNumberIsRefusedLikeTheLiteral)
{
    struct OversizeCase
    {
        const char *filter;
        bool refused;
    };
    // The other operand decides: beside a numeric field or in a sum the text is read as a number
    // and does not fit, while beside NomeHistorico it stays text. 'abc' is no number at all, yet
    // it is not refused.
    const OversizeCase cases[] = {
        {"HIS:GrupoHistorico = 9999999999999999999999999999999999999999999", true},
        {"HIS:GrupoHistorico = '9999999999999999999999999999999999999999999'", true},
        {"'9999999999999999999999999999999999999999999' < HIS:Valor", true},
        {"HIS:Valor + '9999999999999999999999999999999999999999999' > 0", true},
        {"HIS:NomeHistorico = '9999999999999999999999999999999999999999999'", false},
        {"HIS:GrupoHistorico = '3'", false},
        {"HIS:GrupoHistorico = 'abc'", false},
    };
    for (const OversizeCase &c : cases) {
        // Only the throwing is checked; whether an accepted filter is true or false is not.
        if (c.refused)
            EXPECT_THROW(test(QString::fromUtf8(c.filter)), FilterError) << c.filter;
        else
            EXPECT_NO_THROW(test(QString::fromUtf8(c.filter))) << c.filter;
    }
}

} // namespace
