#pragma once

#include "data/integrity/CascadeOutcome.h"

namespace stock {

// What a posting's transactional part ended with (0 saved, 1 failed, 2 changed by
// another station) and the numbered warning to show once the transaction is over: the
// same account a cascade gives.
using PostingOutcome = data::CascadeOutcome;

// The numbered file warnings the postings show.
namespace warning {
constexpr int add = 14;
constexpr int update = 15;
constexpr int transaction = 34;
constexpr int refresh = 38;
} // namespace warning

} // namespace stock
