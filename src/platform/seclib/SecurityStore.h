#pragma once

#include "platform/seclib/SecurityTypes.h"

#include "platform/files/ErrorSnapshot.h"

#include <QString>
#include <optional>
#include <vector>

namespace seclib {

// A call that could not be answered because a file could not be read or written (refused,
// locked, damaged): no answer of it says anything of the users or their rights.
struct StoreFailure
{
    QString file; // the NAME of the file that failed
    QString text; // as lastError() says it
    files::ErrorSnapshot error;
};

// Where users, rights, access names and sessions live: shared by every station that
// uses the same data folder. Each call is complete in itself (no transaction is left
// open between calls). Calls that change something return false on failure and leave
// the reason in lastError().
class SecurityStore
{
public:
    virtual ~SecurityStore() = default;

    virtual QString lastError() const = 0;
    // False (with lastError()) when its files cannot be opened or made: no answer of it
    // then says anything of the users.
    virtual bool isUsable() = 0;
    // Set when the last call failed on a file (a user or right not found is no failure);
    // cleared as each call starts.
    virtual std::optional<StoreFailure> lastFailure() const = 0;

    // ---- users ----
    virtual int countUsers() = 0;
    virtual std::vector<StoredUser> users() = 0; // by login
    virtual std::optional<StoredUser> userByLogin(const QString &login) = 0;
    virtual std::optional<StoredUser> userById(int16_t id) = 0;
    // Gives the user the next free number; false when the login exists or no number is left.
    virtual bool addUser(StoredUser &user) = 0;
    // Adds the user only when the store has none (two stations starting at once).
    virtual bool addFirstUser(StoredUser &user) = 0;
    virtual bool updateUser(const StoredUser &user) = 0;
    virtual bool removeUser(int16_t id) = 0; // and its rights

    // ---- rights ----
    virtual int32_t rights(int16_t userId, const QString &accessName) = 0; // 0 when none
    virtual bool setRights(int16_t userId, const QString &accessName, int32_t word) = 0;

    // ---- access names ----
    virtual bool declareAccess(const AccessDeclaration &declaration) = 0; // replaces the template
    virtual std::vector<AccessDeclaration> accessNames() = 0;             // by name

    // ---- sessions ----
    virtual int64_t openSession(SessionInfo &session) = 0; // gives it its id; 0 on failure
    virtual bool setSessionUser(int64_t sessionId, int16_t userId, const QString &login) = 0;
    // Marks the sessions as seen now; returns those that are gone (removed as expired).
    virtual std::vector<int64_t> touchSessions(const std::vector<int64_t> &sessionIds,
                                               int64_t now) = 0;
    virtual bool closeSession(int64_t sessionId) = 0;
    virtual bool removeSessionsSeenBefore(int64_t time) = 0;
    virtual std::vector<SessionInfo> sessions() = 0; // with the users' names
};

} // namespace seclib
