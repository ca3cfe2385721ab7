#pragma once

#include "data/integrity/CascadeOutcome.h"

#include <functional>

namespace data {

struct CascadeMember;
struct Relation;

// The transactional part of a delete routine: in one transaction with a lock
// time-out of 2 seconds, reads the record again by its position, removes its
// descendants level by level (each child's own children first), then the record.
// Shows nothing: the outcome names the warning. The files must be open.
class DeleteCascade
{
public:
    static constexpr int lockTimeoutSeconds = 2;

    // What the caller writes in the same transaction before the record goes (the record
    // still in its buffer); false with the error current and `file` the label it failed on.
    using BeforeDelete = std::function<bool(QString &file)>;

    static CascadeOutcome run(const CascadeMember &member, const BeforeDelete &before = {});
    // Removes the children of the relation's parent as its buffer holds it; inside
    // the transaction, rolled back on failure.
    static CascadeOutcome deleteChildren(const Relation &relation);
};

} // namespace data
