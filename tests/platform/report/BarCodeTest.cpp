#include "platform/report/BarCode.h"

#include <gtest/gtest.h>

using namespace report;

TEST(BarCode, Ean13CheckDigit)
{
    struct Case
    {
        const char *digits;
        char check;
    } cases[] = {
        {"789123456789", '5'}, {"400638133393", '1'}, {"978030640615", '7'}, {"000000000000", '0'}};
    for (const auto &c : cases)
        EXPECT_EQ(*ean13CheckDigit(QString::fromLatin1(c.digits)), QChar(c.check)) << c.digits;
    EXPECT_FALSE(ean13CheckDigit(u"78912345678").has_value());
    EXPECT_FALSE(ean13CheckDigit(u"78912345678A").has_value());
}

TEST(BarCode, Ean13PatternHasGuardsAndNinetyFiveModules)
{
    BarPattern p = barPattern(Symbology::Ean13, u"400638133393");
    ASSERT_EQ(p.modules.size(), 95);
    EXPECT_EQ(p.text, "4006381333931");
    EXPECT_TRUE(p.modules.startsWith("101"));
    EXPECT_EQ(p.modules.mid(45, 5), "01010");
    EXPECT_TRUE(p.modules.endsWith("101"));
    // First digit 4 gives the left parity LGLLGG: digit 0 in L, then 0 in G.
    EXPECT_EQ(p.modules.mid(3, 7), "0001101");
    EXPECT_EQ(p.modules.mid(10, 7), "0100111");
    // Right half digit 1 in R code.
    EXPECT_EQ(p.modules.mid(92 - 7, 7), "1100110");
}

TEST(BarCode, RefusesWhatTheSymbologyCannotCarry)
{
    EXPECT_TRUE(barPattern(Symbology::Ean13, u"4006381333930").isEmpty()); // wrong check digit
    EXPECT_TRUE(barPattern(Symbology::Ean13, u"").isEmpty());
    EXPECT_TRUE(barPattern(Symbology::Code39, u"abc").isEmpty());
    EXPECT_FALSE(barPattern(Symbology::Ean13, u"4006381333931").isEmpty());
}

TEST(BarCode, Code39FramesWithStars)
{
    BarPattern p = barPattern(Symbology::Code39, u"A1");
    // Start, two characters and stop: 15 modules each (3 wide of 3, 6 narrow), 3 gaps.
    EXPECT_EQ(p.modules.size(), 4 * 15 + 3);
    EXPECT_EQ(p.text, "A1");
    EXPECT_TRUE(p.modules.startsWith("100010111011101")); // '*'
}
