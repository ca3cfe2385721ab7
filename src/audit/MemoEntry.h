#pragma once

#include <QString>
#include <array>

namespace audit {

// One entry of the audit windows' memo queue: entry 1 holds the memo texts of the
// audit entry shown, entry 2 those of its earlier image.
struct MemoEntry
{
    static constexpr int memoSlots = 5;
    static constexpr int textSize = 8000;

    int id = 0;
    std::array<QString, memoSlots> memo; // MEMOFIELD1 to MEMOFIELD5

    const QString &field(int n) const { return memo[n - 1]; } // n from 1
};

} // namespace audit
