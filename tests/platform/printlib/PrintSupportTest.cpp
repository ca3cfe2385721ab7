/*
 * Checks how the copies of a print job are shared out between the page list and the printer, and
 * how the answer about a printer's abilities can be fixed.
 */
#include "platform/printlib/PrintSupport.h"

#include <gtest/gtest.h>

namespace {

struct CopiesCase
{
    const char *what;
    QList<int> pages;
    int copies;
    bool collate;
    bool driver;
    QList<int> expected;
    int printerCopies;
};

// Copies are made in one place only, or they would multiply. Three copies of pages 0 and 1 without
// the driver become 0, 0, 0, 1, 1, 1 with the printer set to 1; with the driver the list stays as
// it is and the printer gets the 3.
TEST(PrintSupportTest, HandleCopiesRepeatsOnlyWhatTheDriverCannot)
{
    const CopiesCase cases[] = {
        {"driver copies", {0, 1, 2}, 3, false, true, {0, 1, 2}, 3},
        {"sets, by the program", {0, 1}, 2, true, false, {0, 1, 0, 1}, 1},
        {"each page n times", {0, 1}, 3, false, false, {0, 0, 0, 1, 1, 1}, 1},
        {"marked pages only", {4, 2}, 2, true, false, {4, 2, 4, 2}, 1},
        {"one copy", {0, 1}, 1, true, false, {0, 1}, 1},
        {"zero counts as one", {0}, 0, false, false, {0}, 1},
        {"negative counts as one", {0}, -3, false, true, {0}, 1},
    };
    for (const CopiesCase &c : cases) {
        const printlib::CopiesPlan plan =
            printlib::HANDLECOPIES(c.pages, c.copies, c.collate, c.driver);
        EXPECT_EQ(plan.pages, c.expected) << c.what;
        EXPECT_EQ(plan.printerCopies, c.printerCopies) << c.what;
    }
}

TEST(PrintSupportTest, SupportedAnswerCanBeFixedAndReleased)
{
    printlib::setSupportedAnswer(1);
    EXPECT_EQ(printlib::SUPPORTED(printlib::PrinterProperty::Copies), 1);
    printlib::setSupportedAnswer(0);
    EXPECT_EQ(printlib::SUPPORTED(printlib::PrinterProperty::Collate, QStringLiteral("X")), 0);
    // Without a fixed answer the result depends on the machine, so either 0 or 1 is accepted.
    // Releasing it also keeps the fixed answer from reaching later tests.
    printlib::setSupportedAnswer(std::nullopt);
    const int asked = printlib::SUPPORTED(printlib::PrinterProperty::Copies);
    EXPECT_TRUE(asked == 0 || asked == 1);
}

} // namespace
