/*
 * Declares a SecurityStore on one SQLite connection, held from constructor to destructor. Failed
 * changes return false or 0 with the reason in lastError(), except touchSessions(), which returns
 * an empty list. Lookups that fail look the same as finding nothing.
 */
#pragma once

#include "platform/seclib/SecurityStore.h"

// Declared here so that users of this header need not include sqlite3.h.
struct sqlite3;

namespace seclib {

// The store as tables of the data folder's database ("trevolandime.db3"), next to
// the data files, so every station that opens that folder shares it.
class SqliteSecurityStore : public SecurityStore
{
public:
    explicit SqliteSecurityStore(const QString &dataFolder);
    ~SqliteSecurityStore() override;
    // A copy would close the same connection twice.
    SqliteSecurityStore(const SqliteSecurityStore &) = delete;
    SqliteSecurityStore &operator=(const SqliteSecurityStore &) = delete;

    static QString databaseName() { return QStringLiteral("trevolandime.db3"); }
    // False when opening the database or creating its tables failed; the object does not try
    // again.
    bool isOpen() const { return m_db != nullptr; }
    // A later success does not clear the text, so it is meaningful only right after a failure.
    QString lastError() const override { return m_error; }

    int countUsers() override;
    std::vector<StoredUser> users() override;
    std::optional<StoredUser> userByLogin(const QString &login) override;
    std::optional<StoredUser> userById(int16_t id) override;
    bool addUser(StoredUser &user) override;
    bool addFirstUser(StoredUser &user) override;
    bool updateUser(const StoredUser &user) override;
    bool removeUser(int16_t id) override;

    int32_t rights(int16_t userId, const QString &accessName) override;
    bool setRights(int16_t userId, const QString &accessName, int32_t word) override;

    bool declareAccess(const AccessDeclaration &declaration) override;
    std::vector<AccessDeclaration> accessNames() override;

    int64_t openSession(SessionInfo &session) override;
    bool setSessionUser(int64_t sessionId, int16_t userId, const QString &login) override;
    std::vector<int64_t> touchSessions(const std::vector<int64_t> &sessionIds,
                                       int64_t now) override;
    bool closeSession(int64_t sessionId) override;
    bool removeSessionsSeenBefore(int64_t time) override;
    std::vector<SessionInfo> sessions() override;

private:
    class Statement;
    bool exec(const char *sql);
    bool fail(const QString &what);
    bool insertUser(StoredUser &user, bool onlyWhenEmpty);

    sqlite3 *m_db = nullptr;
    QString m_error;
};

} // namespace seclib
