/*
 * Prepares the folder in which conversions are tested and looks into it afterwards. SetUp() points
 * the ini locations at the temporary folder and TearDown() clears them again. storeOlderLayout()
 * writes a table through the same file classes that the conversion works with, whereas tables()
 * asks SQLite directly and so gives a view independent of them.
 */
#include "ConversionFixture.h"

#include "data/conversion/RecordTranslation.h"

#include "platform/rt/Ini.h"

#include <memory>
#include <sqlite3.h>

void ConversionFixture::SetUp()
{
    TempFolderTest::SetUp();
    rt::IniLocations::setUserFolder(folder());
    rt::IniLocations::setWorkingFolder(folder());
}

void ConversionFixture::TearDown()
{
    rt::IniLocations::setUserFolder(QString());
    rt::IniLocations::setWorkingFolder(QString());
}

QStringList ConversionFixture::tables() const
{
    QStringList names;
    sqlite3 *db = nullptr;
    const auto path = pathOf(QStringLiteral("trevolandime.db3")).toUtf8();
    // Read-only, so that asking does not create a missing database; the list is then empty.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                           "'sqlite_%' AND name <> '_layouts' ORDER BY name",
                           -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    // SQLite can hand out a handle even when opening fails, so it is closed in both cases.
    sqlite3_close(db);
    return names;
}

void ConversionFixture::storeOlderLayout(const QString &label, int number, int count,
                                         const std::function<void(files::RecordBase &, int)> &fill)
{
    auto *convertible = data::ConvertibleFile::byLabel(label);
    ASSERT_NE(convertible, nullptr);
    auto &older = convertible->layout(number);
    auto &declared = *files::DataFile::byLabel(label);
    older.setName(nameOf(label));
    ASSERT_TRUE(older.create()) << qPrintable(files::error());
    ASSERT_TRUE(older.open(files::ReadWriteExclusive)) << qPrintable(files::error());
    const data::RecordTranslation down(declared.layout(), older.layout());
    // Up to 500 records go into one transaction and `i` runs on across them: 1001 records take
    // three, of 500, 500 and 1. With a count of 0 the table is created and stays empty.
    for (int i = 0; i < count;) {
        files::Transaction tx({&older}, 1);
        ASSERT_TRUE(tx.active());
        for (int n = 0; n < 500 && i < count; ++n, ++i) {
            fill(declared.record(), i);
            down.apply(declared.record(), older.record());
            ASSERT_TRUE(older.add()) << qPrintable(files::error());
        }
        ASSERT_TRUE(tx.commit());
    }
    older.close();
}
