// An open keeps what it proved of a table's layout while the database's schema is
// unchanged; a table converted or made again by another connection is checked again.
#include "FilesFixture.h"

#include "platform/files/FileName.h"

#include <sqlite3.h>

namespace {

class LayoutProofTest : public FilesTest
{
protected:
    // Runs `sql` on a connection of its own, as another station would.
    void elsewhere(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(qPrintable(pathOf(files::FileName::databaseFileName)), &db),
                  SQLITE_OK);
        char *message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }
};

TEST_F(LayoutProofTest, AFileChangedElsewhereIsCheckedAgainOnlyWhenTheSchemaChanged)
{
    struct Case
    {
        const char *what;
        const char *sql; // each also records another layout for the table
        bool opens;
    };
    const Case cases[] = {
        {"layout row alone, schema unchanged: the proof holds", "", true},
        {"a column added", "ALTER TABLE ITEM ADD COLUMN EXTRA INTEGER;", false},
        {"the table made again", "DROP TABLE ITEM; CREATE TABLE ITEM(_position INTEGER);", false},
        {"an index of another table made",
         "CREATE TABLE OUTRA(a); CREATE INDEX OUTRA_A ON OUTRA(a);", false},
    };
    ITEM.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ITEM.create()) << files::error().toStdString();
        ASSERT_TRUE(ITEM.open()) << files::error().toStdString(); // proved here
        ITEM.close();
        elsewhere((QByteArray(c.sql) +
                   "UPDATE _layouts SET layout='outra' WHERE name='ITEM'; DROP TABLE IF EXISTS "
                   "OUTRA;")
                      .constData());
        EXPECT_EQ(ITEM.open(), c.opens);
        if (!c.opens)
            EXPECT_EQ(files::errorCode(), files::LayoutMismatch);
        ITEM.close();
    }
}

TEST_F(LayoutProofTest, AFileMadeAgainWithAnotherLayoutInAnotherContextIsRefused)
{
    ITEM.close();
    files::File<LogRecord> newer{"ITEMLOG", "ITEMLOG"}; // another layout
    newer.setName(pathOf("ITEM"));
    rt::Context other; // another window of this station, its own connection
    in(other, [&] { ASSERT_TRUE(newer.create()) << files::error().toStdString(); });
    EXPECT_FALSE(ITEM.open());
    EXPECT_EQ(files::errorCode(), files::LayoutMismatch);
    in(other, [&] { EXPECT_TRUE(newer.open()) << files::error().toStdString(); });

    // And back: the older layout proves itself again once the table holds it.
    in(other, [&] { newer.close(); });
    ASSERT_TRUE(ITEM.create()) << files::error().toStdString();
    EXPECT_TRUE(ITEM.open()) << files::error().toStdString();
    in(other, [&] {
        EXPECT_FALSE(newer.open());
        EXPECT_EQ(files::errorCode(), files::LayoutMismatch);
    });
}

} // namespace
