#include "data/audit/AutonumAudit.h"

#include "data/audit/AuditStop.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"
#include "platform/files/ProcessRegistry.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <algorithm>
#include <optional>

namespace data {

namespace {

// A table's highest entry number as this context last knew it, and the table's stamp then.
// Inside a write transaction no other station writes the trail or its history, and every
// write of this process to the table, a rollback to a savepoint and a new transaction
// change the stamp: while it stands, the number still holds and nothing is read.
template <class Table> struct KnownHighest
{
    const uint64_t *writes = nullptr;
    uint64_t generation = 0;
    int number = 0;

    static KnownHighest &ofContext() { return rt::Context::current().slot<KnownHighest>(); }

    std::optional<int> standing(files::DataFile &file) const
    {
        const uint64_t *now = file.writeCounter();
        if (!files::inTransaction() || !now || writes != now ||
            generation != files::registry::readGeneration(now))
            return std::nullopt;
        return number;
    }
    void keep(files::DataFile &file, int highest)
    {
        const uint64_t *now = file.writeCounter();
        *this = files::inTransaction() && now
                    ? KnownHighest{now, files::registry::readGeneration(now), highest}
                    : KnownHighest{};
    }
};

struct Trail;
struct History;

// The highest number the trail holds (0 when it is empty); its buffer's number is the
// caller's to set.
int highestTrailNumber()
{
    if (const auto known = KnownHighest<Trail>::ofContext().standing(Audit))
        return *known;
    auto &aud = Audit.rec();
    aud.INTERNALNUMBER.clear(1);
    // The number alone: the entries' images and memos are not read.
    return files::peekPrevious(Audit, aud.BYINTNUMBER, {&aud.INTERNALNUMBER})
               ? int(aud.INTERNALNUMBER)
               : 0;
}

// The highest number the history holds (0 when it is not open or empty); its buffer and
// position stay the caller's.
int highestMovedNumber()
{
    if (!AuditBck.isOpen())
        return 0;
    auto &known = KnownHighest<History>::ofContext();
    if (const auto number = known.standing(AuditBck))
        return *number;
    auto &bck = AuditBck.rec();
    const int held = bck.INTERNALNUMBER;
    bck.INTERNALNUMBER.clear(1);
    const bool found = files::peekPrevious(AuditBck, bck.BYINTNUMBER, {&bck.INTERNALNUMBER});
    const int highest = found ? int(bck.INTERNALNUMBER) : 0;
    bck.INTERNALNUMBER = held;
    if (found || files::errorCode() == files::RecordNotAvailable)
        known.keep(AuditBck, highest);
    else
        known = {};
    return highest;
}

} // namespace

void AuditEntryAdded(int number)
{
    // The entry's number is the trail's highest now: it was past the highest read.
    KnownHighest<Trail>::ofContext().keep(Audit, number);
}

int AutonumAudit(AuditNumbering &numbering)
{
    int number = highestTrailNumber() + 1;
    // Entries moved to the history keep their numbers: a number is never handed out twice.
    number = std::max(number, highestMovedNumber() + 1);
    if (number == numbering.lastTried) {
        if (!numbering.reported) {
            numbering.reported = true;
            AuditStop::report(QStringLiteral("SaveAuditFile AutonumAudit: Erro ao renumerar "
                                             "automaticamente o arquivo de auditoria..."));
        }
        ++number;
    } else {
        numbering.lastTried = number;
    }
    Audit.rec().INTERNALNUMBER = number;
    return number;
}

} // namespace data
