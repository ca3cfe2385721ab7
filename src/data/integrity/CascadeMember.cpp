/*
 * Remembers which record a file's buffer holds and reads it again later, by the position key or,
 * without one, by the record position. A position from position() must go back to reget() of the
 * same member.
 */
#include "data/integrity/CascadeMember.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

#include <cstring>

namespace data {

QByteArray CascadeMember::position() const
{
    if (positionKey)
        return file->position(positionKey());
    const qint64 at = file->pointer();
    return QByteArray(reinterpret_cast<const char *>(&at), sizeof at);
}

bool CascadeMember::reget(const QByteArray &position) const
{
    qint64 at = 0;
    if (position.size() == sizeof at)
        std::memcpy(&at, position.constData(), sizeof at);
    // This check also covers keyed positions: one that is not eight bytes long leaves at as 0 and
    // is refused here.
    if (at <= 0) { // no record was read: position 0 would only forget the current one
        files::setError(files::RecordNotAvailable);
        return false;
    }
    if (positionKey)
        return file->reget(positionKey(), position);
    return file->getPosition(at);
}

bool CascadeMember::regetByKey() const
{
    // A key that allows duplicates could name another record.
    if (!positionKey || !positionKey().info().unique()) {
        // No file call has run, so the error is set by hand for the caller to find.
        files::setError(files::RecordNotAvailable);
        return false;
    }
    return file->get(positionKey());
}

QString CascadeMember::positionKeyName() const
{
    if (!positionKey)
        return {};
    return file->prefix() + u':' + positionKey().info().name;
}

} // namespace data
