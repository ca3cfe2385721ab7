/*
 * Checks the conversion between a day number and its decimal digits, including how padded or
 * malformed text is read.
 */
#include "platform/rt/DayDigits.h"
#include "platform/rt/DayDate.h"

#include <gtest/gtest.h>

TEST(DayDigitsTest, DateGoesToItsDayNumberDigitsAndBack)
{
    const int32_t day = rt::makeDate(3, 15, 2024);
    const QString text = rt::dayToDigits(day);
    EXPECT_EQ(text, QString::number(day));
    EXPECT_EQ(rt::dayFromDigits(text), day);
    // No date is written as the digit 0, not as an empty text.
    EXPECT_EQ(rt::dayToDigits(0), QStringLiteral("0"));
}

TEST(DayDigitsTest, TextIsReadAsTheRuntimeReadsANumber)
{
    const struct
    {
        const char *text;
        // Outer blanks, a sign and leading zeros are accepted. One bad character makes the whole
        // text 0, so "81a34" does not give 81, and neither does a number too large for 32 bits
        // wrap around.
        int32_t day;
    } cases[] = {
        {"81234   ", 81234}, {"  81234", 81234},  {"", 0},    {"        ", 0},
        {"81a34", 0},        {"-5", -5},          {"+7", 7},  {"-", 0},
        {"99999999999", 0},  {"00081234", 81234}, {"1.5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rt::dayFromDigits(QString::fromLatin1(c.text)), c.day) << c.text;
}
