#pragma once

#include "data/integrity/CascadeOutcome.h"

namespace data {

struct CascadeMember;
struct Relation;

// The transactional part of an update routine: in one transaction with a lock
// time-out of 2 seconds, stores the record of the buffer under change detection and
// carries a change of its link key to every descendant (each child's own children
// before the child is stored). Shows nothing: the outcome names the warning. The
// files must be open; the parent's link key was saved when it was read.
class UpdateCascade
{
public:
    static constexpr int lockTimeoutSeconds = 2;

    // Result 2 (changed by another station): the buffer then holds the stored
    // version, watched again, and its link key is saved anew.
    static CascadeOutcome run(const CascadeMember &member, bool showRefreshNotice);
    // The same inside the caller's open transaction, which must cover the file and its
    // children: a savepoint instead of BEGIN and COMMIT, and a failure undoes only what
    // the update wrote; the caller commits or rolls back.
    static CascadeOutcome runWithin(const CascadeMember &member, bool showRefreshNotice);

    // Whether the parent's buffer differs from its saved link key in this relation.
    static bool linkChanged(const Relation &relation);
    // Gives the children holding the parent's saved values its buffer's values;
    // inside the transaction, rolled back on failure.
    static CascadeOutcome updateChildren(const Relation &relation);

private:
    // Stores the record and carries its link key, inside the transaction.
    static CascadeOutcome store(const CascadeMember &member, bool showRefreshNotice);
};

} // namespace data
