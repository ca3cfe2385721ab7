#pragma once

#include <QString>
#include <functional>

namespace data {

// Who writes an audit entry: the user number and the station name, each taken from a
// source that the start-up sets (the security layer's user id, the station name read
// at start-up). Until then the user is 0 and the station is the computer's name.
class AuditIdentity
{
public:
    static constexpr int stationSize = 20;

    static void setUserSource(std::function<int()> source);        // empty: back to 0
    static void setStationSource(std::function<QString()> source); // empty: computer name

    static int user();
    static QString station(); // at most 20 characters
};

} // namespace data
