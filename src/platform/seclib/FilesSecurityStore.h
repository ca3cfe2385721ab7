#pragma once

#include "platform/seclib/SecurityStore.h"

#include <initializer_list>
#include <vector>

namespace files {
class DataFile;
}

namespace seclib {

// The store on the keyed data files of the data folder (SEGUSU, SEGDIR, SEGACE,
// SEGSES). Each call opens what it needs in the current context and closes it again,
// so the files always follow their names: those of the given folder, or, with an
// empty folder, the names the data-path manager gives them.
class FilesSecurityStore : public SecurityStore
{
public:
    explicit FilesSecurityStore(const QString &dataFolder = {});

    static std::vector<files::DataFile *> dataFiles();

    static constexpr int lockTimeoutSeconds = 5;

    // Creates missing files; false (with lastError()) when the folder cannot hold them.
    bool isUsable() override;
    QString lastError() const override { return m_error; }
    std::optional<StoreFailure> lastFailure() const override { return m_failure; }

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
    class Opened;
    void pointFilesAtFolder();
    bool fail(const QString &what, const files::DataFile &file);
    // After a GET that found nothing: a failure unless the record is simply not there.
    void failUnlessNotFound(const QString &what, const files::DataFile &file);
    bool insertUser(StoredUser &user, bool onlyWhenEmpty);

    QString m_folder;
    QString m_error;
    std::optional<StoreFailure> m_failure;
};

} // namespace seclib
