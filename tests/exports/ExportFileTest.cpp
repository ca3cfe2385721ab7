/*
 * Takes export files through create, writeLine and then commit or discard, and compares the bytes
 * left in a temporary folder. The target name receives its content only at commit, which is why an
 * earlier file survives a failed export. Write failures are provoked by a callback shared by all
 * ExportFile objects, so it has to be cleared between tests.
 */
#include "exports/ExportFile.h"

#include "TempFolderTest.h"

#include "platform/files/FileErrors.h"

#include <QFile>

using exports::ExportFile;

namespace {

// The marker text keeps a file that cannot be opened distinct from an empty one.
QByteArray exportedBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeEarlierBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class ExportFileTest : public TempFolderTest
{
protected:
    // The callbacks capture a counter local to the test by reference, so none may stay set after
    // the test body has returned.
    void TearDown() override { ExportFile::setWriteFault(nullptr); }
};

TEST_F(ExportFileTest, WritesWindows1252LinesEndingInCrLfWithoutByteOrderMark)
{
    const QString path = pathOf(QStringLiteral("saida.csv"));
    ExportFile file;
    ASSERT_EQ(file.create(path), ExportFile::Failure::None);
    ASSERT_TRUE(file.writeLine(QStringLiteral("\"Conceição\",1")));
    ASSERT_TRUE(file.writeLine(QStringLiteral("\"a\r\nb\"")));
    EXPECT_FALSE(QFile::exists(path)); // nothing in place before the export ends
    ASSERT_TRUE(file.commit());
    // Each accented letter is one byte, and the line break inside the quotes is kept as written.
    // Only the end of each line gets an added CR LF.
    EXPECT_EQ(exportedBytes(path), QByteArray("\"Concei\xe7\xe3o\",1\r\n\"a\r\nb\"\r\n"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("saida.csv")}); // no lock or work file left
}

TEST_F(ExportFileTest, ASecondExportToANameBeingWrittenCannotCreateIt)
{
    const QString path = pathOf(QStringLiteral("saida.csv"));
    ExportFile first, second;
    ASSERT_EQ(first.create(path), ExportFile::Failure::None);
    // The refusal leaves the second object reusable: the same one creates the file further down.
    EXPECT_EQ(second.create(path), ExportFile::Failure::Create);
    EXPECT_EQ(second.errorCode(), files::FileLocked);
    ASSERT_TRUE(first.writeLine(QStringLiteral("1")));
    ASSERT_TRUE(first.commit());
    // Once the first has ended the name is free again and the new export replaces it.
    ASSERT_EQ(second.create(path), ExportFile::Failure::None);
    ASSERT_TRUE(second.writeLine(QStringLiteral("2")));
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(exportedBytes(path), QByteArray("2\r\n"));
}

TEST_F(ExportFileTest, AFailedExportLeavesTheEarlierFileByteForByte)
{
    const QString path = pathOf(QStringLiteral("saida.csv"));
    // The literal is split because d is a hexadecimal digit and would otherwise be read as part of
    // the \xfa escape.
    const QByteArray earlier("\"antigo\"\r\n\"conte\xfa"
                             "do\"\r\n"); // "conteúdo" in Windows-1252
    writeEarlierBytes(path, earlier);
    int writes = 0;
    // Only the second write fails. The first line has therefore been accepted when the export
    // breaks off, and it still must not reach the earlier file.
    ExportFile::setWriteFault([&] { return ++writes == 2; });
    ExportFile file;
    ASSERT_EQ(file.create(path), ExportFile::Failure::None);
    ASSERT_TRUE(file.writeLine(QStringLiteral("novo 1")));
    EXPECT_FALSE(file.writeLine(QStringLiteral("novo 2")));
    EXPECT_EQ(file.errorCode(), files::FileSystemError);
    file.discard();
    EXPECT_EQ(exportedBytes(path), earlier);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("saida.csv")});
}

TEST_F(ExportFileTest, AFailedWriteTakesBackItsPartSoTheRetryWritesTheLineOnce)
{
    const QString path = pathOf(QStringLiteral("saida.csv"));
    int writes = 0;
    // The counter goes on to 3 at the retry, so the same line succeeds the second time. Bytes left
    // over from the failed attempt would show in the final comparison.
    ExportFile::setWriteFault([&] { return ++writes == 2; });
    ExportFile file;
    ASSERT_EQ(file.create(path), ExportFile::Failure::None);
    ASSERT_TRUE(file.writeLine(QStringLiteral("1")));
    ASSERT_FALSE(file.writeLine(QStringLiteral("2")));
    ASSERT_TRUE(file.writeLine(QStringLiteral("2")));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(exportedBytes(path), QByteArray("1\r\n2\r\n"));
}

TEST_F(ExportFileTest, NamesThatCannotBeWrittenAreRefusedAtCreation)
{
    // A folder already holding the target name gives AccessDenied, unlike the missing parent
    // folder, which gives PathNotFound.
    QDir(folder()).mkdir(QStringLiteral("pasta.csv"));
    struct RefusedName
    {
        QString path;
        ExportFile::Failure failure;
        int code;
    } refused[] = {
        {pathOf(QStringLiteral("nao/existe/saida.csv")), ExportFile::Failure::Create,
         files::PathNotFound},
        {pathOf(QStringLiteral("pasta.csv")), ExportFile::Failure::Create, files::AccessDenied},
    };
    for (const RefusedName &name : refused) {
        ExportFile file;
        EXPECT_EQ(file.create(name.path), name.failure) << qPrintable(name.path);
        EXPECT_EQ(file.errorCode(), name.code) << qPrintable(name.path);
        EXPECT_FALSE(file.isOpen());
    }
}
