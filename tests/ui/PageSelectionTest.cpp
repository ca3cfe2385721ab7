#include "ui/preview/PageSelection.h"

#include <QString>
#include <gtest/gtest.h>

using ui::PageSelection;

namespace {

// The marked page numbers (1-based) of a selection.
std::vector<int> selected(const QString &text, int pages)
{
    std::vector<int> numbers;
    const auto marks = PageSelection::parse(text, pages);
    if (!marks)
        return {-1}; // "no change"
    for (size_t i = 0; i < marks->size(); ++i)
        if ((*marks)[i])
            numbers.push_back(int(i) + 1);
    return numbers;
}

} // namespace

TEST(PageSelection, EntriesOnASixPageReport)
{
    struct Case
    {
        const char *entry;
        std::vector<int> pages;
    } cases[] = {
        {"1,3-5", {1, 3, 4, 5}},
        {"5-3", {3, 4, 5}},
        {"-2", {1, 2}},
        {"4-", {4, 5, 6}},
        {"9", {}}, // beyond the last page: every mark goes
        {"pares", {2, 4, 6}},
        {"PARES", {2, 4, 6}},
        {"ímpares", {1, 3, 5}},
        {"Ímpares", {1, 3, 5}},
        {"impares", {}}, // without the accent it is no keyword, and no number
        {"Todas", {1, 2, 3, 4, 5, 6}},
        {"nada", {}},
        {"abc", {}},
        {"-", {}}, // both ends 0: page 0, no page
        {"0", {}},
        {"2,2,3", {2, 3}},
        {" 2 , 6 ", {2, 6}},
        {"1,3-5   ", {1, 3, 4, 5}},
        {"6-9", {6}},
        {"1-999999999", {1, 2, 3, 4, 5, 6}}, // a huge range costs no more than the pages
        {"x-3", {1, 2, 3}},                  // a start that is no number counts as 0
        {"1,,3", {1, 3}},
        {"00000000003", {}}, // items are cut to 10 characters: "0000000000"
        {"", {-1}},
        {"   ", {-1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(selected(QString::fromUtf8(c.entry), 6), c.pages) << c.entry;
}

TEST(PageSelection, NoPages)
{
    EXPECT_EQ(selected("todas", 0), std::vector<int>{});
    EXPECT_EQ(selected("1-", 0), std::vector<int>{});
}
