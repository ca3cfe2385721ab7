#pragma once

#include <QString>
#include <cstdint>

namespace seclib {

// A user as the store keeps it. The password is only ever an Argon2id hash string.
struct StoredUser
{
    int16_t id = 0; // 1..32767: fits the audit's and the message counters' SHORT
    QString login;
    QString name;
    QByteArray passwordHash;
    bool initialPassword = true; // still the password the user was created with
    bool mustChangePassword = false;
    bool administrator = false; // every bit on every access name
};

// An access name and its rights template ("Access|Name1|...|Name31").
struct AccessDeclaration
{
    QString accessName;
    QString rightsTemplate;
};

// One logged-in user at one station. Times are seconds since the epoch (UTC).
struct SessionInfo
{
    int64_t id = 0;
    int16_t userId = 0;
    QString login;
    QString name;
    QString station;
    int64_t processId = 0;
    int64_t started = 0;
    int64_t lastSeen = 0;
};

} // namespace seclib
