#include "Instance.h"

#include "Connection.h"
#include "ContextFiles.h"
#include "CreateRoots.h"
#include "FileErrors.h"
#include "FileName.h"
#include "ProcessRegistry.h"
#include "SqliteErrors.h"

#include "platform/rt/SystemRefusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <qplatformdefs.h>
#include <sqlite3.h>
#include <utility>

namespace files {

namespace {

constexpr qint64 maxPosition = std::numeric_limits<qint64>::max();
// Rows read at once. After a positioning the first batch is sized on what the previous
// positioning served (a lookup that read one record reads two, a document's items about
// as many as the last document had, a browse 32); while the caller reads on, each batch
// is four times the last, up to 128. Going back from a positioning is a lookup of the last
// record at or before a key: its first batch is a lookup's, whatever a scan before it read,
// and a single row when the last reading back served one (the usual "last position before
// this day", which a second row would only cost).
constexpr int browseBatch = 32;
constexpr int lookupBatch = 2;
constexpr int laterBatch = 128;
// Rows served in order kept for a read by position: one product's positions, one
// document's items.
constexpr qsizetype servedRowsKept = 1024;

// 0 when the database is there; else the system's reason for not finding it (ENOENT:
// missing; EACCES: a folder on its way that this account may not pass).
int databaseAbsence(const QString &database)
{
    QT_STATBUF status;
    if (QT_STAT(QFile::encodeName(database).constData(), &status) == 0)
        return 0;
    return errno == 0 ? ENOENT : errno;
}

int firstBatchAfter(int servedBefore)
{
    if (servedBefore == 0)
        return browseBatch; // nothing known yet
    return std::clamp(servedBefore + 1, lookupBatch, browseBatch);
}

QString nameOf(const DataFile &file)
{
    const auto name = file.name().trimmed();
    return name.isEmpty() ? file.label() : name;
}

bool tableExists(Connection &c, const QString &table)
{
    auto *s =
        c.prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    if (!s)
        return false;
    StatementScope scope(s);
    const auto utf8 = table.toUtf8();
    sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s) == SQLITE_ROW;
}

// The same from the schema SQLite keeps in memory (names compared without case), which
// a statement just run has brought up to date: no scan of sqlite_master, for a missing
// file is looked for at every audited write.
bool tableInFreshSchema(Connection &c, const QString &table)
{
    const auto utf8 = table.toUtf8();
    return sqlite3_table_column_metadata(c.db(), "main", utf8.constData(), nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Keeps the error of a failed step while what it began is undone.
struct ErrorKeeper
{
    int code = errorCode();
    QString text = error(), fileCode = fileErrorCode(), fileText = files::fileError(),
            file = errorFile(), key = errorKey();
    void restore() const { restoreError(code, text, fileCode, fileText, file, key); }
};

bool ensureLayoutsTable(Connection &c)
{
    return c.exec("CREATE TABLE IF NOT EXISTS _layouts("
                  "name TEXT PRIMARY KEY COLLATE NOCASE, layout TEXT NOT NULL)");
}

} // namespace

Instance::Instance(DataFile &file, ContextFiles &owner)
    : m_file(file), m_owner(owner), m_record(file.newRecord())
{}

Instance::~Instance()
{
    release(); // the context is going away: its error state may be gone already
}

FileHooks *Instance::hooks()
{
    if (!m_hooksMade) {
        m_hooksMade = true;
        if (m_file.m_hooks)
            m_hooks = m_file.m_hooks();
    }
    return m_hooks.get();
}

FileHooks *Instance::writeHooks()
{
    auto *h = hooks();
    return h && h->takesPartInWrites() ? h : nullptr;
}

bool Instance::fail(int rc)
{
    if (rc == SQLITE_MISMATCH) { // refused before SQLite saw it
        return failWith(DriverError, QStringLiteral("Valor decimal inválido no registro"));
    }
    return failFromSqlite(rc, m_connection ? m_connection->db() : nullptr, m_file.label());
}

bool Instance::checkOpen(bool writing)
{
    if (!m_open) {
        return failWith(FileNotOpen);
    }
    if (writing && (m_mode & 0x0F) == 0) {
        return failWith(AccessDenied);
    }
    return true;
}

// ---------------------------------------------------------------- open and create

bool Instance::open(int mode)
{
    if (m_open) {
        return failWith(FileAlreadyOpen);
    }
    const auto where = FileName::resolve(nameOf(m_file));
    // A database this context already holds is there: no need to look for it on disk.
    auto *c = m_owner.heldConnection(where.database);
    if (!c) {
        if (const int refusal = databaseAbsence(where.database)) {
            if (refusal == ENOENT || refusal == ENOTDIR) // its folder is looked at only then
                return failWith(QFileInfo(where.folder).isDir() ? FileNotFound : PathNotFound);
            // A folder above that this account may not pass: not a missing file. The
            // folder the system refused is named, not the file behind it.
            const rt::FolderCheck above = rt::checkFolder(where.folder);
            if (above.outcome == rt::FolderCheck::Refused)
                return failToOpen(above.systemError, above.refused, m_file.label());
            return failToOpen(refusal, where.database, m_file.label());
        }
        c = m_owner.connection(where.database, false);
        if (!c)
            return false;
    }
    auto &opens = registry::opens(where.database, where.table);
    const bool exclusive = (mode & 0xF0) == 0x10;
    if (opens.exclusive > 0 || (exclusive && opens.shared > 0)) {
        return failWith(AccessDenied);
    }
    // A table proved to hold this layout stays proved while the schema is unchanged.
    const Layout *layout = &m_file.layout();
    const int schemaVersion = m_file.layoutLasts() ? c->schemaVersion() : -1;
    if (schemaVersion < 0 || !c->provenLayouts().holds(where.table, layout, schemaVersion)) {
        if (!storedLayoutMatches(*c, where.table))
            return false;
        if (schemaVersion >= 0)
            c->provenLayouts().add(where.table, layout, schemaVersion);
    }
    m_connection = c;
    m_database = where.database;
    m_table = where.table;
    m_tableWrites = registry::tableWrites(where.database, where.table);
    m_schema = TableSchema::of(m_file.layout(), where.table);
    m_peekSql.clear();
    m_narrowSql.clear();
    m_narrowSqlFields.clear();
    m_insert = nullptr;
    m_mode = mode;
    m_open = true;
    (exclusive ? opens.exclusive : opens.shared) += 1;
    m_current = 0;
    m_lastBytes = -1;
    m_watchPending = false;
    m_watchedPosition = 0;
    m_builtIndexes.clear();
    positionAt(-1, Anchor::Unbounded);
    clearError();
    return true;
}

bool Instance::storedLayoutMatches(Connection &c, const QString &table)
{
    static const QByteArray sql = QByteArrayLiteral("SELECT layout FROM _layouts WHERE name=?1");
    auto *s = c.prepare(sql);
    if (!s) { // no layouts recorded: a database that this engine did not make
        if (errorCode() != InvalidDataFile)
            return failWith(tableExists(c, table) ? InvalidDataFile : FileNotFound);
    }
    StatementScope scope(s);
    const auto name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return failWith(tableInFreshSchema(c, table) ? InvalidDataFile : FileNotFound);
    if (rc != SQLITE_ROW)
        return failFromSqlite(rc, c.db(), m_file.label());
    const auto stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                          sqlite3_column_bytes(s, 0));
    if (stored != m_file.layout().signature())
        return failWith(LayoutMismatch);
    return true;
}

void Instance::release()
{
    if (!m_open)
        return;
    auto &opens = registry::opens(m_database, m_table);
    ((m_mode & 0xF0) == 0x10 ? opens.exclusive : opens.shared) -= 1;
    m_open = false;
    m_ahead.clear();
    m_keptRead = {};
    m_keptGet = {};
    m_servedRows.clear();
    m_current = 0;
    m_schema.reset();
}

void Instance::forgetConnection(const Connection *connection)
{
    if (m_connection != connection)
        return;
    release();
    m_connection = nullptr;
}

bool Instance::close()
{
    release();
    clearError();
    return true;
}

bool Instance::create(bool replaceExisting)
{
    if (FileName::climbs(nameOf(m_file)))
        return failWith(
            AccessDenied,
            QStringLiteral("O nome do arquivo sai da sua pasta: %1").arg(nameOf(m_file).trimmed()));
    const auto where = FileName::resolve(nameOf(m_file));
    if (!QFileInfo(where.folder).isDir()) {
        return failWith(PathNotFound);
    }
    if (!CreateRoots::admits(where.folder))
        return failWith(AccessDenied,
                        QStringLiteral("O arquivo %1 não pode ser criado fora da pasta de dados "
                                       "e das pastas de trabalho do programa.")
                            .arg(QDir::toNativeSeparators(nameOf(m_file).trimmed())));
    const auto opens = registry::opens(where.database, where.table);
    if (opens.shared + opens.exclusive > 0) {
        if (!replaceExisting) { // open here, so it exists
            clearError();
            return true;
        }
        return failWith(AccessDenied);
    }
    auto *c = m_owner.connection(where.database, true);
    if (!c)
        return false;
    const TableSchema schema(m_file.layout(), where.table);
    // Inside a transaction already (the user's, or a write whose hook creates a file):
    // a savepoint, so that the writer's transaction stays open and whole.
    const bool ownTransaction = !c->inTransaction();
    if (ownTransaction ? !c->begin(Connection::defaultLockTimeoutMs) : !c->savepoint())
        return false;
    bool ok = ensureLayoutsTable(*c);
    bool exists = ok && tableExists(*c, where.table);
    if (exists && !replaceExisting) {
        // Made by another station meanwhile: nothing to do.
    } else {
        if (exists)
            ok = c->exec(("DROP TABLE " + schema.quotedTable()).constData());
        const auto positions = CreateRoots::isScratch(where.folder)
                                   ? TableSchema::Positions::RunOwn
                                   : TableSchema::Positions::NeverReused;
        ok = ok && c->exec(schema.createTable(positions).constData());
        for (const auto &key : schema.keys())
            if (ok && key.usable)
                ok = c->exec(key.createIndex.constData());
        if (ok) {
            auto *s = c->prepare("INSERT OR REPLACE INTO _layouts(name, layout) VALUES(?1, ?2)");
            ok = s != nullptr;
            if (ok) {
                StatementScope scope(s);
                const auto table = where.table.toUtf8();
                const auto layout = m_file.layout().signature().toUtf8();
                sqlite3_bind_text(s, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 2, layout.constData(), int(layout.size()), SQLITE_TRANSIENT);
                const int rc = sqlite3_step(s);
                ok = rc == SQLITE_DONE || failFromSqlite(rc, c->db(), m_file.label());
            }
        }
    }
    if (ok)
        ok = ownTransaction ? c->commit() : c->releaseSavepoint();
    if (!ok) {
        ErrorKeeper keep;
        if (ownTransaction)
            c->rollback();
        else
            c->rollbackToSavepoint();
        keep.restore();
    }
    registry::bumpReadGeneration();
    if (ok)
        clearError();
    return ok;
}

namespace {

bool dropTable(Connection &c, const QString &table, const QString &label)
{
    if (!tableExists(c, table)) {
        setError(FileNotFound);
        setErrorFile(label);
        return false;
    }
    if (!c.exec(("DROP TABLE " + TableSchema::quote(table)).constData()))
        return false;
    auto *s = c.prepare("DELETE FROM _layouts WHERE name=?1");
    if (!s)
        return true;
    StatementScope scope(s);
    const auto utf8 = table.toUtf8();
    sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    return rc == SQLITE_DONE || failFromSqlite(rc, c.db(), label);
}

// Runs `work` in its own transaction unless the context's transaction is open.
template <class Work> bool inWriteTransaction(Connection &c, Work work)
{
    const bool own = !c.inTransaction();
    if (own && !c.begin(Connection::defaultLockTimeoutMs))
        return false;
    bool ok = work();
    if (own) {
        if (ok)
            ok = c.commit();
        if (!ok) {
            ErrorKeeper keep;
            c.rollback();
            keep.restore();
        }
    }
    registry::bumpReadGeneration();
    return ok;
}

} // namespace

bool Instance::removeByName(const QString &name)
{
    const auto where = FileName::resolve(name);
    if (!QFileInfo::exists(where.database)) {
        setError(QFileInfo(where.folder).isDir() ? FileNotFound : PathNotFound);
        return false;
    }
    const auto opens = registry::opens(where.database, where.table);
    if (opens.shared + opens.exclusive > 0) {
        setError(AccessDenied);
        return false;
    }
    auto *c = ContextFiles::current().connection(where.database, false);
    if (!c)
        return false;
    const bool ok = inWriteTransaction(*c, [&] { return dropTable(*c, where.table, name); });
    if (ok)
        clearError();
    return ok;
}

bool Instance::removeFile()
{
    if (m_open) {
        return failWith(AccessDenied);
    }
    return removeByName(nameOf(m_file));
}

bool Instance::renameFile(const QString &newName)
{
    const auto from = FileName::resolve(nameOf(m_file));
    const auto to = FileName::resolve(newName);
    const auto opens = registry::opens(from.database, from.table);
    if (m_open || opens.shared + opens.exclusive > 0 || from.database != to.database) {
        return failWith(AccessDenied);
    }
    if (!QFileInfo::exists(from.database)) {
        return failWith(FileNotFound);
    }
    auto *c = m_owner.connection(from.database, false);
    if (!c)
        return false;
    const bool ok = inWriteTransaction(*c, [&] {
        if (!tableExists(*c, from.table)) {
            return failWith(FileNotFound);
        }
        if (tableExists(*c, to.table) && from.table.compare(to.table, Qt::CaseInsensitive) != 0) {
            return failWith(AccessDenied);
        }
        // Index names carry the table's name: take them along.
        std::vector<std::pair<QString, QString>> indexes;
        {
            auto *s = c->prepare("SELECT name, sql FROM sqlite_master WHERE type='index' AND "
                                 "tbl_name=?1 COLLATE NOCASE AND sql IS NOT NULL");
            if (!s)
                return false;
            StatementScope scope(s);
            const auto utf8 = from.table.toUtf8();
            sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(s) == SQLITE_ROW)
                indexes.emplace_back(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))),
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))));
        }
        for (const auto &index : indexes)
            if (!c->exec(("DROP INDEX " + TableSchema::quote(index.first)).constData()))
                return false;
        if (!c->exec(("ALTER TABLE " + TableSchema::quote(from.table) + " RENAME TO " +
                      TableSchema::quote(to.table))
                         .constData()))
            return false;
        for (const auto &[name, sql] : indexes) {
            QString newIndex = name;
            if (name.startsWith(from.table + QStringLiteral("__"), Qt::CaseInsensitive))
                newIndex = to.table + name.mid(from.table.size());
            QString rewritten = sql;
            rewritten.replace(QString::fromUtf8(TableSchema::quote(name)),
                              QString::fromUtf8(TableSchema::quote(newIndex)));
            rewritten.replace(QString::fromUtf8(TableSchema::quote(from.table)),
                              QString::fromUtf8(TableSchema::quote(to.table)), Qt::CaseInsensitive);
            if (!c->exec(rewritten.toUtf8().constData()))
                return false;
        }
        auto *s = c->prepare("UPDATE _layouts SET name=?2 WHERE name=?1");
        if (!s)
            return false;
        StatementScope scope(s);
        const auto a = from.table.toUtf8(), b = to.table.toUtf8();
        sqlite3_bind_text(s, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        return rc == SQLITE_DONE || failFromSqlite(rc, c->db(), m_file.label());
    });
    if (ok)
        clearError();
    return ok;
}

// ---------------------------------------------------------------- counts

qint64 Instance::records()
{
    if (!checkOpen(false))
        return 0;
    auto *s = m_connection->prepare(m_schema->countSql());
    if (!s)
        return 0;
    StatementScope scope(s);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        fail(rc);
        return 0;
    }
    clearError();
    return sqlite3_column_int64(s, 0);
}

qint64 Instance::bytes()
{
    if (m_lastBytes >= 0)
        return m_lastBytes;
    return records() * m_file.layout().recordSize;
}

// ---------------------------------------------------------------- reading

const TableSchema::KeySql *Instance::keySql(int key) const
{
    if (key < 0 || !m_schema)
        return nullptr;
    if (auto it = m_builtIndexes.find(key); it != m_builtIndexes.end())
        return &it->second;
    const auto &k = m_schema->keys()[key];
    return k.usable ? &k : nullptr;
}

std::vector<const TableSchema::KeySql *> Instance::partialIndexes() const
{
    std::vector<const TableSchema::KeySql *> partial;
    if (!m_schema)
        return partial;
    for (int key = 0; key < int(m_schema->keys().size()); ++key)
        if (const auto *k = keySql(key); k && !k->optCondition.isEmpty())
            partial.push_back(k);
    return partial;
}

void Instance::positionAt(int key, Anchor anchor, QByteArray image, qint64 nextPosition,
                          qint64 previousPosition)
{
    m_sequenceKey = key;
    m_anchor = anchor;
    m_anchorImage = std::move(image);
    m_anchorNext = nextPosition;
    m_anchorPrevious = previousPosition;
    m_ahead.clear();
    m_aheadIndex = 0;
    m_servedRows.clear();
    m_equalOnly = false;
    m_equalLeading = 0;
    m_equalEnded = false;
    m_firstBatch = firstBatchAfter(m_servedSincePositioning);
    if (m_readingBack && m_servedSincePositioning > 0)
        m_backBatch = std::min(m_servedSincePositioning, lookupBatch);
    m_servedSincePositioning = 0;
    m_batch = 0;
}

InstanceState Instance::saveState() const
{
    InstanceState state;
    state.image = m_record->image();
    for (size_t m = 0; m < m_record->layout().memos.size(); ++m)
        state.memos.push_back(m_record->memo(int(m)));
    state.current = m_current;
    state.currentChanges = m_currentChanges;
    state.watchPending = m_watchPending;
    state.watchedPosition = m_watchedPosition;
    state.watchedChanges = m_watchedChanges;
    state.sequenceKey = m_sequenceKey;
    state.anchor = int(m_anchor);
    state.anchorImage = m_anchorImage;
    state.anchorNext = m_anchorNext;
    state.anchorPrevious = m_anchorPrevious;
    state.lastBytes = m_lastBytes;
    return state;
}

void Instance::restoreState(const InstanceState &state)
{
    m_record->setImage(state.image);
    for (size_t m = 0; m < state.memos.size(); ++m)
        m_record->setMemo(int(m), state.memos[m]);
    positionAt(state.sequenceKey, Anchor(state.anchor), state.anchorImage, state.anchorNext,
               state.anchorPrevious);
    m_current = state.current;
    m_currentChanges = state.currentChanges;
    m_watchPending = state.watchPending;
    m_watchedPosition = state.watchedPosition;
    m_watchedChanges = state.watchedChanges;
    m_lastBytes = state.lastBytes;
}

void Instance::setRecordOrder(qint64 position)
{
    if (!checkOpen(false))
        return;
    if (position > 0)
        positionAt(-1, Anchor::At, {}, position - 1, position + 1);
    else
        positionAt(-1, Anchor::Unbounded);
    clearError();
}

void Instance::setKeyOrder(int key)
{
    if (!checkOpen(false))
        return;
    positionAt(key, Anchor::Unbounded);
    clearError();
}

void Instance::set(int key, qint64 position)
{
    if (!checkOpen(false))
        return;
    positionAt(key, Anchor::At, m_record->image(), position > 0 ? position - 1 : 0,
               position > 0 ? position + 1 : maxPosition);
    clearError();
}

void Instance::setEqual(int key)
{
    if (!checkOpen(false))
        return;
    positionAt(key, Anchor::At, m_record->image(), 0, maxPosition);
    m_equalOnly = keySql(key) != nullptr;
    clearError();
}

void Instance::setWithin(int key, int leading)
{
    if (!checkOpen(false))
        return;
    positionAt(key, Anchor::At, m_record->image(), 0, maxPosition);
    const auto *k = keySql(key);
    if (k && leading >= int(k->columns.size())) {
        m_equalOnly = true;
    } else if (k && leading > 0 &&
               std::none_of(k->descending.begin(), k->descending.end(), [](bool d) { return d; })) {
        m_equalOnly = true;
        m_equalLeading = leading;
    } // else read on as after SET: the caller checks the values it reads
    clearError();
}

bool Instance::step(bool forward)
{
    if (!checkOpen(false))
        return false;
    m_readingBack = !forward;
    const bool current = m_aheadGeneration == registry::readGeneration(m_tableWrites);
    const bool aheadValid = m_aheadIndex < m_ahead.size() && m_aheadForward == forward && current;
    // The equal records were all served and nothing was written since: no query to say so.
    if (!aheadValid && forward && m_equalOnly && m_equalEnded && current) {
        m_ahead.clear();
        m_aheadIndex = 0;
        return failWith(RecordNotAvailable);
    }
    if (!aheadValid && !fetch(forward))
        return false;
    const Row &row = m_ahead[m_aheadIndex++];
    keepRead(row);
    keepServed(row);
    return serve(row);
}

// Reads the next batch of rows past the anchor, in the current order.
bool Instance::fetch(bool forward)
{
    // The last batch's rows lend their buffers to this one's: reading on allocates no
    // image a row. Any early return leaves no row to serve.
    std::vector<Row> spare = std::exchange(m_ahead, {});
    m_aheadIndex = 0;
    if ((forward && m_anchor == Anchor::End) || (!forward && m_anchor == Anchor::Start)) {
        return failWith(RecordNotAvailable);
    }
    const bool fromEdge = m_anchor != Anchor::At;
    const auto *key = keySql(m_sequenceKey);
    const int firstBatch = forward ? m_firstBatch : std::min(m_firstBatch, m_backBatch);
    m_batch = m_batch == 0 ? firstBatch : std::min(m_batch * 4, laterBatch);
    const int limit = m_batch;
    m_equalOnly = m_equalOnly && forward && key && !fromEdge; // going back reads on as SET
    sqlite3_stmt *s = nullptr;
    const NarrowSql *narrow = nullptr;
    // The full statement, or its narrow form while reads are narrowed.
    const auto prepare = [&](const QByteArray &full) {
        if (m_narrowFields.empty())
            return m_connection->prepare(full);
        narrow = &narrowSqlOf(full, key);
        return m_connection->prepare(narrow->sql);
    };
    if (m_equalOnly) {
        s = prepare(m_equalLeading > 0 ? key->nextWithin[size_t(m_equalLeading - 1)]
                                       : key->equalAfter);
        if (!s)
            return false;
        const int n = int(key->columns.size());
        m_schema->bindKey(s, 1, *key, m_anchorImage.constData());
        sqlite3_bind_int64(s, n + 1, m_anchorNext);
        sqlite3_bind_int64(s, n + 2, limit);
    } else if (!key) {
        s = prepare(forward ? m_schema->recordOrderNextSql() : m_schema->recordOrderPreviousSql());
        if (!s)
            return false;
        sqlite3_bind_int64(s, 1,
                           fromEdge ? (forward ? 0 : maxPosition)
                                    : (forward ? m_anchorNext : m_anchorPrevious));
        sqlite3_bind_int64(s, 2, limit);
    } else {
        const auto &sql = fromEdge ? (forward ? key->nextFromStart : key->previousFromEnd)
                                   : (forward ? key->nextAfter : key->previousBefore);
        s = prepare(sql);
        if (!s)
            return false;
        const int n = int(key->columns.size());
        if (!fromEdge) {
            m_schema->bindKey(s, 1, *key, m_anchorImage.constData());
            sqlite3_bind_int64(s, n + 1, forward ? m_anchorNext : m_anchorPrevious);
        }
        sqlite3_bind_int64(s, n + 2, limit);
    }
    StatementScope scope(s);
    int rc;
    m_ahead.reserve(size_t(limit));
    size_t reused = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Row row = reused < spare.size() ? std::move(spare[reused++]) : Row();
        row.damaged = !(narrow ? m_schema->readStoredRow(s, row, &narrow->columns, m_narrowBlank)
                               : m_schema->readStoredRow(s, row, nullptr, {}));
        m_ahead.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        m_ahead.clear();
        return fail(rc);
    }
    m_aheadForward = forward;
    m_aheadGeneration = registry::readGeneration(m_tableWrites);
    m_equalEnded = m_equalOnly && int(m_ahead.size()) < limit;
    if (m_ahead.empty()) {
        if (!m_equalOnly) // past the equal records the last one stays the anchor
            m_anchor = forward ? Anchor::End : Anchor::Start;
        return failWith(RecordNotAvailable);
    }
    return true;
}

bool Instance::serve(const Row &row)
{
    std::memcpy(m_record->data(), row.image.constData(), row.image.size());
    for (size_t m = 0; m < row.memos.size(); ++m)
        m_record->setMemo(int(m), row.memos[m]);
    if (row.partial) // its memos were not read
        for (size_t m = 0; m < m_file.layout().memos.size(); ++m)
            m_record->setMemo(int(m), {});
    m_current = row.position;
    m_currentChanges = row.changes;
    m_partialPosition = row.partial ? row.position : 0;
    ++m_servedSincePositioning;
    m_lastBytes = m_file.layout().recordSize;
    m_anchor = Anchor::At;
    // Copied into a buffer of its own when it has one: the row's image is then free to
    // take the next row read ahead.
    if (m_anchorImage.size() == row.image.size() && m_anchorImage.isDetached())
        std::memcpy(m_anchorImage.data(), row.image.constData(), size_t(row.image.size()));
    else
        m_anchorImage = row.image;
    m_anchorNext = m_anchorPrevious = row.position;
    if (m_watchPending) {
        m_watchPending = false;
        m_watchedPosition = row.position;
        m_watchedChanges = row.changes;
    }
    if (row.damaged)
        return failWith(InvalidDataFile);
    clearError();
    if (auto *h = hooks(); h && !h->afterRead(m_file, *m_record)) {
        if (errorCode() == 0)
            setError(DriverError);
        return false;
    }
    return true;
}

// Rows read inside the write transaction stay as read while this process writes nothing
// to the table (no other station can write meanwhile): kept for a put() of the record.
void Instance::keepRead(const Row &row)
{
    m_keptGet = {};
    if (row.partial || !m_connection->inTransaction()) {
        m_keptRead.position = 0;
        return;
    }
    m_keptRead = row;
    m_keptReadGeneration = registry::readGeneration(m_tableWrites);
}

// The kept row is the current record's and still what the table holds.
bool Instance::keptReadCurrent() const
{
    return m_keptRead.position != 0 && m_keptRead.position == m_current &&
           m_keptReadGeneration == registry::readGeneration(m_tableWrites) &&
           m_connection->inTransaction();
}

bool Instance::takeKeptRead(Row &row)
{
    const bool current = keptReadCurrent();
    if (current)
        row = std::move(m_keptRead);
    m_keptRead.position = 0;
    m_keptGet = {};
    return current;
}

// A row served in order inside the write transaction, for a read of it by position.
void Instance::keepServed(const Row &row)
{
    if (m_servedRows.size() >= servedRowsKept || row.partial)
        return;
    const uint64_t now = registry::readGeneration(m_tableWrites);
    if (m_servedRowsGeneration != now) {
        m_servedRows.clear();
        m_servedRowsGeneration = now;
    }
    if (m_connection->inTransaction())
        m_servedRows.insert(row.position, row);
}

bool Instance::takeServed(qint64 position, Row &row) const
{
    if (m_servedRowsGeneration != registry::readGeneration(m_tableWrites) ||
        !m_connection->inTransaction())
        return false;
    const auto found = m_servedRows.constFind(position);
    if (found == m_servedRows.constEnd())
        return false;
    row = *found;
    return true;
}

// This instance's own write of the row at `position`, and nothing else since `before`:
// the other rows served are still as the table holds them.
void Instance::keepServedAfterOwnWrite(const AheadStamp &before, qint64 position)
{
    if (m_servedRows.isEmpty() || m_servedRowsGeneration != before.generation + before.tableWrites)
        return;
    if (onlyOwnWriteSince(before)) {
        m_servedRows.remove(position);
        m_servedRowsGeneration = registry::readGeneration(m_tableWrites);
    }
}

// The audit trail peeks twice a write with the same few field lists: their SQL and
// columns are worked out once.
const Instance::PeekSql &Instance::peekSqlOf(int keyIndex, const TableSchema::KeySql *key,
                                             bool forward, int leading,
                                             const std::vector<int> &fields)
{
    for (const PeekSql &known : m_peekSql)
        if (known.key == keyIndex && known.forward == forward && known.leading == leading &&
            known.fields == fields)
            return known;
    const QByteArray *full =
        forward ? &m_schema->recordOrderNextSql() : &m_schema->recordOrderPreviousSql();
    if (key && leading > 0) {
        const auto &within = forward ? key->nextWithin : key->previousWithin;
        full = &within[size_t(std::min(leading, int(within.size())) - 1)];
    } else if (key) {
        full = forward ? &key->nextAfter : &key->previousBefore;
    }
    PeekSql made{keyIndex, forward, leading, fields, {}, m_schema->columnsOf(fields)};
    made.sql = m_schema->narrowed(*full, made.columns);
    constexpr size_t keptAtMost = 16;
    if (m_peekSql.size() >= keptAtMost)
        m_peekSql.clear();
    m_peekSql.push_back(std::move(made));
    return m_peekSql.back();
}

bool Instance::peek(int keyIndex, bool forward, const std::vector<int> &fields, int leading)
{
    if (!checkOpen(false))
        return false;
    const auto *key = keySql(keyIndex);
    const PeekSql &peekSql = peekSqlOf(keyIndex, key, forward, key ? leading : 0, fields);
    const auto &columns = peekSql.columns;
    auto *s = m_connection->prepare(peekSql.sql);
    if (!s)
        return false;
    StatementScope scope(s);
    // As after set(): past (values, position 0) going forward, before (values, the
    // highest position) going back.
    const qint64 anchor = forward ? 0 : maxPosition;
    int next = 1;
    if (key)
        next = m_schema->bindKey(s, 1, *key, m_record->data());
    sqlite3_bind_int64(s, next, anchor);
    sqlite3_bind_int64(s, next + 1, 1);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return failWith(RecordNotAvailable);
    if (rc != SQLITE_ROW)
        return fail(rc);
    if (!m_schema->readColumns(s, columns, m_record->data()))
        return failWith(InvalidDataFile);
    clearError();
    return true;
}

void Instance::narrowReads(const std::vector<int> &fields)
{
    m_narrowFields = fields;
    // The statements and the blank are kept for the next narrowing to the same fields:
    // a loop narrows each document's items in turn.
    if (!fields.empty() && fields != m_narrowSqlFields) {
        m_narrowSql.clear();
        m_narrowSqlFields = fields;
    }
    if (!fields.empty() && m_narrowBlank.isEmpty()) {
        const auto blank = m_file.newRecord();
        blank->clear();
        m_narrowBlank = blank->image();
    }
    // Rows read ahead the other way are not served.
    m_ahead.clear();
    m_aheadIndex = 0;
}

std::vector<int> Instance::narrowedColumns() const
{
    if (m_narrowFields.empty() || !m_schema)
        return {};
    return m_schema->columnsOf(m_narrowFields);
}

const Instance::NarrowSql &Instance::narrowSqlOf(const QByteArray &full,
                                                 const TableSchema::KeySql *key)
{
    for (const NarrowSql &known : m_narrowSql)
        if (known.full == full)
            return known;
    // The key's columns too: the next read goes on from the last row's key values.
    std::vector<int> columns = m_schema->columnsOf(m_narrowFields);
    if (key)
        columns.insert(columns.end(), key->columns.begin(), key->columns.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    m_narrowSql.push_back({full, m_schema->narrowed(full, columns), std::move(columns)});
    return m_narrowSql.back();
}

bool Instance::readByPosition(qint64 position, Row &row)
{
    auto *s = m_connection->prepare(m_schema->byPositionSql());
    if (!s)
        return false;
    StatementScope scope(s);
    sqlite3_bind_int64(s, 1, position);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
        return failWith(RecordNotFound);
    }
    if (rc != SQLITE_ROW)
        return fail(rc);
    row.damaged = !m_schema->readStoredRow(s, row, nullptr, {});
    return true;
}

bool Instance::get(int keyIndex)
{
    if (!checkOpen(false))
        return false;
    const auto *key = keySql(keyIndex);
    if (!key) {
        return failWith(RecordNotFound);
    }
    // Only a read inside the write transaction is kept, so only there are its values.
    const QByteArray values = m_connection->inTransaction() ? keyValues(*key) : QByteArray();
    Row row;
    if (keptGetHolds(*key, values)) {
        row = m_keptRead;
    } else {
        auto *s = m_connection->prepare(key->equal);
        if (!s)
            return false;
        StatementScope scope(s);
        m_schema->bindKey(s, 1, *key, m_record->data());
        sqlite3_bind_int64(s, int(key->columns.size()) + 2, 1);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) {
            return failWith(RecordNotFound);
        }
        if (rc != SQLITE_ROW)
            return fail(rc);
        row.damaged = !m_schema->readStoredRow(s, row, nullptr, {});
    }
    m_ahead.clear();
    m_batch = 0;
    m_equalOnly = false; // a record read by itself: the reading goes on from it as after SET
    if (m_sequenceKey < 0 && m_anchor == Anchor::Unbounded)
        m_sequenceKey = keyIndex;
    keepRead(row);
    if (m_keptRead.position != 0)
        m_keptGet = {key->equal, values};
    return serve(row);
}

// The bytes of the key's columns in the record buffer: what a GET binds.
QByteArray Instance::keyValues(const TableSchema::KeySql &key) const
{
    QByteArray values;
    for (const int column : key.columns) {
        const auto &c = m_schema->columns()[size_t(column)];
        values.append(m_record->data() + c.offset, c.size);
    }
    return values;
}

// The kept row answers a GET of the same statement with the same values as the one that
// read it: the same transaction, nothing written to the table since, so the same row.
bool Instance::keptGetHolds(const TableSchema::KeySql &key, const QByteArray &values) const
{
    return keptReadCurrent() && m_keptGet.values == values && m_keptGet.sql == key.equal;
}

bool Instance::getPosition(qint64 position)
{
    if (!checkOpen(false))
        return false;
    if (position == 0) {
        m_current = 0;
        m_watchedPosition = 0;
        clearError();
        return true;
    }
    Row row;
    if (!takeServed(position, row) && !readByPosition(position, row))
        return false;
    m_ahead.clear();
    m_batch = 0;
    m_equalOnly = false; // a record read by itself: the reading goes on from it as after SET
    keepRead(row);
    return serve(row);
}

bool Instance::load(const StoredRow &row)
{
    if (!checkOpen(false))
        return false;
    m_ahead.clear();
    m_batch = 0;
    m_equalOnly = false; // a record read by itself: the reading goes on from it as after SET
    return serve(row);
}

QByteArray Instance::position() const
{
    QByteArray out(sizeof(qint64), '\0');
    std::memcpy(out.data(), &m_current, sizeof(qint64));
    return out;
}

bool Instance::reset(int key, const QByteArray &position)
{
    if (!checkOpen(false))
        return false;
    qint64 at = 0;
    if (position.size() == sizeof(qint64))
        std::memcpy(&at, position.constData(), sizeof(qint64));
    Row row;
    if (at <= 0 || !readByPosition(at, row))
        return false;
    positionAt(key, Anchor::At, row.image, at - 1, at + 1);
    clearError();
    return true;
}

// ---------------------------------------------------------------- writing

// With hooks, a write and what its hooks write are one unit: inside the context's
// transaction a savepoint, else a transaction of its own. A write that reads the
// stored row first takes a transaction of its own too, so that nothing comes between.
bool Instance::beginWrite(bool readsStoredRow)
{
    ++*m_tableWrites; // rows of other tables read ahead stay valid
    m_writeUnit = WriteUnit::None;
    m_connection->writesFollow(); // a write never waits for a run's reads to end
    const bool inTransaction = m_connection->inTransaction();
    if (!writeHooks() && (!readsStoredRow || inTransaction))
        return true;
    if (inTransaction && m_connection->allOrNothing()) {
        m_writeUnit = WriteUnit::WholeTransaction;
    } else if (inTransaction) {
        if (!m_connection->savepoint())
            return false;
        m_writeUnit = WriteUnit::Savepoint;
    } else {
        if (!m_connection->begin(Connection::defaultLockTimeoutMs))
            return false;
        m_writeUnit = WriteUnit::OwnTransaction;
    }
    ++m_writeDepth;
    return true;
}

bool Instance::endWrite(bool ok)
{
    ++*m_tableWrites;
    if (!ok && errorCode() == 0)
        setError(DriverError); // a hook refused without saying why
    if (m_writeUnit == WriteUnit::None)
        return ok;
    --m_writeDepth;
    const bool own = m_writeUnit == WriteUnit::OwnTransaction;
    if (m_writeUnit == WriteUnit::WholeTransaction) {
        m_writeUnit = WriteUnit::None;
        if (!ok)
            m_connection->writeFailed();
        return ok;
    }
    m_writeUnit = WriteUnit::None;
    if (ok) {
        ok = own ? m_connection->commit() : m_connection->releaseSavepoint();
        if (ok)
            return true;
    }
    ErrorKeeper keep;
    if (own)
        m_connection->rollback();
    else
        m_connection->rollbackToSavepoint();
    keep.restore();
    return false;
}

// After a refused write: name the unique key that holds the same value.
bool Instance::failDuplicate(qint64 ignoredPosition)
{
    const auto &keys = m_file.layout().keys;
    for (int k = 0; k < int(keys.size()); ++k) {
        const auto *key = keySql(k);
        if (!key || !keys[k].unique() || (keys[k].flags & Index))
            continue;
        auto *s = m_connection->prepare(key->equal);
        if (!s)
            continue;
        StatementScope scope(s);
        m_schema->bindKey(s, 1, *key, m_record->data());
        sqlite3_bind_int64(s, int(key->columns.size()) + 2, 2);
        while (sqlite3_step(s) == SQLITE_ROW) {
            if (sqlite3_column_int64(s, 0) != ignoredPosition) {
                setError(DuplicateKey);
                setErrorFile(m_file.label());
                setErrorKey(m_file.keyName(k));
                return false;
            }
        }
    }
    return failWith(DuplicateKey);
}

bool Instance::add()
{
    if (!checkOpen(true))
        return false;
    const AheadStamp before = aheadStamp();
    if (!beginWrite())
        return false;
    bool ok = true;
    if (auto *h = writeHooks(); h && !h->beforeInsert(m_file, *m_record))
        ok = false;
    qint64 position = 0;
    if (ok) {
        // The fields left at their column's default are not bound: it stores the same.
        using SameInsert = TableSchema::SameInsert;
        auto *s = m_insert;
        auto same =
            s ? m_schema->bindSameInsert(s, *m_record, m_insertValues) : SameInsert::OtherValues;
        if (same == SameInsert::OtherValues) {
            m_insertValues = m_schema->insertedValues(*m_record);
            s = m_insert = m_connection->prepare(m_schema->insertSql(m_insertValues));
            if (s)
                same = m_schema->bindValues(s, 1, *m_record, m_insertValues) < 0
                           ? SameInsert::Invalid
                           : SameInsert::Bound;
        }
        ok = s != nullptr;
        if (ok) {
            StatementScope scope(s);
            const int rc = same == SameInsert::Invalid ? SQLITE_MISMATCH : sqlite3_step(s);
            if (rc == SQLITE_DONE) {
                position = sqlite3_last_insert_rowid(m_connection->db());
            } else {
                ok = false;
                if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
                    sqlite3_reset(s);
                    failDuplicate(0);
                } else {
                    fail(rc);
                }
            }
        }
    }
    if (ok) {
        m_current = position;
        m_currentChanges = 0;
        m_watchedPosition = 0;
        clearError();
        if (auto *h = writeHooks(); h && !h->afterInsert(m_file, *m_record))
            ok = false;
    }
    if (!endWrite(ok))
        return false;
    keepServedAfterOwnWrite(before, position);
    clearError();
    return true;
}

// The stored row as a record of this file, for the hooks' before-image: the one of the
// last write again (a new one while a nested write of the hooks holds it).
std::unique_ptr<RecordBase> Instance::recordOf(const Row &row)
{
    auto record = m_spareRecord ? std::move(m_spareRecord) : m_file.newRecord();
    record->setImage(row.image);
    for (size_t m = 0; m < row.memos.size(); ++m)
        record->setMemo(int(m), row.memos[m]);
    return record;
}

bool Instance::failWith(int code, const QString &text)
{
    setError(code, text);
    setErrorFile(m_file.label());
    return false;
}

bool Instance::put()
{
    if (!checkOpen(true))
        return false;
    if (m_current == 0) {
        return failWith(RecordNotAvailable);
    }
    // The fields not read would overwrite the stored ones with blanks.
    if (m_partialPosition != 0 && m_partialPosition == m_current)
        return failWith(DriverError, QStringLiteral("O registro foi lido só em parte e não pode "
                                                    "ser gravado; leia-o inteiro antes."));
    Row row;
    const bool kept = takeKeptRead(row); // taken before this write counts as one
    const AheadStamp ahead = aheadStamp();
    if (!beginWrite(true))
        return false;
    const bool watched = m_watchedPosition == m_current;
    bool ok = true;
    bool keptItsPlace = true;
    std::unique_ptr<RecordBase> stored;
    if (!kept && !readByPosition(m_current, row)) {
        if (errorCode() == RecordNotFound)
            setError(watched ? ChangedByOtherStation : RecordNotAvailable);
        ok = false;
    } else if (watched && row.changes != m_watchedChanges) {
        setError(ChangedByOtherStation);
        ok = false;
    } else if (auto *h = writeHooks()) {
        stored = recordOf(row);
        ok = h->beforeUpdate(m_file, *stored, *m_record);
    }
    if (ok) {
        // Only the values whose bytes changed (and the change counter): indexes over
        // the others are not rewritten.
        const auto changed = m_schema->changedValues(*m_record, row.image, row.memos);
        keptItsPlace = !changesOrder(changed);
        auto *s = m_connection->prepare(m_schema->updateSql(changed, watched));
        ok = s != nullptr;
        if (ok) {
            StatementScope scope(s);
            const int next = m_schema->bindValues(s, 1, *m_record, changed);
            if (next > 0) {
                sqlite3_bind_int64(s, next, m_current);
                if (watched)
                    sqlite3_bind_int64(s, next + 1, m_watchedChanges);
            }
            const int rc = next < 0 ? SQLITE_MISMATCH : sqlite3_step(s);
            if (rc != SQLITE_DONE) {
                ok = false;
                if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
                    sqlite3_reset(s);
                    failDuplicate(m_current);
                } else {
                    fail(rc);
                }
            } else if (sqlite3_changes(m_connection->db()) == 0) {
                ok = failWith(watched ? ChangedByOtherStation : RecordNotAvailable);
            }
        }
    }
    if (ok) {
        const qint64 previousCurrent = m_currentChanges;
        const qint64 previousWatched = m_watchedChanges;
        m_currentChanges = row.changes + 1;
        if (watched)
            m_watchedChanges = m_currentChanges;
        // Rolled back, the row keeps its old counter: expect that one again.
        m_connection->onRollback([this, alive = std::weak_ptr<bool>(m_alive), position = m_current,
                                  changes = m_currentChanges, previousCurrent, previousWatched] {
            if (!alive.lock())
                return;
            if (m_current == position && m_currentChanges == changes)
                m_currentChanges = previousCurrent;
            if (m_watchedPosition == position && m_watchedChanges == changes)
                m_watchedChanges = previousWatched;
        });
        clearError();
        if (auto *h = writeHooks(); h && !h->afterUpdate(m_file, *stored, *m_record))
            ok = false;
    }
    if (stored)
        m_spareRecord = std::move(stored);
    if (!endWrite(ok))
        return false;
    keepServedAfterOwnWrite(ahead, m_current);
    if (keptItsPlace)
        keepAheadAfterOwnWrite(ahead);
    clearError();
    return true;
}

// The rows read ahead lie past the current record in the order. A rewrite of the current
// record alone leaves them as the table holds them: reading on need not query again
// (a carry through a product's later positions rewrites each one it reads).
Instance::AheadStamp Instance::aheadStamp() const
{
    const bool current = m_aheadIndex < m_ahead.size() &&
                         m_aheadGeneration == registry::readGeneration(m_tableWrites);
    return {current, registry::readGeneration(), *m_tableWrites};
}

// beginWrite() and endWrite() count this write twice; anything more is another write.
bool Instance::onlyOwnWriteSince(const AheadStamp &before) const
{
    return registry::readGeneration() == before.generation &&
           *m_tableWrites == before.tableWrites + 2;
}

void Instance::keepAheadAfterOwnWrite(const AheadStamp &before)
{
    if (before.current && onlyOwnWriteSince(before))
        m_aheadGeneration = registry::readGeneration(m_tableWrites);
}

// True when a column of the order being read changed: the record may move in it.
bool Instance::changesOrder(const std::vector<int> &changed) const
{
    const auto *key = keySql(m_sequenceKey);
    if (!key)
        return false; // record order: by position, which a rewrite keeps
    for (const int column : changed)
        if (std::find(key->columns.begin(), key->columns.end(), column) != key->columns.end())
            return true;
    return false;
}

bool Instance::deleteRecord()
{
    if (!checkOpen(true))
        return false;
    if (m_current == 0) {
        return failWith(RecordNotAvailable);
    }
    const AheadStamp before = aheadStamp();
    const qint64 position = m_current;
    if (!beginWrite())
        return false;
    const bool watched = m_watchedPosition == m_current;
    bool ok = true;
    std::unique_ptr<RecordBase> stored;
    if (auto *h = writeHooks()) {
        Row row;
        if (!readByPosition(m_current, row)) {
            ok = false;
        } else {
            stored = recordOf(row);
            ok = h->beforeDelete(m_file, *stored);
        }
    }
    if (ok) {
        auto *s =
            m_connection->prepare(watched ? m_schema->deleteWatchedSql() : m_schema->deleteSql());
        ok = s != nullptr;
        if (ok) {
            StatementScope scope(s);
            sqlite3_bind_int64(s, 1, m_current);
            if (watched)
                sqlite3_bind_int64(s, 2, m_watchedChanges);
            const int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE) {
                ok = fail(rc);
            } else if (sqlite3_changes(m_connection->db()) == 0) {
                ok = failWith(watched ? ChangedByOtherStation : RecordNotAvailable);
            }
        }
    }
    if (ok) {
        m_current = 0;
        m_watchedPosition = 0;
        clearError();
        if (auto *h = writeHooks(); h && !h->afterDelete(m_file, *stored))
            ok = false;
    }
    if (stored)
        m_spareRecord = std::move(stored);
    if (!endWrite(ok))
        return false;
    keepServedAfterOwnWrite(before, position);
    clearError();
    return true;
}

// ---------------------------------------------------------------- keys

bool Instance::buildKeys()
{
    if (!checkOpen(false))
        return false;
    const bool ok = inWriteTransaction(*m_connection, [&] {
        for (const auto &key : m_schema->keys())
            if (key.usable && !m_connection->exec(key.createIndex.constData()))
                return false;
        return m_connection->exec(("REINDEX " + m_schema->quotedTable()).constData());
    });
    if (ok)
        clearError();
    return ok;
}

bool Instance::buildIndex(int key, const QString &components)
{
    if (!checkOpen(false))
        return false;
    m_peekSql.clear(); // the key's SQL changes
    std::vector<KeyComponent> parts;
    for (auto part : components.split(u',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool descending = false;
        if (part.startsWith(u'-') || part.startsWith(u'+')) {
            descending = part.startsWith(u'-');
            part = part.mid(1).trimmed();
        }
        const int field = m_file.fieldIndex(part);
        if (field < 0) {
            return failWith(DriverError, QStringLiteral("Campo desconhecido: ") + part);
        }
        parts.push_back({field, descending});
    }
    KeyInfo info = m_file.layout().keys[key];
    info.components = parts;
    std::vector<KeyComponent> expanded = m_file.layout().expandedComponents(info);
    // A work file's index is read in one pass by the run that built it: it carries the
    // rows, so the pass never reads the table's pages out of order.
    const bool carriesRows = CreateRoots::isScratch(FileName::resolve(nameOf(m_file)).folder);
    auto sql = m_schema->indexOn(key, expanded, carriesRows);
    const bool ok = !sql.usable || inWriteTransaction(*m_connection, [&] {
        return m_connection->exec(sql.createIndex.constData());
    });
    if (!ok)
        return false;
    m_builtIndexes[key] = std::move(sql);
    if (m_sequenceKey == key)
        positionAt(key, Anchor::Unbounded);
    clearError();
    return true;
}

} // namespace files
