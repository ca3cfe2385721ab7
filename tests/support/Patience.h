#pragma once

// How long a test waits for something that must happen. Every wait ends as soon as
// its condition holds, so a long limit costs nothing on a quiet machine; it is long
// enough for a sanitizer build on a loaded two-core machine. A check that something
// does NOT happen waits a short, explicit time instead.
namespace testing_patience {
inline constexpr int limit = 5 * 60 * 1000;
}
