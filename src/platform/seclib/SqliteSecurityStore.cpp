/*
 * Keeps users, rights, access names and sessions in four SQLite tables. The constructor opens the
 * connection and creates missing tables; if either step fails, m_db stays null, Statement prepares
 * nothing, and later calls fail or return nothing. Queries are local Statement objects, finalised
 * before their method returns. Changes that need several statements run inside a WriteTransaction,
 * while a single statement commits by itself. Failed changes record a reason in m_error and return
 * false, 0 or an empty list.
 */
#include "platform/seclib/SqliteSecurityStore.h"

#include <QDir>
#include <sqlite3.h>

namespace seclib {

namespace {

// How long a call waits for another connection's lock before SQLite reports it as busy.
constexpr int busyTimeoutMs = 5000;
// The largest int16_t, the type of StoredUser::id. The gap query in insertUser() repeats this
// number as a literal, so change both together.
constexpr int highestUserId = 32767;

// Runs at each opening. IF NOT EXISTS leaves existing tables as they are, so editing a column here
// does not alter a database already created. NOCASE makes access names that differ only in ASCII
// case share one row, while logins stay case-sensitive. AUTOINCREMENT keeps a deleted session's id
// from being given to a later session, which lets touchSessions() recognise removed ones.
const char *const schema = R"(
CREATE TABLE IF NOT EXISTS SEGUSUARIOS (
    id INTEGER PRIMARY KEY,
    login TEXT NOT NULL UNIQUE,
    nome TEXT NOT NULL DEFAULT '',
    senha TEXT NOT NULL,
    senhaInicial INTEGER NOT NULL DEFAULT 1,
    trocarSenha INTEGER NOT NULL DEFAULT 0,
    administrador INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS SEGDIREITOS (
    usuario INTEGER NOT NULL,
    acesso TEXT NOT NULL COLLATE NOCASE,
    direitos INTEGER NOT NULL,
    PRIMARY KEY (usuario, acesso));
CREATE TABLE IF NOT EXISTS SEGACESSOS (
    acesso TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    modelo TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS SEGSESSOES (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    usuario INTEGER NOT NULL,
    login TEXT NOT NULL,
    estacao TEXT NOT NULL,
    processo INTEGER NOT NULL,
    inicio INTEGER NOT NULL,
    visto INTEGER NOT NULL);
)";

// readUser() reads these by position, so the order here must match its indexes: senha is column 3,
// for example.
const char *const userColumns = "id, login, nome, senha, senhaInicial, trocarSenha, administrador";

} // namespace

// A prepared statement with bound values, finalised on scope exit.
class SqliteSecurityStore::Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // With a closed database m_stmt stays null. The bind calls then do nothing useful and
        // step() returns SQLITE_MISUSE, so methods need no check of their own.
        if (db)
            m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    // Finalising a null statement is a harmless no-op.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_stmt != nullptr; }
    // Parameters are numbered from 1, but result columns from 0. Returning the statement lets
    // calls be chained.
    Statement &bind(int i, int64_t v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement &bind(int i, const QString &v)
    {
        const QByteArray utf8 = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is destroyed when
        // this method returns, before step() runs.
        sqlite3_bind_text(m_stmt, i, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int i, const QByteArray &v)
    {
        sqlite3_bind_text(m_stmt, i, v.constData(), v.size(), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return m_stmt ? (m_rc = sqlite3_step(m_stmt)) : SQLITE_MISUSE; }
    // Suits statements run for their effect. It tells whether execution succeeded, not whether a
    // row matched; callers that care ask sqlite3_changes().
    bool run()
    {
        const int rc = step();
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    int64_t integer(int c) const { return sqlite3_column_int64(m_stmt, c); }
    QString text(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                 sqlite3_column_bytes(m_stmt, c));
    }
    QByteArray bytes(int c) const
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                          sqlite3_column_bytes(m_stmt, c));
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

namespace {

// The parameter is auto because Statement is a private nested class, which a free function cannot
// name.
StoredUser readUser(const auto &st)
{
    StoredUser u;
    // Fits because insertUser() gives out only ids from 1 to 32767.
    u.id = static_cast<int16_t>(st.integer(0));
    u.login = st.text(1);
    u.name = st.text(2);
    u.passwordHash = st.bytes(3);
    u.initialPassword = st.integer(4) != 0;
    u.mustChangePassword = st.integer(5) != 0;
    u.administrator = st.integer(6) != 0;
    return u;
}

// BEGIN IMMEDIATE ... COMMIT, rolled back when not committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(sqlite3 *db) : m_db(db)
    {
        // IMMEDIATE takes the write lock at the start, so what is read inside the transaction
        // cannot be changed by another station before the commit. When the lock cannot be had in
        // time, active() is false and the caller must stop.
        m_active =
            db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Undoes the work on each early return. Statements declared after the transaction are
    // destroyed first, so they are already finalised here.
    ~WriteTransaction()
    {
        if (m_active)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool active() const { return m_active; }
    bool commit()
    {
        // Cleared first so the destructor does not roll back a second time.
        m_active = false;
        // The comma expression rolls back after a failed COMMIT and still yields false, so the
        // connection is not left inside an open transaction.
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ||
               (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr), false);
    }

private:
    sqlite3 *m_db;
    bool m_active = false;
};

} // namespace

SqliteSecurityStore::SqliteSecurityStore(const QString &dataFolder)
{
    const QString path = QDir(dataFolder).filePath(databaseName());
    // SQLite expects the path in UTF-8. FULLMUTEX serialises calls on this connection between
    // threads.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite normally supplies a handle even when opening fails, so the message is read from
        // it before it is closed.
        fail(QStringLiteral("abrir ") + path);
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // FULL makes a commit wait until the data has been handed to the disk. exec() has already
    // stored the reason in m_error, which outlives the closed handle.
    if (!exec("PRAGMA synchronous=FULL") || !exec(schema)) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

SqliteSecurityStore::~SqliteSecurityStore()
{
    // The statements are local to the methods, so none is pending here. Closing a null handle does
    // nothing.
    sqlite3_close(m_db);
}

bool SqliteSecurityStore::exec(const char *sql)
{
    if (!m_db)
        return fail(QStringLiteral("banco de dados não aberto"));
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = QString::fromUtf8(message ? message : "erro");
        // The message is allocated by SQLite, so it must be released with sqlite3_free().
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Always returns false, so callers can write "return fail(...)" or "ok || fail(...)". While the
// connection is open, SQLite's latest message is appended.
bool SqliteSecurityStore::fail(const QString &what)
{
    m_error = what;
    if (m_db)
        m_error += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

// Also 0 when the query cannot run, as with a closed database.
int SqliteSecurityStore::countUsers()
{
    Statement st(m_db, "SELECT COUNT(*) FROM SEGUSUARIOS");
    return st.step() == SQLITE_ROW ? static_cast<int>(st.integer(0)) : 0;
}

std::vector<StoredUser> SqliteSecurityStore::users()
{
    std::vector<StoredUser> result;
    Statement st(
        m_db,
        (QByteArray("SELECT ") + userColumns + " FROM SEGUSUARIOS ORDER BY login").constData());
    while (st.step() == SQLITE_ROW)
        result.push_back(readUser(st));
    return result;
}

std::optional<StoredUser> SqliteSecurityStore::userByLogin(const QString &login)
{
    Statement st(
        m_db,
        (QByteArray("SELECT ") + userColumns + " FROM SEGUSUARIOS WHERE login=?").constData());
    st.bind(1, login);
    if (st.step() == SQLITE_ROW)
        return readUser(st);
    return std::nullopt;
}

std::optional<StoredUser> SqliteSecurityStore::userById(int16_t id)
{
    Statement st(
        m_db, (QByteArray("SELECT ") + userColumns + " FROM SEGUSUARIOS WHERE id=?").constData());
    st.bind(1, id);
    if (st.step() == SQLITE_ROW)
        return readUser(st);
    return std::nullopt;
}

// Shared by addUser() and addFirstUser(). The checks, the choice of id and the insert happen under
// one write lock, so two stations cannot both create the first user or pick the same number.
bool SqliteSecurityStore::insertUser(StoredUser &user, bool onlyWhenEmpty)
{
    WriteTransaction tx(m_db);
    if (!tx.active())
        return fail(QStringLiteral("travar os usuários"));
    if (onlyWhenEmpty && countUsers() != 0)
        return fail(QStringLiteral("já existem usuários"));
    if (userByLogin(user.login))
        return fail(QStringLiteral("login já existe"));
    // The next id is one above the highest: 1 for an empty table, 6 when 1, 2 and 5 exist.
    Statement next(m_db, "SELECT COALESCE(MAX(id), 0) + 1 FROM SEGUSUARIOS");
    int64_t id = next.step() == SQLITE_ROW ? next.integer(0) : 0;
    if (id > highestUserId) {
        // Numbers are not given twice while free ones remain above; look for a gap.
        Statement gap(m_db, "SELECT MIN(a.id + 1) FROM SEGUSUARIOS a WHERE a.id < 32767 AND "
                            "NOT EXISTS (SELECT 1 FROM SEGUSUARIOS b WHERE b.id = a.id + 1)");
        // Finds the lowest free number that follows a used one. With 1, 2 and 5 to 32767 taken it
        // gives 3. With no gap MIN is NULL, which reads as 0 and is refused below.
        id = gap.step() == SQLITE_ROW ? gap.integer(0) : 0;
    }
    if (id < 1 || id > highestUserId)
        return fail(QStringLiteral("não há mais números de usuário livres"));
    Statement st(m_db, "INSERT INTO SEGUSUARIOS (id, login, nome, senha, senhaInicial, "
                       "trocarSenha, administrador) VALUES (?,?,?,?,?,?,?)");
    st.bind(1, id)
        .bind(2, user.login)
        .bind(3, user.name)
        .bind(4, user.passwordHash)
        .bind(5, user.initialPassword ? 1 : 0)
        .bind(6, user.mustChangePassword ? 1 : 0)
        .bind(7, user.administrator ? 1 : 0);
    if (!st.run())
        return fail(QStringLiteral("incluir usuário"));
    if (!tx.commit())
        return fail(QStringLiteral("gravar usuário"));
    // Set only after the commit, so a failed call leaves the caller's id unchanged.
    user.id = static_cast<int16_t>(id);
    return true;
}

bool SqliteSecurityStore::addUser(StoredUser &user)
{
    return insertUser(user, false);
}

bool SqliteSecurityStore::addFirstUser(StoredUser &user)
{
    return insertUser(user, true);
}

// Writes all columns of the row, so the caller must pass a complete user, including the password
// hash, and not just the changed fields.
bool SqliteSecurityStore::updateUser(const StoredUser &user)
{
    Statement st(m_db, "UPDATE SEGUSUARIOS SET login=?, nome=?, senha=?, senhaInicial=?, "
                       "trocarSenha=?, administrador=? WHERE id=?");
    st.bind(1, user.login)
        .bind(2, user.name)
        .bind(3, user.passwordHash)
        .bind(4, user.initialPassword ? 1 : 0)
        .bind(5, user.mustChangePassword ? 1 : 0)
        .bind(6, user.administrator ? 1 : 0)
        .bind(7, user.id);
    if (!st.run())
        return fail(QStringLiteral("alterar usuário"));
    // SQLite counts matched rows even if their values stay the same, so 0 means that the id does
    // not exist.
    return sqlite3_changes(m_db) == 1 || fail(QStringLiteral("usuário não encontrado"));
}

// Deletes the rights together with the user, so a later user given the same number does not
// inherit them. An id that does not exist still counts as success.
bool SqliteSecurityStore::removeUser(int16_t id)
{
    WriteTransaction tx(m_db);
    if (!tx.active())
        return fail(QStringLiteral("travar os usuários"));
    Statement rights(m_db, "DELETE FROM SEGDIREITOS WHERE usuario=?");
    Statement user(m_db, "DELETE FROM SEGUSUARIOS WHERE id=?");
    if (!rights.bind(1, id).run() || !user.bind(1, id).run())
        return fail(QStringLiteral("excluir usuário"));
    return tx.commit() || fail(QStringLiteral("gravar exclusão"));
}

int32_t SqliteSecurityStore::rights(int16_t userId, const QString &accessName)
{
    Statement st(m_db, "SELECT direitos FROM SEGDIREITOS WHERE usuario=? AND acesso=?");
    st.bind(1, userId).bind(2, accessName);
    // A missing row means no rights, which matches setRights() deleting the row for a zero word.
    return st.step() == SQLITE_ROW ? static_cast<int32_t>(st.integer(0)) : 0;
}

// Zero is stored as the absence of a row; other words insert or replace it. A word with bit 31 set
// is negative, is stored so, and comes back unchanged through rights().
bool SqliteSecurityStore::setRights(int16_t userId, const QString &accessName, int32_t word)
{
    Statement st(m_db, word == 0 ? "DELETE FROM SEGDIREITOS WHERE usuario=? AND acesso=?"
                                 : "INSERT INTO SEGDIREITOS (usuario, acesso, direitos) "
                                   "VALUES (?,?,?) ON CONFLICT(usuario, acesso) DO UPDATE "
                                   "SET direitos=excluded.direitos");
    st.bind(1, userId).bind(2, accessName);
    // The DELETE has only two parameters, so the third is bound just for the INSERT.
    if (word != 0)
        st.bind(3, word);
    return st.run() || fail(QStringLiteral("gravar direitos"));
}

bool SqliteSecurityStore::declareAccess(const AccessDeclaration &declaration)
{
    // Declaring a name again replaces its template but keeps the spelling first stored.
    Statement st(m_db, "INSERT INTO SEGACESSOS (acesso, modelo) VALUES (?,?) "
                       "ON CONFLICT(acesso) DO UPDATE SET modelo=excluded.modelo");
    st.bind(1, declaration.accessName).bind(2, declaration.rightsTemplate);
    return st.run() || fail(QStringLiteral("declarar acesso"));
}

// The order follows the column's NOCASE collation, so upper and lower case sort together.
std::vector<AccessDeclaration> SqliteSecurityStore::accessNames()
{
    std::vector<AccessDeclaration> result;
    Statement st(m_db, "SELECT acesso, modelo FROM SEGACESSOS ORDER BY acesso");
    while (st.step() == SQLITE_ROW)
        result.push_back({st.text(0), st.text(1)});
    return result;
}

// Returns the new id and also writes it into session. 0 means failure, since generated ids start
// at 1.
int64_t SqliteSecurityStore::openSession(SessionInfo &session)
{
    Statement st(m_db, "INSERT INTO SEGSESSOES (usuario, login, estacao, processo, inicio, visto) "
                       "VALUES (?,?,?,?,?,?)");
    st.bind(1, session.userId)
        .bind(2, session.login)
        .bind(3, session.station)
        .bind(4, session.processId)
        .bind(5, session.started)
        .bind(6, session.lastSeen);
    if (!st.run()) {
        fail(QStringLiteral("registrar sessão"));
        return 0;
    }
    // This value belongs to the connection, so inserts made by other stations do not affect it.
    session.id = sqlite3_last_insert_rowid(m_db);
    return session.id;
}

// Keeps the session's id, station and start time and changes only who is using it. A session that
// no longer exists is not reported as an error.
bool SqliteSecurityStore::setSessionUser(int64_t sessionId, int16_t userId, const QString &login)
{
    Statement st(m_db, "UPDATE SEGSESSOES SET usuario=?, login=? WHERE id=?");
    st.bind(1, userId).bind(2, login).bind(3, sessionId);
    return st.run() || fail(QStringLiteral("trocar usuário da sessão"));
}

// Marks the sessions as seen at now and returns those whose rows no longer exist. A failure
// returns an empty list, so it is never taken for sessions being gone; only lastError() records
// it.
std::vector<int64_t> SqliteSecurityStore::touchSessions(const std::vector<int64_t> &sessionIds,
                                                        int64_t now)
{
    std::vector<int64_t> gone;
    if (sessionIds.empty())
        return gone;
    // One transaction for the whole list means one commit instead of one for each session.
    WriteTransaction tx(m_db);
    if (!tx.active()) {
        fail(QStringLiteral("travar as sessões"));
        return gone;
    }
    for (int64_t id : sessionIds) {
        Statement st(m_db, "UPDATE SEGSESSOES SET visto=? WHERE id=?");
        if (!st.bind(1, now).bind(2, id).run()) {
            fail(QStringLiteral("marcar presença"));
            // The destructor rolls back the updates already made, so the ids gathered so far are
            // dropped too.
            return {};
        }
        // No row changed means the session was deleted, for instance by
        // removeSessionsSeenBefore(). With ids 4 and 7 and only row 4 left, the result is 7.
        if (sqlite3_changes(m_db) == 0)
            gone.push_back(id);
    }
    if (!tx.commit()) {
        fail(QStringLiteral("gravar presença"));
        return {};
    }
    return gone;
}

bool SqliteSecurityStore::closeSession(int64_t sessionId)
{
    Statement st(m_db, "DELETE FROM SEGSESSOES WHERE id=?");
    return st.bind(1, sessionId).run() || fail(QStringLiteral("encerrar sessão"));
}

// The limit itself is kept: with time 1000, a session seen at 999 goes and one seen at 1000 stays.
bool SqliteSecurityStore::removeSessionsSeenBefore(int64_t time)
{
    Statement st(m_db, "DELETE FROM SEGSESSOES WHERE visto < ?");
    return st.bind(1, time).run() || fail(QStringLiteral("remover sessões vencidas"));
}

std::vector<SessionInfo> SqliteSecurityStore::sessions()
{
    std::vector<SessionInfo> result;
    // The LEFT JOIN keeps sessions whose user has been deleted; their name comes back empty. The
    // columns are read by position below, so keep both in step.
    Statement st(m_db, "SELECT s.id, s.usuario, s.login, COALESCE(u.nome, ''), s.estacao, "
                       "s.processo, s.inicio, s.visto FROM SEGSESSOES s LEFT JOIN SEGUSUARIOS u "
                       "ON u.id = s.usuario ORDER BY s.login, s.estacao, s.id");
    while (st.step() == SQLITE_ROW) {
        SessionInfo s;
        s.id = st.integer(0);
        s.userId = static_cast<int16_t>(st.integer(1));
        s.login = st.text(2);
        s.name = st.text(3);
        s.station = st.text(4);
        s.processId = st.integer(5);
        s.started = st.integer(6);
        s.lastSeen = st.integer(7);
        result.push_back(s);
    }
    return result;
}

} // namespace seclib
