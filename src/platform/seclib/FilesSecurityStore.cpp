/*
 * Stores users, rights, declared access names and sessions in four data files. An operation first
 * builds an Opened guard, which resets the last failure, points the files at the store's folder
 * and opens those it needs until the call returns. Data then passes through each file's single
 * record buffer: key fields are filled in before a get(), and the fields are read or changed after
 * it. Steps that must hold together run inside a Transaction and end with commit(). File errors
 * are kept by fail() for the caller to look up.
 */
#include "platform/seclib/FilesSecurityStore.h"

#include "platform/seclib/SecurityFiles.h"

#include "platform/files/BusyText.h"
#include "platform/files/FileName.h"

#include <QDir>
#include <algorithm>

namespace seclib {

namespace {

// The largest int16_t, the type of a user number; insertUser() counts in int and checks against
// this before narrowing.
constexpr int highestUserId = 32767;

QString fileError(const QString &what, const files::DataFile &file)
{
    // A clerk can do something about another station's lock: wait and try again.
    if (files::errorCode() == files::FileLocked)
        return files::busyText(file.label());
    // The file the system refused (a full disk, a read-only one) is named, where the error
    // text does not name it already.
    const QString name = file.name().trimmed();
    // A file with no name yet is resolved by its label. Native separators matter for the
    // contains() test below as well as for display.
    const QString database = QDir::toNativeSeparators(
        files::FileName::resolve(name.isEmpty() ? file.label() : name).database);
    QString text =
        QStringLiteral("%1: erro %2 (%3)").arg(what).arg(files::errorCode()).arg(files::error());
    if (!text.contains(database))
        text += QStringLiteral(" no arquivo %1").arg(database);
    return text;
}

// Copies the SEGUSU record now in the buffer, so a get() or next() must have succeeded just
// before.
StoredUser readUser()
{
    const auto &r = SEGUSU.rec();
    StoredUser u;
    u.id = r.ID;
    u.login = r.LOGIN.clipped();
    u.name = r.NOME.clipped();
    // writeUser() turns the hash back with fromLatin1(); the two conversions must stay a pair or
    // stored hashes stop matching.
    u.passwordHash = r.SENHA.clipped().toLatin1();
    u.initialPassword = r.SENHAINICIAL != 0;
    u.mustChangePassword = r.TROCARSENHA != 0;
    u.administrator = r.ADMINISTRADOR != 0;
    return u;
}

// Fills the buffer only; the caller's add() or put() writes it. Fields not set here keep what the
// buffer held, which is why insertUser() clears it first and updateUser() reads the record first.
void writeUser(const StoredUser &u)
{
    auto &r = SEGUSU.rec();
    r.ID = u.id;
    r.LOGIN = u.login;
    r.NOME = u.name;
    r.SENHA = QString::fromLatin1(u.passwordHash);
    r.SENHAINICIAL = u.initialPassword ? 1 : 0;
    r.TROCARSENHA = u.mustChangePassword ? 1 : 0;
    r.ADMINISTRADOR = u.administrator ? 1 : 0;
}

bool getUser(int16_t id)
{
    auto &r = SEGUSU.rec();
    r.ID = id;
    return SEGUSU.get(r.CHAVE_ID);
}

} // namespace

// The files one call needs, open in the current context for the call's length
// (those already open stay as they were).
class FilesSecurityStore::Opened
{
public:
    Opened(FilesSecurityStore &store, std::initializer_list<files::DataFile *> list)
    {
        // With the old failure gone, one found after the call belongs to that call and not to an
        // earlier one.
        store.m_failure.reset();
        store.pointFilesAtFolder();
        for (files::DataFile *file : list) {
            if (file->isOpen())
                continue;
            bool ok = file->open();
            // Only a missing file is created; a refusal or a lock goes straight to fail().
            if (!ok && files::errorCode() == files::FileNotFound)
                ok = file->createIfMissing() && file->open(); // another station may make it first
            if (ok && !file->isOpen())
                ok = file->open();
            if (!ok) {
                store.fail(QStringLiteral("abrir ") + file->label(), *file);
                m_ok = false;
                // The constructor still completes here, so the destructor runs and closes the
                // files opened before the one that failed.
                return;
            }
            m_opened.push_back(file);
        }
    }
    ~Opened()
    {
        for (files::DataFile *file : m_opened)
            file->close();
    }
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;

    bool ok() const { return m_ok; }

private:
    std::vector<files::DataFile *> m_opened;
    bool m_ok = true;
};

FilesSecurityStore::FilesSecurityStore(const QString &dataFolder) : m_folder(dataFolder) {}

std::vector<files::DataFile *> FilesSecurityStore::dataFiles()
{
    return {&SEGUSU, &SEGDIR, &SEGACE, &SEGSES};
}

void FilesSecurityStore::pointFilesAtFolder()
{
    // Without a folder the files keep the names they already have.
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    for (files::DataFile *file : dataFiles())
        file->setName(dir.filePath(file->label()));
}

// Answers false in every case, so callers can write "put() || fail(...)" as their result.
bool FilesSecurityStore::fail(const QString &what, const files::DataFile &file)
{
    // The text must be built before takeError(), because fileError() reads the current error.
    m_error = fileError(what, file);
    m_failure = StoreFailure{file.name(), m_error, files::takeError()};
    return false;
}

// A record that is not there is an ordinary answer. Leaving m_failure empty lets the caller tell
// "no such user" from "could not be read". Call it right after the failed read, while the error
// code is still that read's.
void FilesSecurityStore::failUnlessNotFound(const QString &what, const files::DataFile &file)
{
    if (files::errorCode() != files::RecordNotFound)
        fail(what, file);
}

bool FilesSecurityStore::isUsable()
{
    // Opening also creates whichever of the four is missing, so this check can leave new files in
    // the folder.
    Opened files(*this, {&SEGUSU, &SEGDIR, &SEGACE, &SEGSES});
    return files.ok();
}

int FilesSecurityStore::countUsers()
{
    Opened files(*this, {&SEGUSU});
    // 0 also comes back when the file cannot be opened; only the recorded failure tells that from
    // an empty file.
    return files.ok() ? static_cast<int>(SEGUSU.records()) : 0;
}

std::vector<StoredUser> FilesSecurityStore::users()
{
    std::vector<StoredUser> result;
    Opened files(*this, {&SEGUSU});
    if (!files.ok())
        return result;
    SEGUSU.setKeyOrder(SEGUSU.rec().CHAVE_LOGIN);
    while (SEGUSU.next())
        result.push_back(readUser());
    return result;
}

std::optional<StoredUser> FilesSecurityStore::userByLogin(const QString &login)
{
    Opened files(*this, {&SEGUSU});
    if (!files.ok() || login.isEmpty())
        return std::nullopt;
    auto &r = SEGUSU.rec();
    r.LOGIN = login;
    // A login longer than the field would match its cut form: never the same user.
    if (r.LOGIN.clipped() != login)
        return std::nullopt;
    if (!SEGUSU.get(r.CHAVE_LOGIN)) {
        failUnlessNotFound(QStringLiteral("ler usuário"), SEGUSU);
        return std::nullopt;
    }
    return readUser();
}

std::optional<StoredUser> FilesSecurityStore::userById(int16_t id)
{
    Opened files(*this, {&SEGUSU});
    if (!files.ok())
        return std::nullopt;
    if (!getUser(id)) {
        failUnlessNotFound(QStringLiteral("ler usuário"), SEGUSU);
        return std::nullopt;
    }
    return readUser();
}

bool FilesSecurityStore::insertUser(StoredUser &user, bool onlyWhenEmpty)
{
    Opened files(*this, {&SEGUSU});
    if (!files.ok())
        return false;
    // The emptiness check, the search for a number and the add() share one lock, so two stations
    // cannot both create the first user or pick the same number.
    files::Transaction tx({&SEGUSU}, lockTimeoutSeconds);
    if (!tx.active())
        return fail(QStringLiteral("travar os usuários"), SEGUSU);
    if (onlyWhenEmpty && SEGUSU.records() != 0) {
        // Only the text is set: no file failed, so m_failure stays empty.
        m_error = QStringLiteral("já existem usuários");
        return false;
    }
    auto &r = SEGUSU.rec();
    // The next number after the highest; past the last one, the first gap.
    int id = 1;
    SEGUSU.setKeyOrder(r.CHAVE_ID);
    // In ID order previous() starts from the end and reads the highest number: 41 gives 42. On an
    // empty file it fails and id stays 1.
    if (SEGUSU.previous())
        id = r.ID + 1;
    if (id > highestUserId) {
        id = 1;
        SEGUSU.setKeyOrder(r.CHAVE_ID);
        // Walks up from the lowest number while the records match the count: with 1, 2, 4 it stops
        // at 4 holding id 3. With no gap up to 32767, id ends at 32768 and the test below refuses
        // the insert.
        while (SEGUSU.next() && r.ID == id)
            ++id;
    }
    if (id > highestUserId) {
        m_error = QStringLiteral("não há mais números de usuário livres");
        return false;
    }
    StoredUser stored = user;
    stored.id = static_cast<int16_t>(id);
    // The number search left another user's record in the buffer; without this its fields could
    // pass into the new one.
    r.clear();
    writeUser(stored);
    // The number was found free under this same lock, so a duplicate key is reported as a taken
    // login.
    if (!SEGUSU.add())
        return fail(files::errorCode() == files::DuplicateKey ? QStringLiteral("login já existe")
                                                              : QStringLiteral("incluir usuário"),
                    SEGUSU);
    if (!tx.commit())
        return fail(QStringLiteral("gravar usuário"), SEGUSU);
    // The caller's object gets its number only after the commit, so a failed insert leaves it
    // unchanged.
    user.id = stored.id;
    return true;
}

bool FilesSecurityStore::addUser(StoredUser &user)
{
    return insertUser(user, false);
}

bool FilesSecurityStore::addFirstUser(StoredUser &user)
{
    return insertUser(user, true);
}

bool FilesSecurityStore::updateUser(const StoredUser &user)
{
    Opened files(*this, {&SEGUSU});
    if (!files.ok())
        return false;
    if (!getUser(user.id))
        return fail(QStringLiteral("usuário não encontrado"), SEGUSU);
    // getUser() has made this the current record, so put() replaces it.
    writeUser(user);
    return SEGUSU.put() || fail(QStringLiteral("alterar usuário"), SEGUSU);
}

bool FilesSecurityStore::removeUser(int16_t id)
{
    Opened files(*this, {&SEGUSU, &SEGDIR});
    if (!files.ok())
        return false;
    files::Transaction tx({&SEGUSU, &SEGDIR}, lockTimeoutSeconds);
    if (!tx.active())
        return fail(QStringLiteral("travar os usuários"), SEGUSU);
    auto &d = SEGDIR.rec();
    std::vector<qint64> rights;
    d.USUARIO = id;
    // The lowest access name, so that set() starts at the user's first right whatever it is
    // called.
    d.ACESSO.clear(-1);
    SEGDIR.set(d.CHAVE_01);
    // Positions are gathered first and deleted afterwards, so the walk does not run over records
    // that are disappearing. It ends at the first record of another user.
    while (SEGDIR.next() && d.USUARIO == id)
        rights.push_back(SEGDIR.pointer());
    for (qint64 position : rights)
        if (!SEGDIR.getPosition(position) || !SEGDIR.deleteRecord())
            return fail(QStringLiteral("excluir direitos"), SEGDIR);
    // The user and the rights go in one transaction because numbers return: if 41 was the highest
    // and is removed, the next insert gets 41 and would inherit any rights left behind.
    if (!getUser(id) || !SEGUSU.deleteRecord())
        return fail(QStringLiteral("excluir usuário"), SEGUSU);
    return tx.commit() || fail(QStringLiteral("gravar exclusão"), SEGUSU);
}

int32_t FilesSecurityStore::rights(int16_t userId, const QString &accessName)
{
    Opened files(*this, {&SEGDIR});
    if (!files.ok())
        return 0;
    auto &d = SEGDIR.rec();
    d.USUARIO = userId;
    d.ACESSO = accessName;
    if (SEGDIR.get(d.CHAVE_01))
        return static_cast<int32_t>(d.DIREITOS);
    // Both paths answer 0, no right at all; only a real read error also records a failure, which
    // lets a caller explain the refusal.
    failUnlessNotFound(QStringLiteral("ler direitos"), SEGDIR);
    return 0;
}

bool FilesSecurityStore::setRights(int16_t userId, const QString &accessName, int32_t word)
{
    Opened files(*this, {&SEGDIR});
    if (!files.ok())
        return false;
    files::Transaction tx({&SEGDIR}, lockTimeoutSeconds);
    if (!tx.active())
        return fail(QStringLiteral("travar os direitos"), SEGDIR);
    auto &d = SEGDIR.rec();
    d.USUARIO = userId;
    d.ACESSO = accessName;
    bool ok;
    if (SEGDIR.get(d.CHAVE_01)) {
        // Set after get(), which loads the stored word over the buffer.
        d.DIREITOS = word;
        // A word of 0 is kept as no record, since rights() answers 0 for a missing one; below, 0
        // with no record needs no write.
        ok = word == 0 ? SEGDIR.deleteRecord() : SEGDIR.put();
    } else {
        d.DIREITOS = word;
        ok = word == 0 || SEGDIR.add();
    }
    if (!ok)
        return fail(QStringLiteral("gravar direitos"), SEGDIR);
    return tx.commit() || fail(QStringLiteral("gravar direitos"), SEGDIR);
}

bool FilesSecurityStore::declareAccess(const AccessDeclaration &declaration)
{
    Opened files(*this, {&SEGACE});
    if (!files.ok())
        return false;
    files::Transaction tx({&SEGACE}, lockTimeoutSeconds);
    if (!tx.active())
        return fail(QStringLiteral("travar os acessos"), SEGACE);
    auto &a = SEGACE.rec();
    a.ACESSO = declaration.accessName;
    const bool exists = SEGACE.get(a.CHAVE_01);
    // An unchanged declaration ends here without a write, so declaring the same access again costs
    // only a read.
    if (exists && a.MODELO.clipped() == declaration.rightsTemplate)
        return true;
    // Filled in again so the buffer holds the declared name whatever get() left there.
    a.ACESSO = declaration.accessName;
    a.MODELO = declaration.rightsTemplate;
    if (!(exists ? SEGACE.put() : SEGACE.add()))
        return fail(QStringLiteral("declarar acesso"), SEGACE);
    return tx.commit() || fail(QStringLiteral("declarar acesso"), SEGACE);
}

std::vector<AccessDeclaration> FilesSecurityStore::accessNames()
{
    std::vector<AccessDeclaration> result;
    Opened files(*this, {&SEGACE});
    if (!files.ok())
        return result;
    auto &a = SEGACE.rec();
    SEGACE.setKeyOrder(a.CHAVE_01);
    while (SEGACE.next())
        result.push_back({a.ACESSO.clipped(), a.MODELO.clipped()});
    return result;
}

int64_t FilesSecurityStore::openSession(SessionInfo &session)
{
    Opened files(*this, {&SEGSES});
    if (!files.ok())
        return 0;
    auto &s = SEGSES.rec();
    s.clear();
    s.USUARIO = session.userId;
    s.LOGIN = session.login;
    s.ESTACAO = session.station;
    s.PROCESSO = static_cast<int32_t>(session.processId);
    s.INICIO = rt::Decimal(session.started);
    s.VISTO = rt::Decimal(session.lastSeen);
    if (!SEGSES.add()) {
        fail(QStringLiteral("registrar sessão"), SEGSES);
        return 0;
    }
    // A session's id is its record's position, not a stored field; the later session calls reach
    // the record with getPosition(). 0 is kept for failure.
    session.id = SEGSES.pointer();
    return session.id;
}

bool FilesSecurityStore::setSessionUser(int64_t sessionId, int16_t userId, const QString &login)
{
    Opened files(*this, {&SEGSES});
    if (!files.ok())
        return false;
    if (!SEGSES.getPosition(sessionId))
        return fail(QStringLiteral("sessão não encontrada"), SEGSES);
    auto &s = SEGSES.rec();
    // Only the user changes hands: station, process and start time stay as read, so the session
    // goes on as the same one.
    s.USUARIO = userId;
    s.LOGIN = login;
    return SEGSES.put() || fail(QStringLiteral("trocar usuário da sessão"), SEGSES);
}

std::vector<int64_t> FilesSecurityStore::touchSessions(const std::vector<int64_t> &sessionIds,
                                                       int64_t now)
{
    std::vector<int64_t> gone;
    Opened files(*this, {&SEGSES});
    if (!files.ok())
        return gone;
    for (int64_t id : sessionIds) {
        if (!SEGSES.getPosition(id)) {
            // Only a record that no longer exists counts as gone. Another error, such as a lock,
            // leaves the id out of the answer, so a session still on file is not reported lost.
            if (files::errorCode() == files::RecordNotFound ||
                files::errorCode() == files::RecordNotAvailable)
                gone.push_back(id);
            continue;
        }
        SEGSES.rec().VISTO = rt::Decimal(now);
        // A failed write is recorded but does not end the loop, so the remaining sessions still
        // get their mark.
        if (!SEGSES.put())
            fail(QStringLiteral("marcar presença"), SEGSES);
    }
    return gone;
}

bool FilesSecurityStore::closeSession(int64_t sessionId)
{
    Opened files(*this, {&SEGSES});
    if (!files.ok())
        return false;
    if (!SEGSES.getPosition(sessionId))
        return true; // already counted as gone
    return SEGSES.deleteRecord() || fail(QStringLiteral("encerrar sessão"), SEGSES);
}

bool FilesSecurityStore::removeSessionsSeenBefore(int64_t time)
{
    Opened files(*this, {&SEGSES});
    if (!files.ok())
        return false;
    auto &s = SEGSES.rec();
    std::vector<qint64> expired;
    SEGSES.setKeyOrder(s.CHAVE_VISTO);
    // In last-seen order the expired sessions come first, so the loop can stop at the first recent
    // one. The limit itself stays: with time 1000, 999 goes and 1000 remains.
    while (SEGSES.next() && s.VISTO.value().toInt64() < time)
        expired.push_back(SEGSES.pointer());
    bool ok = true;
    for (qint64 position : expired)
        if (SEGSES.getPosition(position) && !SEGSES.deleteRecord())
            ok = fail(QStringLiteral("remover sessões vencidas"), SEGSES);
    return ok;
}

std::vector<SessionInfo> FilesSecurityStore::sessions()
{
    std::vector<SessionInfo> result;
    Opened files(*this, {&SEGSES, &SEGUSU});
    if (!files.ok())
        return result;
    auto &s = SEGSES.rec();
    // The order of reading does not matter here, because the result is sorted at the end.
    SEGSES.setRecordOrder();
    while (SEGSES.next()) {
        SessionInfo info;
        info.id = SEGSES.pointer();
        info.userId = s.USUARIO;
        info.login = s.LOGIN.clipped();
        info.station = s.ESTACAO.clipped();
        info.processId = s.PROCESSO;
        info.started = s.INICIO.value().toInt64();
        info.lastSeen = s.VISTO.value().toInt64();
        result.push_back(info);
    }
    for (SessionInfo &info : result)
        if (getUser(info.userId))
            info.name = SEGUSU.rec().NOME.clipped();
    std::sort(result.begin(), result.end(), [](const SessionInfo &a, const SessionInfo &b) {
        // The id comes last so that two sessions of one login at one station keep the same order
        // from one call to the next.
        return std::tie(a.login, a.station, a.id) < std::tie(b.login, b.station, b.id);
    });
    return result;
}

} // namespace seclib
