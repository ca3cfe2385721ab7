/*
 * Checks the rules for values typed into stock forms and the wording shown to the user. The two
 * refusal functions return an optional text, where no text means the value is accepted, and the
 * warning function returns its whole message.
 */
#include "stock/EntryChecks.h"
#include "stock/CalculaEstoque.h"

#include <gtest/gtest.h>

using rt::Decimal;

namespace {

// Only for literals that parse: the result is used without a check.
Decimal typed(const char *text)
{
    return *Decimal::parse(std::string_view(text));
}

// The refusal is a short key for the expected message: "-" for the negative one, "6" or "12" for
// the decimal places of that package size.
struct QuantityCase
{
    long long size;
    const char *quantity;
    const char *refusal; // nullptr: accepted
};

} // namespace

TEST(EntryChecksTest, AQuantityIsTakenAsTypedOrRefused)
{
    const QString places6 = stock::packagePlacesMessage(Decimal(6));
    const QString places12 = stock::packagePlacesMessage(Decimal(12));
    const QString negative = QStringLiteral("O campo \"Quantidade\" não pode ser negativo.");
    // A package of 6 takes one decimal, so 2.5 passes and 0.06 does not; one of 12 takes 29.11 but
    // not 0.065. Sizes 0 and 1 accept four decimals.
    const QuantityCase cases[] = {
        {12, "0.06", nullptr},     {12, "29.11", nullptr},  {6, "2.5", nullptr},
        {1, "2.9500", nullptr},    {1, "389.95", nullptr},  {0, "0.1234", nullptr},
        {1000, "1.0250", nullptr}, {12, "0.0600", nullptr}, // trailing zeros say nothing
        {6, "0.06", "6"},          {12, "0.065", "12"},     {12, "-1", "-"},
        {1, "-0.5", "-"},
    };
    for (const QuantityCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.quantity);
        const auto refusal = stock::quantityRefusal(QStringLiteral("Quantidade"), Decimal(c.size),
                                                    typed(c.quantity));
        if (!c.refusal) {
            EXPECT_FALSE(refusal.has_value()) << qPrintable(*refusal);
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        // Any key other than "-" and "6" falls through to the text for 12, so a case with another
        // package size needs a branch here.
        const QString expected = QString::fromLatin1(c.refusal) == u"-"   ? negative
                                 : QString::fromLatin1(c.refusal) == u"6" ? places6
                                                                          : places12;
        EXPECT_EQ(*refusal, expected);
    }
    // The expected texts above come from the same library as the refusals, so a wrong number in
    // them would go unnoticed without these two checks.
    EXPECT_TRUE(places6.contains(u"6 unidades"));
    EXPECT_TRUE(places6.contains(u"até 1 casa"));
}

TEST(EntryChecksTest, ANegativeValueIsRefusedNamingItsField)
{
    EXPECT_EQ(stock::negativeRefusal(QStringLiteral("Preço de Custo"), typed("-0.01")),
              QStringLiteral("O campo \"Preço de Custo\" não pode ser negativo."));
    // Zero is not negative and passes.
    EXPECT_FALSE(stock::negativeRefusal(QStringLiteral("Preço de Custo"), typed("0")).has_value());
}

// The critical point is written whole for any value its field holds, with two decimals:
// a five-wide picture showed "#####" from 100.00 up.
TEST(EntryChecksTest, TheCriticalPointWarningShowsThePointWhole)
{
    // Short values are padded to five characters, as in " 2.00"; longer ones widen the text.
    // Rounding to two decimals can add a digit: 9999999.9999 becomes 10000000.00.
    const struct
    {
        const char *point;
        const char *shown;
    } cases[] = {
        {"0", " 0.00"},
        {"2", " 2.00"},
        {"12.5", "12.50"},
        {"15", "15.00"},
        {"100", "100.00"},
        {"1234.5678", "1234.57"},
        {"9999999.9999", "10000000.00"},
        {"-3", "-3.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stock::criticalPointWarning(typed(c.point)),
                  QStringLiteral("O Ponto crítico deste produto ") + QString::fromLatin1(c.shown) +
                      QStringLiteral(" foi atingido.||É necessário repor o estoque deste item o "
                                     "mais breve possível"))
            << c.point;
}
