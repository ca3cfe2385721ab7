/*
 * Checks the conversion between 64-bit Windows colour numbers and QColor: plain values in both
 * directions, -1 as the invalid colour, and system colours, which are tested in the toQColor
 * direction only.
 */
#include "ui/WindowsColor.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using ui::WindowsColor;

struct ColorCase
{
    int64_t value;
    QColor expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColorCase.
void PrintTo(const ColorCase &c, std::ostream *os)
{
    *os << c.value;
}

class WindowsColorDecoding : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(WindowsColorDecoding, RedIsInTheLowByte)
{
    // QColor equality also compares alpha, so the decoded colour must be fully opaque.
    EXPECT_EQ(WindowsColor::toQColor(GetParam().value), GetParam().expected);
    EXPECT_EQ(WindowsColor::fromQColor(GetParam().expected), GetParam().value);
}

// 9371647 is 0x8EFFFF: red 0xFF from the low byte, then green 0xFF, blue 0x8E. The greys and black
// read the same in either byte order, so only the other rows catch a red/blue swap.
INSTANTIATE_TEST_SUITE_P(Values, WindowsColorDecoding,
                         ::testing::Values(ColorCase{9371647, QColor(0xFF, 0xFF, 0x8E)},
                                           ColorCase{15654399, QColor(0xFF, 0xDD, 0xEE)},
                                           ColorCase{8421504, QColor(0x80, 0x80, 0x80)},
                                           ColorCase{12632256, QColor(0xC0, 0xC0, 0xC0)},
                                           ColorCase{16750899, QColor(51, 153, 255)},
                                           ColorCase{65535, QColor(255, 255, 0)},
                                           ColorCase{0, QColor(0, 0, 0)}));

TEST(WindowsColor, MinusOneIsNoColour)
{
    EXPECT_FALSE(WindowsColor::toQColor(-1).isValid());
    EXPECT_EQ(WindowsColor::fromQColor(QColor()), -1);
}

TEST(WindowsColor, SystemColoursComeFromThePalette)
{
    // Expected values come from the live palette, so the test holds under any theme.
    const QPalette palette = QApplication::palette();
    // The LL suffix keeps the value a positive 64-bit number with bit 31 set.
    EXPECT_EQ(WindowsColor::toQColor(0x8000000FLL), palette.color(QPalette::Button));
    EXPECT_EQ(WindowsColor::toQColor(0x8000000DLL), palette.color(QPalette::Highlight));
    EXPECT_EQ(WindowsColor::toQColor(0x8000000ELL), palette.color(QPalette::HighlightedText));
    // One without a palette role keeps its classic value.
    EXPECT_EQ(WindowsColor::toQColor(0x80000002LL), QColor(0, 0, 128));
}
