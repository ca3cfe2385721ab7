/*
 * Keeps who is logged in behind each handle and decides what that user may do, with everything
 * lasting kept in one SecurityStore. A store must be set first; login() then checks the password,
 * opens a session in the store and ties a new handle to the user's number and that session. Later
 * calls go from the handle through userOf(), which asks the store for the user again instead of
 * keeping a copy. Maintenance calls pass may() or administratorOf() before they change anything,
 * and neither lets a call through without a store. While a handle is open, a timer marks the
 * sessions as seen.
 */
#include "platform/seclib/Security.h"

#include "platform/seclib/FilesSecurityStore.h"
#include "platform/seclib/PasswordHash.h"

#include "platform/files/SqliteErrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

namespace seclib {

namespace {

// Entries are fixed-width texts: what counts is the text without trailing blanks.
QString clipped(const QString &text)
{
    // Only blanks at the end go: "AB  " becomes "AB", " AB" keeps its leading blank, and a text of
    // blanks alone becomes empty.
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

// A user still on the password it was given (the first user's from the settings
// file included) may do nothing but change it.
bool mustChange(const StoredUser &user)
{
    // Either flag is enough. addUser() and resetPassword() set both, and changePassword() clears
    // both in one update.
    return user.mustChangePassword || user.initialPassword;
}

} // namespace

Security &Security::instance()
{
    // The first call must come after the application object exists, because that object becomes
    // the parent and deletes this one with its other children. The static is a pointer, so no
    // second destruction happens at program exit.
    static Security *security = new Security(QCoreApplication::instance());
    return *security;
}

Security::Security(QObject *parent) : QObject(parent), m_station(QSysInfo::machineHostName())
{
    // Only the interval is set here, in milliseconds; the timer starts with the first login.
    m_heartbeat.setInterval(m_settings.heartbeatSeconds * 1000);
    connect(&m_heartbeat, &QTimer::timeout, this, &Security::heartbeat);
}

void Security::setSettings(const SecuritySettings &settings)
{
    m_settings = settings;
    // At least one second, since a QTimer with interval 0 fires on every pass of the event loop.
    // m_settings keeps the value as it was given.
    m_heartbeat.setInterval(std::max(1, settings.heartbeatSeconds) * 1000);
}

bool Security::setDataFolder(const QString &folder)
{
    auto store = std::make_unique<FilesSecurityStore>(folder);
    // Kept while its files are refused: every call opens them again, so the login says
    // why it cannot read the users, and goes once they are given back.
    const bool usable = store->isUsable();
    // The error is copied before the store is moved away below; afterwards the local pointer is
    // empty.
    if (!usable)
        m_error = store->lastError();
    setStore(std::move(store));
    return usable;
}

void Security::setStore(std::unique_ptr<SecurityStore> store)
{
    // The handles must go while the old store is still in place: logout() closes their sessions
    // through m_store, and their session numbers mean nothing in the new one.
    closeAllHandles();
    m_store = std::move(store);
}

void Security::setClock(std::function<int64_t()> secondsSinceEpoch)
{
    m_clock = std::move(secondsSinceEpoch);
}

void Security::shutdown()
{
    // Logged out first, because closing the sessions needs the store. Without a store login()
    // reports the users as unreadable, not the password as wrong.
    closeAllHandles();
    m_store.reset();
}

void Security::closeAllHandles()
{
    // logout() erases the entry it is given, so the loop takes the first one anew each time and
    // holds no iterator across the call.
    while (!m_handles.empty())
        logout(m_handles.begin()->first);
}

int64_t Security::now() const
{
    return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
}

bool Security::refuse(const QString &text)
{
    // The result is always false, so callers can write "return refuse(...)" or "stored ||
    // refuse(...)", where the text is set only if the store's call failed.
    m_error = text;
    return false;
}

int Security::countUsers()
{
    return m_store ? m_store->countUsers() : 0;
}

bool Security::insertFirstUser(const QString &login, const QString &name, const QString &password)
{
    if (!m_store)
        return refuse(QStringLiteral("Cadastro de usuários não disponível."));
    StoredUser user;
    user.login = clipped(login);
    user.name = clipped(name);
    // Hashed without trailing blanks because checkedLogin() removes them from the typed password
    // too; the two must stay alike or the password would not match.
    user.passwordHash = PasswordHash::hash(clipped(password));
    user.initialPassword = true;
    user.mustChangePassword = true; // the default login is published
    user.administrator = true;
    if (user.login.isEmpty() || user.passwordHash.isEmpty())
        return refuse(QStringLiteral("Login ou senha inválidos para o primeiro usuário."));
    return m_store->addFirstUser(user) || refuse(m_store->lastError());
}

std::optional<StoredUser> Security::checkedLogin(const QString &login, const QString &password)
{
    // An empty result has two meanings, told apart by this member: still empty, the login or
    // password was wrong; filled, the users could not be read. Callers must look at it right after
    // the call.
    m_usersUnread.clear();
    if (!m_store) {
        m_usersUnread = QStringLiteral("Não foi possível ler o cadastro de usuários.|Cadastro "
                                       "de usuários não disponível.");
        return std::nullopt;
    }
    const QString name = clipped(login);
    auto user = name.isEmpty() ? std::nullopt : m_store->userByLogin(name);
    if (!user) {
        // A blank login never reached the store, so a failure found there would belong to an
        // earlier call; hence the test of the name.
        if (const auto failure = m_store->lastFailure(); failure && !name.isEmpty())
            m_usersUnread =
                (files::refusesOnlyWriting(failure->error)
                     ? QStringLiteral("O sistema não deixa gravar no cadastro de "
                                      "usuários.|")
                     : QStringLiteral("Não foi possível ler o cadastro de usuários.|")) +
                failure->text;
        PasswordHash::verifyNothing(clipped(password));
        return std::nullopt;
    }
    // A wrong password leaves m_usersUnread empty, just as an unknown login does, so the caller
    // answers both with the same text.
    if (!PasswordHash::verify(user->passwordHash, clipped(password)))
        return std::nullopt;
    return user;
}

int64_t Security::openSession(const StoredUser &user)
{
    SessionInfo session;
    session.userId = user.id;
    session.login = user.login;
    session.station = m_station;
    session.processId = QCoreApplication::applicationPid();
    // One reading of the clock serves both times, so a new session starts with them equal.
    session.started = session.lastSeen = now();
    return m_store->openSession(session);
}

int32_t Security::login(const QString &login, const QString &password)
{
    // Cleared first, so that it stays empty when the login and password themselves are refused.
    m_loginStoreError.clear();
    auto user = checkedLogin(login, password);
    // Users that cannot be read (their file refused, locked) refuse no login as invalid.
    if (!user && !m_usersUnread.isEmpty()) {
        m_error = m_loginStoreError = m_usersUnread;
        return 0;
    }
    if (!user) {
        m_error = QStringLiteral("Login ou senha inválidos.");
        return 0;
    }
    // A user who must still change the password gets a session and a handle as well; it is
    // allowed() that gives such a user no rights. The store is present here, since checkedLogin()
    // returned a user.
    const int64_t session = openSession(*user);
    if (session == 0) {
        m_error = m_loginStoreError = m_store->lastError();
        return 0;
    }
    // Numbers count up from 1 and are not reused after a logout: log in as 1, log out, and the
    // next login gets 2. An old handle therefore does not come to mean another user, and 0 stays
    // free for nobody.
    const int32_t handle = m_nextHandle++;
    m_handles[handle] = {user->id, session};
    m_current = handle;
    // Calling start() on a running timer would begin its interval again, and logins in quick
    // succession would put off the next beat.
    if (!m_heartbeat.isActive())
        m_heartbeat.start();
    return handle;
}

void Security::logout(int32_t handle)
{
    auto it = m_handles.find(handle);
    // Logging out an unknown handle, or the same one twice, does nothing.
    if (it == m_handles.end())
        return;
    // The result is not looked at: the handle goes even if the session could not be closed, and
    // connectedUsers() drops such a session once it expires.
    if (m_store)
        m_store->closeSession(it->second.sessionId);
    m_handles.erase(it);
    // The map is ordered by handle, so its last entry is the newest one left. With 1, 2 and 3
    // open, logging out 3 makes 2 current, while logging out 1 leaves 3 current.
    if (m_current == handle)
        m_current = m_handles.empty() ? 0 : m_handles.rbegin()->first;
    if (m_handles.empty())
        m_heartbeat.stop();
}

std::optional<StoredUser> Security::userOf(int32_t handle)
{
    auto it = m_handles.find(handle);
    if (it == m_handles.end() || !m_store)
        return std::nullopt;
    // Empty also when the user has been removed or cannot be read, so a handle that is logged in
    // may still have no user here.
    return m_store->userById(it->second.userId);
}

bool Security::passwordChangeRequired(int32_t handle)
{
    auto user = userOf(handle);
    return user && mustChange(*user);
}

QString Security::currentLogin(int32_t handle)
{
    auto user = userOf(handle);
    return user ? user->login : QString();
}

QString Security::currentName(int32_t handle)
{
    auto user = userOf(handle);
    return user ? user->name : QString();
}

int16_t Security::userId(int32_t handle) const
{
    auto it = m_handles.find(handle);
    // Answered from memory without asking the store, unlike currentLogin() and currentName().
    return it == m_handles.end() ? 0 : it->second.userId;
}

bool Security::verifyPassword(int32_t handle, const QString &password)
{
    auto user = userOf(handle);
    if (!user) {
        PasswordHash::verifyNothing(clipped(password));
        return false;
    }
    return PasswordHash::verify(user->passwordHash, clipped(password));
}

PasswordChange Security::changePassword(int32_t handle, const QString &oldPassword,
                                        const QString &newPassword, const QString &verifyPassword)
{
    auto user = userOf(handle);
    if (!user)
        return PasswordChange::NotLoggedIn;
    // The old password is checked before anything is said about the new one.
    if (!PasswordHash::verify(user->passwordHash, clipped(oldPassword)))
        return PasswordChange::WrongPassword;
    const QString fresh = clipped(newPassword);
    if (fresh.isEmpty())
        return PasswordChange::Empty;
    // Measured without trailing blanks: 12 characters followed by blanks pass, 13 characters do
    // not.
    if (fresh.size() > passwordSize)
        return PasswordChange::TooLong;
    if (fresh != clipped(verifyPassword))
        return PasswordChange::Mismatch;
    if (fresh == clipped(oldPassword))
        return PasswordChange::SameAsOld;
    // Only the local copy changes until updateUser() writes hash and flags together, so a failure
    // before that leaves the stored user as it was.
    user->passwordHash = PasswordHash::hash(fresh);
    user->initialPassword = false;
    user->mustChangePassword = false;
    if (user->passwordHash.isEmpty()) {
        // No store call failed here, so an older text is cleared and cannot be shown as the
        // reason.
        m_error.clear();
        return PasswordChange::StoreFailed;
    }
    if (!m_store->updateUser(*user)) {
        m_error = m_store->lastError();
        return PasswordChange::StoreFailed;
    }
    return PasswordChange::Changed;
}

bool Security::changeLogin(int32_t handle, const QString &login, const QString &password)
{
    m_loginStoreError.clear();
    auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return refuse(QStringLiteral("Nenhum usuário conectado."));
    auto user = checkedLogin(login, password);
    if (!user && !m_usersUnread.isEmpty()) {
        m_loginStoreError = m_usersUnread;
        return refuse(m_loginStoreError);
    }
    if (!user)
        return refuse(QStringLiteral("Login ou senha inválidos."));
    // The stored session changes before the handle does; if that fails, the handle keeps its
    // former user.
    if (!m_store->setSessionUser(it->second.sessionId, user->id, user->login)) {
        m_loginStoreError = m_store->lastError();
        return refuse(m_loginStoreError);
    }
    it->second.userId = user->id;
    // Sent after the new number is in place, so a receiver asking currentLogin() gets the new
    // user. The iterator is not used after this, as a receiver may log the handle out.
    emit loginChanged(handle);
    return true;
}

bool Security::firstUserHasInitialPassword()
{
    if (!m_store || m_settings.firstUserLogin.isEmpty())
        return false;
    auto user = m_store->userByLogin(m_settings.firstUserLogin);
    // The flag alone would not do: resetPassword() sets it too, with the login as password, and
    // the hint would then show a password that does not work.
    return user && user->initialPassword &&
           PasswordHash::verify(user->passwordHash, m_settings.firstUserPassword);
}

QString Security::firstUserHint()
{
    if (!firstUserHasInitialPassword())
        return {};
    // Both values go into one arg() call, so a "%2" inside the login is not taken for a place to
    // fill.
    return QStringLiteral("Login: %1 e Senha: %2, ambos em maiúsculas")
        .arg(m_settings.firstUserLogin, m_settings.firstUserPassword);
}

int32_t Security::allowed(int32_t handle, const QString &accessName)
{
    m_rightsFailure.reset();
    if (!isLoggedIn(handle) || !m_store)
        return 0;
    auto user = userOf(handle);
    // Each store call clears the failure of the one before, so it must be taken before any other
    // call.
    if (!user)
        m_rightsFailure = m_store->lastFailure(); // read now: a failure of this call
    // Until its initial password is changed a user may open nothing.
    if (!user || mustChange(*user))
        return 0;
    // -1 has all bits set, so any test of a right succeeds without a stored word.
    if (user->administrator)
        return -1;
    // Trimmed as in declareAccess(), so both use the same name.
    const int32_t word = m_store->rights(user->id, accessName.trimmed());
    m_rightsFailure = m_store->lastFailure();
    return word;
}

bool Security::declareAccess(const QString &accessName, const QString &rightsTemplate)
{
    if (!m_store)
        return refuse(QStringLiteral("Cadastro de acessos não disponível."));
    const QString name = accessName.trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("Nome de acesso em branco."));
    return m_store->declareAccess({name, rightsTemplate}) || refuse(m_store->lastError());
}

std::vector<AccessDeclaration> Security::accessNames()
{
    return m_store ? m_store->accessNames() : std::vector<AccessDeclaration>{};
}

QString Security::messageText(const QString &key)
{
    if (key.compare(u"AccessRestricted", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Acesso restrito.|Você não tem permissão para usar esta rotina.|"
                              "Peça a liberação ao administrador do sistema.");
    return QStringLiteral("Operação não permitida.");
}

std::optional<StoredUser> Security::administratorOf(int32_t handle)
{
    auto user = userOf(handle);
    // An administrator who must still change the password does not count as one.
    if (!user || !user->administrator || mustChange(*user))
        return std::nullopt;
    return user;
}

bool Security::may(int32_t handle, int32_t right)
{
    // The right counts only together with MayOpen. For MayChange the mask is 1 | 4 = 5: a word of
    // 13 passes, a word of 4 does not. A right of 0 asks for MayOpen alone.
    if ((allowed(handle, maintenanceAccessName()) & (MayOpen | right)) == (MayOpen | right))
        return true;
    return refuse(QStringLiteral("Você não tem permissão para esta operação."));
}

bool Security::addUser(int32_t handle, const QString &login, const QString &name)
{
    if (!may(handle, MayAdd))
        return false;
    StoredUser user;
    user.login = clipped(login).trimmed();
    user.name = clipped(name).trimmed();
    if (user.login.isEmpty())
        return refuse(QStringLiteral("Digite o login do novo usuário."));
    // The login also serves as the first password, so it shares that limit.
    if (user.login.size() > passwordSize)
        return refuse(QStringLiteral("O login pode ter no máximo 12 caracteres."));
    // Gives the exact reason early; addUser() of the store still refuses a login that another
    // station added in between.
    if (m_store->userByLogin(user.login))
        return refuse(QStringLiteral("Já existe um usuário com este login."));
    // The initial password is the login, to be changed at the first login.
    user.passwordHash = PasswordHash::hash(user.login);
    user.initialPassword = true;
    user.mustChangePassword = true;
    if (user.passwordHash.isEmpty() || !m_store->addUser(user))
        return refuse(QStringLiteral("Não foi possível incluir o usuário: ") +
                      m_store->lastError());
    return true;
}

bool Security::renameUser(int32_t handle, int16_t id, const QString &name)
{
    if (!may(handle, MayChange))
        return false;
    // No test of m_store is needed, since may() fails without one.
    auto user = m_store->userById(id);
    if (!user)
        return refuse(QStringLiteral("Usuário não encontrado."));
    user->name = clipped(name).trimmed();
    return m_store->updateUser(*user) || refuse(m_store->lastError());
}

bool Security::resetPassword(int32_t handle, int16_t id)
{
    if (!may(handle, MayChange))
        return false;
    auto user = m_store->userById(id);
    if (!user)
        return refuse(QStringLiteral("Usuário não encontrado."));
    // Whoever resets a password knows the new one and could log in as that user.
    if (!administratorOf(handle))
        return refuse(QStringLiteral("Só um administrador pode reiniciar a senha de outro."));
    user->passwordHash = PasswordHash::hash(user->login);
    user->initialPassword = true;
    user->mustChangePassword = true;
    if (user->passwordHash.isEmpty())
        return refuse(QStringLiteral("Não foi possível gerar a senha."));
    return m_store->updateUser(*user) || refuse(m_store->lastError());
}

bool Security::removeUser(int32_t handle, int16_t id)
{
    if (!may(handle, MayRemove))
        return false;
    // Holds for administrators too, so the acting user is still there afterwards.
    if (id == userId(handle))
        return refuse(QStringLiteral("Você não pode excluir o seu próprio usuário."));
    auto user = m_store->userById(id);
    if (!user)
        return refuse(QStringLiteral("Usuário não encontrado."));
    if (user->administrator && !administratorOf(handle))
        return refuse(QStringLiteral("Só um administrador pode excluir outro administrador."));
    return m_store->removeUser(id) || refuse(m_store->lastError());
}

bool Security::setAdministrator(int32_t handle, int16_t id, bool administrator)
{
    auto self = administratorOf(handle);
    if (!self)
        return refuse(QStringLiteral("Só um administrador pode alterar esta opção."));
    // Only another administrator can take the option away, so this call leaves at least the acting
    // one.
    if (id == self->id && !administrator)
        return refuse(QStringLiteral("Você não pode retirar os seus próprios direitos."));
    auto user = m_store->userById(id);
    if (!user)
        return refuse(QStringLiteral("Usuário não encontrado."));
    user->administrator = administrator;
    return m_store->updateUser(*user) || refuse(m_store->lastError());
}

bool Security::setRights(int32_t handle, int16_t id, const QString &accessName, int32_t word)
{
    if (!may(handle, MayChange))
        return false;
    const QString name = accessName.trimmed();
    if (!m_store->userById(id))
        return refuse(QStringLiteral("Usuário não encontrado."));
    // The bits that differ, given or taken: from 3 to 5 the result is 6, meaning 2 is taken and 4
    // is given. Saving an unchanged word gives 0 and skips the checks below.
    const int32_t changed = word ^ m_store->rights(id, name);
    if (!administratorOf(handle) && changed != 0) {
        // Without these anyone who edits rights could hand out, or take, every right.
        if (id == userId(handle))
            return refuse(QStringLiteral("Você não pode alterar os seus próprios direitos."));
        if (name.compare(maintenanceAccessName(), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral(
                "Só um administrador pode alterar os direitos de manutenção de usuários."));
        // Refuses if a changed bit is missing from the caller's own word: with changed 6 and an
        // own word of 3, bit 4 remains. Taking a right away needs it just as giving it does.
        if (changed & ~allowed(handle, name))
            return refuse(
                QStringLiteral("Você só pode conceder ou retirar direitos que você mesmo possui."));
    }
    return m_store->setRights(id, name, word) || refuse(m_store->lastError());
}

std::vector<StoredUser> Security::users(int32_t handle)
{
    if (!may(handle, 0))
        return {};
    auto list = m_store->users();
    // Only the returned copies lose the hash. The maintenance calls take a user's number and read
    // the user again, so the emptied field is not written back.
    for (auto &u : list)
        u.passwordHash.clear(); // the windows have no use for it
    return list;
}

std::vector<SessionInfo> Security::connectedUsers()
{
    if (!m_store)
        return {};
    // At time 1000 with an expiry of 180 seconds, sessions last seen before 820 are removed, and
    // only then is the list read.
    m_store->removeSessionsSeenBefore(now() - m_settings.sessionExpirySeconds);
    return m_store->sessions();
}

void Security::heartbeat()
{
    if (!m_store || m_handles.empty())
        return;
    // All sessions of this process are marked in one store call.
    std::vector<int64_t> ids;
    for (const auto &[handle, in] : m_handles)
        ids.push_back(in.sessionId);
    const auto gone = m_store->touchSessions(ids, now());
    // Counted as gone by another station while this one was busy: say so again.
    for (auto &[handle, in] : m_handles) {
        if (std::find(gone.begin(), gone.end(), in.sessionId) == gone.end())
            continue;
        // The handle stays the same and only its session number is replaced. If no session can be
        // opened the old number remains, so the next beat finds it gone and tries again.
        if (auto user = m_store->userById(in.userId))
            if (const int64_t session = openSession(*user))
                in.sessionId = session;
    }
}

} // namespace seclib
