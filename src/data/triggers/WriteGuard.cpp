/*
 * Keeps one map of guards for the whole program, keyed by file address, and one last refusal text
 * for each context. writeAllowed() runs the guard and stores its text; writeRefusal() compares a
 * saved error with it.
 */
#include "data/triggers/WriteGuard.h"

#include "platform/rt/Context.h"

#include <map>

namespace data {

namespace {

std::map<const files::DataFile *, WriteGuard> &guards()
{
    static std::map<const files::DataFile *, WriteGuard> registered;
    return registered;
}

// This context's last refusal, which tells it from a record held elsewhere (same code).
struct LastRefusal
{
    QString text;
};

QString &lastRefusal()
{
    return rt::Context::current().slot<LastRefusal>().text;
}

} // namespace

void setWriteGuard(const files::DataFile &file, WriteGuard guard)
{
    if (guard)
        guards()[&file] = std::move(guard);
    else
        guards().erase(&file);
}

bool hasWriteGuard(const files::DataFile &file)
{
    return guards().count(&file) != 0;
}

bool writeAllowed(const files::DataFile &file, const files::RecordBase &stored,
                  const files::RecordBase *changed)
{
    const auto found = guards().find(&file);
    if (found == guards().end())
        return true;
    const QString refusal = found->second(stored, changed);
    // Going on leaves the text of an earlier refusal in place.
    if (refusal.isEmpty())
        return true;
    lastRefusal() = refusal;
    files::setError(writeRefused, refusal);
    return false;
}

QString writeRefusal(int code, const QString &text)
{
    // The code alone is not enough, since a real lock carries it too; an empty text does not count
    // as a refusal.
    return code == writeRefused && !text.isEmpty() && text == lastRefusal() ? text : QString();
}

} // namespace data
