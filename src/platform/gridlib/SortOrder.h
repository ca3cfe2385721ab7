#pragma once

namespace gridlib {

// The order of the grid's rows or of its columns, from two of the five sort letters:
// the first says by what ("A" the title, "T" the total), the second which way ("A"
// ascending, "D" descending). Any other letter counts as "A".
struct SortOrder
{
    bool byTotal = false;
    bool descending = false;

    static SortOrder fromLetters(char by, char direction)
    {
        return {by == 'T' || by == 't', direction == 'D' || direction == 'd'};
    }
    bool operator==(const SortOrder &) const = default;
};

} // namespace gridlib
