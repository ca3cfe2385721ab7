/*
 * Checks what a file permits according to how it was opened, who else has it open and what its
 * hooks answer. A second rt::Context plays another user of the same table, and in() runs a call
 * with that context current, so ITEM there is a separate opening. The last test leaves tables
 * aside and compares DosFile and AsciiFile with the exact bytes on disk.
 */
#include "FilesFixture.h"

#include "platform/files/AsciiFile.h"
#include "platform/files/DosFile.h"

#include <QFile>

namespace {

using ModesTest = FilesTest;

TEST_F(ModesTest, ReadOnlyInstanceRefusesWrites)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ITEM.close();
    ASSERT_TRUE(ITEM.open(files::ReadOnlyShared));
    EXPECT_FALSE(addItem(2, u"B"_s));
    EXPECT_EQ(files::errorCode(), files::AccessDenied);
    ITEM.setRecordOrder();
    EXPECT_TRUE(ITEM.next());
}

TEST_F(ModesTest, ExclusiveOpenExcludesOtherInstances)
{
    rt::Context other;
    EXPECT_TRUE(in(other, [] { return ITEM.open(); }));
    ITEM.close();
    // Refused because the other context still has the file open; the same call succeeds once that
    // one closes.
    EXPECT_FALSE(ITEM.open(files::ReadWriteExclusive));
    EXPECT_EQ(files::errorCode(), files::AccessDenied);
    in(other, [] { ITEM.close(); });
    ASSERT_TRUE(ITEM.open(files::ReadWriteExclusive));
    EXPECT_FALSE(in(other, [] { return ITEM.open(); }));
    EXPECT_FALSE(ITEM.removeFile());
    EXPECT_EQ(files::errorCode(), files::AccessDenied);
}

TEST_F(ModesTest, HookFailureInsideATransactionUndoesOnlyThatWrite)
{
    struct Refuse : files::FileHooks
    {
        bool beforeInsert(files::DataFile &, files::RecordBase &r) override
        {
            // The cast holds because these hooks are set on ITEM alone, whose records are
            // ItemRecord.
            return static_cast<ItemRecord &>(r).CODIGO != 2;
        }
    };
    ITEM.setHooks<Refuse>();
    files::Transaction tx({&ITEM}, 1);
    ASSERT_TRUE(addItem(1, u"A"_s));
    EXPECT_FALSE(addItem(2, u"B"_s));
    EXPECT_NE(files::errorCode(), 0);
    ASSERT_TRUE(addItem(3, u"C"_s));
    // The refused insert leaves the transaction usable: records 1 and 3 are committed, giving 2.
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(ITEM.records(), 2);
}

TEST_F(ModesTest, DosAndAsciiFilesArePlainFiles)
{
    const QByteArray xml("<nfeProc>\xC7</nfeProc>");
    ASSERT_TRUE(files::DosFile::writeAll(pathOf("nota.xml"), xml));
    EXPECT_EQ(files::DosFile::readAll(pathOf("nota.xml")), xml);
    // Records count from 0, so number 1 of length 4 is bytes 4 to 7: "<nfe" is skipped and "Proc"
    // returned.
    EXPECT_EQ(files::DosFile::readRecord(pathOf("nota.xml"), 1, 4), QByteArray("Proc"));
    EXPECT_TRUE(files::DosFile::readAll(pathOf("missing.xml")).isEmpty());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);

    files::AsciiFile csv(pathOf("export.csv"));
    ASSERT_TRUE(csv.create());
    ASSERT_TRUE(csv.add(u"código;descrição"_s));
    ASSERT_TRUE(csv.add(u"1;AÇO"_s));
    csv.close();
    QFile raw(pathOf("export.csv"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The literal is split after \xF3 because the "d" that follows would be read as another hex
    // digit. Each accented letter takes one byte, and each line ends in CR LF.
    EXPECT_EQ(raw.readAll(), QByteArray("c\xF3"
                                        "digo;descri\xE7\xE3o\r\n1;A\xC7O\r\n"));

    files::AsciiFile again(pathOf("export.csv"));
    ASSERT_TRUE(again.open());
    QString line;
    ASSERT_TRUE(again.next(line));
    EXPECT_EQ(line, u"código;descrição");
    ASSERT_TRUE(again.next(line));
    EXPECT_FALSE(again.next(line));
    EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);
}

} // namespace
