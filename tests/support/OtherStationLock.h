#pragma once

#include "platform/files/FileName.h"

#include <QDir>
#include <QString>
#include <sqlite3.h>

// Another station holding a data folder's database until release(): `Writing` is a
// write under way (others may still read), `Committing` the moment it writes the file
// (nobody may even read).
class OtherStationLock
{
public:
    enum class Kind
    {
        Writing,
        Committing
    };

    // The folder's own database, or another one of the folder (`database`, a file name).
    explicit OtherStationLock(const QString &folder, Kind kind = Kind::Writing,
                              const char *database = files::FileName::databaseFileName)
    {
        const QString path = QDir(folder).filePath(QString::fromLatin1(database));
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            return;
        const char *begin = kind == Kind::Writing ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE";
        m_held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherStationLock()
    {
        release();
        sqlite3_close(m_db);
    }
    OtherStationLock(const OtherStationLock &) = delete;
    OtherStationLock &operator=(const OtherStationLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};
