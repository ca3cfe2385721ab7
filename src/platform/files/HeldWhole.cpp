/*
 * Probes a database with one short read on a throwaway read-only connection; only a busy result
 * counts as held.
 */
#include "HeldWhole.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace files {

bool heldWhole(const QString &database, int waitMs)
{
    if (!QFileInfo::exists(database))
        return false;
    // A connection of its own: this process's files are not touched, nor counted.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, waitMs);
    // BEGIN alone takes no lock; the SELECT is what meets the other process's.
    const int rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master; COMMIT", nullptr,
                                nullptr, nullptr);
    // A failed SELECT stops the script before COMMIT.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    // Extended codes keep the primary one in the low byte: 261 gives 5, SQLITE_BUSY.
    return (rc & 0xFF) == SQLITE_BUSY;
}

} // namespace files
