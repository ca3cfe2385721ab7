/*
 * Checks two generators that divide the span between a low and a high key into a hundred ascending
 * values, one for numbers and one for strings. Each is given its ends by init and then yields one
 * value for each call of step: the first call returns the low end, the hundredth the high end, and
 * a further call runs past it. Strings are compared by the rank of their characters in the
 * generator's own alphabet, because code point order would misplace accented letters.
 */
#include "platform/win/browse/RealSteps.h"
#include "platform/win/browse/StringSteps.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<double> realSteps(double low, double high, int calls = 100)
{
    // The numeric init takes the high end first and the low end second, the reverse of the order
    // in the string generator's init.
    win::RealSteps steps;
    steps.init(high, low);
    std::vector<double> out;
    for (int i = 0; i < calls; ++i)
        out.push_back(steps.step());
    return out;
}

// Ranks of a value's characters in the generator's alphabet (a blank ranks 0), so
// that values compare in alphabet order, as the steps count.
std::vector<int> ranks(const win::StringSteps &steps, const QString &value)
{
    // indexOf gives -1 for a character outside the alphabet, so such a character ranks 0 as a
    // blank does, and A, the first letter, ranks 1.
    std::vector<int> out;
    for (QChar c : value)
        out.push_back(int(steps.alphabet().indexOf(c)) + 1);
    return out;
}

void expectAscending(const win::StringSteps &steps, const QStringList &values)
{
    // Neighbours may be equal: a narrow range can repeat a value, but must not step back.
    for (int i = 1; i < values.size(); ++i)
        EXPECT_LE(ranks(steps, values[i - 1]), ranks(steps, values[i])) << i;
}

} // namespace

TEST(RealStepsTest, SpreadsOneHundredValuesFromLowToHigh)
{
    struct Case
    {
        double low, high, second, fiftieth;
    };
    // A hundred values have 99 gaps: 0 to 990 steps by 990 / 99 = 10, so the second value is 10
    // and the fiftieth 49 * 10 = 490.
    const Case cases[] = {
        {1, 100, 2, 50}, {0, 990, 10, 490}, {7, 7, 7, 7}, // one record: a hundred equal values
    };
    for (const Case &c : cases) {
        const auto v = realSteps(c.low, c.high);
        EXPECT_DOUBLE_EQ(v[0], c.low);
        EXPECT_DOUBLE_EQ(v[1], c.second);
        EXPECT_DOUBLE_EQ(v[49], c.fiftieth);
        EXPECT_DOUBLE_EQ(v[99], c.high);
        for (size_t i = 1; i < v.size(); ++i)
            EXPECT_GE(v[i], v[i - 1]);
    }
}

TEST(RealStepsTest, A101stCallGoesOnBeyondTheHighValue)
{
    const auto v = realSteps(1, 100, 101);
    // One more step of 1 after the high value 100.
    EXPECT_DOUBLE_EQ(v[100], 101);
}

TEST(StringStepsTest, ValuesWithoutACommonPrefixLieBetweenTheEnds)
{
    win::StringSteps steps;
    steps.init(40, 1, false, QStringLiteral("ALFA"), QStringLiteral("BETA"));
    EXPECT_TRUE(steps.prefix().isEmpty());
    QStringList v;
    for (int i = 0; i < 100; ++i)
        v << steps.step();
    EXPECT_EQ(v.first(), u"ALFA");
    EXPECT_EQ(v.last(), u"BETA");
    expectAscending(steps, v);
    // Strictly between the ends: values stuck at ALFA until the last call would still pass the
    // ascending check.
    EXPECT_GT(ranks(steps, v[50]), ranks(steps, QStringLiteral("ALFA")));
    EXPECT_LT(ranks(steps, v[50]), ranks(steps, QStringLiteral("BETA")));
}

TEST(StringStepsTest, ACommonPrefixStartsEveryValue)
{
    win::StringSteps steps;
    steps.init(40, 1, false, QStringLiteral("PARAFUSO ALLEN"), QStringLiteral("PARAFUSO ZINCADO"));
    // The shared blank belongs to the prefix. The parts after it are cut to four characters, so
    // ALLEN gives ALLE and the values end at PARAFUSO ZINC, not at the full high key.
    EXPECT_EQ(steps.prefix(), u"PARAFUSO ");
    EXPECT_EQ(steps.lowPart(), u"ALLE");
    EXPECT_EQ(steps.highPart(), u"ZINC");
    QStringList v;
    for (int i = 0; i < 100; ++i)
        v << steps.step();
    for (const QString &value : v)
        EXPECT_TRUE(value.startsWith(u"PARAFUSO ")) << qPrintable(value);
    EXPECT_EQ(v.first(), u"PARAFUSO ALLE");
    EXPECT_EQ(v.last(), u"PARAFUSO ZINC");
    expectAscending(steps, v);
}

TEST(StringStepsTest, AShortHighValueIsPaddedWithTheLastLetter)
{
    win::StringSteps steps;
    steps.init(6, 1, false, QStringLiteral("CAB"), QStringLiteral("CA"));
    // "CA" padded with the last upper-case letter of the alphabet to 7 characters.
    const QChar last = steps.alphabet().back();
    // The prefix uses up the whole high value, so the four characters of its part are padding
    // only.
    EXPECT_EQ(steps.prefix(), u"CA");
    EXPECT_EQ(steps.highPart(), QString(4, last));
}

TEST(StringStepsTest, TheAlphabetFollowsTheFlags)
{
    // The second argument selects the letters: 1 gives upper case alone, 9 adds lower case. A true
    // third argument leaves lower case out again even with 9.
    win::StringSteps upper, all, lettersOnly;
    upper.init(10, 1, false, QStringLiteral("A"), QStringLiteral("Z"));
    all.init(10, 9, false, QStringLiteral("A"), QStringLiteral("Z"));
    lettersOnly.init(10, 9, true, QStringLiteral("A"), QStringLiteral("Z"));
    EXPECT_TRUE(upper.alphabet().startsWith(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_FALSE(upper.alphabet().contains(u'a'));
    EXPECT_TRUE(upper.alphabet().contains(u'Ç'));
    EXPECT_TRUE(all.alphabet().contains(u'a'));
    EXPECT_TRUE(all.alphabet().contains(u'ç'));
    EXPECT_EQ(lettersOnly.alphabet(), upper.alphabet());
    EXPECT_FALSE(upper.alphabet().contains(u'1'));
}

TEST(StringStepsTest, WithoutLowerCaseThePartsAreUpperCase)
{
    win::StringSteps steps;
    steps.init(20, 1, false, QStringLiteral("alfa"), QStringLiteral("beta"));
    EXPECT_EQ(steps.lowPart(), u"ALFA");
    EXPECT_EQ(steps.highPart(), u"BETA");
}

TEST(StringStepsTest, A101stCallGoesOnBeyondTheHighValue)
{
    win::StringSteps steps;
    steps.init(40, 1, false, QStringLiteral("ALFA"), QStringLiteral("BETA"));
    QStringList v;
    for (int i = 0; i < 101; ++i)
        v << steps.step();
    EXPECT_GT(ranks(steps, v[100]), ranks(steps, QStringLiteral("BETA")));
}
