#pragma once

#include "platform/seclib/PasswordChange.h"
#include "platform/seclib/SecuritySettings.h"
#include "platform/seclib/SecurityStore.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace seclib {

// The login and access-rights layer of the process: who is logged in behind which
// handle, what a user may do, and the users, rights and sessions of the data folder.
// Handles are numbers of this process only (0: nobody); a handle stays valid until
// logout, and a change of login swaps the user behind it.
class Security : public QObject
{
    Q_OBJECT

public:
    static Security &instance();

    static constexpr int passwordSize = 12; // the entries' width
    // The library's own access name, for the user maintenance window.
    static QString maintenanceAccessName() { return QStringLiteral("Manutenção de Usuários"); }
    static QString maintenanceTemplate()
    {
        return QStringLiteral("Access|Incluir|Alterar|Excluir");
    }
    enum MaintenanceRight : int32_t
    {
        MayOpen = 1,
        MayAdd = 2,
        MayChange = 4,
        MayRemove = 8,
    };

    // ---- set-up ----
    void setSettings(const SecuritySettings &settings);
    const SecuritySettings &settings() const { return m_settings; }
    // The store of the data folder; every handle of the previous folder is logged out.
    // An empty folder follows the names the data-path manager gives the files.
    bool setDataFolder(const QString &folder);
    void setStore(std::unique_ptr<SecurityStore> store);
    SecurityStore *store() const { return m_store.get(); }
    void setStation(const QString &station) { m_station = station; }
    QString station() const { return m_station; }
    void setClock(std::function<int64_t()> secondsSinceEpoch);
    void setSuperUserCode(const QString &code) { m_superUserCode = code; } // grants nothing
    void shutdown(); // logs out every handle and lets the store go
    QString lastError() const { return m_error; }

    // ---- users and login ----
    int countUsers();
    // Only on an empty store; the first user is an administrator.
    bool insertFirstUser(const QString &login, const QString &name, const QString &password);
    int32_t login(const QString &login, const QString &password); // handle, or 0 when refused
    // Why the last login or change of login failed without refusing its login and password
    // (the users could not be read, or its session could not be written); empty when they
    // were refused.
    QString loginStoreError() const { return m_loginStoreError; }
    void logout(int32_t handle);
    bool isLoggedIn(int32_t handle) const { return m_handles.count(handle) != 0; }
    int32_t currentHandle() const { return m_current; } // the last handle given (0: none)
    bool passwordChangeRequired(int32_t handle);
    QString currentLogin(int32_t handle);
    QString currentName(int32_t handle);
    int16_t userId(int32_t handle) const; // fits a SHORT; 0 for nobody
    bool verifyPassword(int32_t handle, const QString &password);
    PasswordChange changePassword(int32_t handle, const QString &oldPassword,
                                  const QString &newPassword, const QString &verifyPassword);
    // Another user takes the handle over; false (and nothing changes) when refused.
    bool changeLogin(int32_t handle, const QString &login, const QString &password);
    // The login window may show the first user's credentials only while unchanged.
    bool firstUserHasInitialPassword();
    QString firstUserHint();

    // ---- rights ----
    int32_t allowed(int32_t handle, const QString &accessName); // bit 0: may open
    // Why the last allowed() gave 0 without knowing the rights: the user or the rights
    // could not be read. Empty when its answer was the stored one.
    std::optional<StoreFailure> rightsFailure() const { return m_rightsFailure; }
    bool declareAccess(const QString &accessName, const QString &rightsTemplate);
    std::vector<AccessDeclaration> accessNames();
    static QString messageText(const QString &key); // "AccessRestricted" -> Portuguese text

    // ---- maintenance, each checked against the handle's rights ----
    bool addUser(int32_t handle, const QString &login, const QString &name);
    bool renameUser(int32_t handle, int16_t userId, const QString &name);
    bool resetPassword(int32_t handle, int16_t userId); // back to the login, to be changed
    bool removeUser(int32_t handle, int16_t userId);
    bool setAdministrator(int32_t handle, int16_t userId, bool administrator);
    bool setRights(int32_t handle, int16_t userId, const QString &accessName, int32_t word);
    std::vector<StoredUser> users(int32_t handle);

    // ---- sessions ----
    std::vector<SessionInfo> connectedUsers(); // without the expired ones
    void heartbeat();

signals:
    void loginChanged(int32_t handle);

private:
    struct LoggedIn
    {
        int16_t userId = 0;
        int64_t sessionId = 0;
    };
    explicit Security(QObject *parent = nullptr);
    int64_t now() const;
    std::optional<StoredUser> userOf(int32_t handle);
    std::optional<StoredUser> checkedLogin(const QString &login, const QString &password);
    bool may(int32_t handle, int32_t right);
    // The user behind the handle when an administrator who may act (password changed).
    std::optional<StoredUser> administratorOf(int32_t handle);
    bool refuse(const QString &text);
    int64_t openSession(const StoredUser &user);
    void closeAllHandles();

    SecuritySettings m_settings;
    std::unique_ptr<SecurityStore> m_store;
    std::map<int32_t, LoggedIn> m_handles;
    int32_t m_nextHandle = 1;
    int32_t m_current = 0;
    QString m_station;
    QString m_superUserCode;
    QString m_error;
    QString m_loginStoreError;
    QString m_usersUnread; // why the last login could not read its user, as the login says it
    std::optional<StoreFailure> m_rightsFailure;
    std::function<int64_t()> m_clock;
    QTimer m_heartbeat;
};

} // namespace seclib
