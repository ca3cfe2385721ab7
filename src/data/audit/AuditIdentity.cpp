/*
 * Keeps the two identity sources in function-local statics, created on first use, so a setter may
 * run during static initialisation, and calls them anew at each query.
 */
#include "data/audit/AuditIdentity.h"

#include <QSysInfo>

namespace data {

namespace {
std::function<int()> &userSource()
{
    static std::function<int()> source;
    return source;
}
std::function<QString()> &stationSource()
{
    static std::function<QString()> source;
    return source;
}
} // namespace

void AuditIdentity::setUserSource(std::function<int()> source)
{
    userSource() = std::move(source);
}

void AuditIdentity::setStationSource(std::function<QString()> source)
{
    stationSource() = std::move(source);
}

int AuditIdentity::user()
{
    return userSource() ? userSource()() : 0;
}

QString AuditIdentity::station()
{
    // Looked up once, on the first call, even when a station source is set.
    static const QString computer = QSysInfo::machineHostName();
    const auto name = stationSource() ? stationSource()() : computer;
    return name.left(stationSize);
}

} // namespace data
