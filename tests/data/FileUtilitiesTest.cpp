/*
 * Checks writing text to a file or printer and deleting files by name, judged by the bytes left on
 * disk and by the result code. Each test works with its temporary folder as the current one,
 * because names that lead out of the current folder are refused. WriteTextFile opens the target,
 * appends to a file or replaces a printer's content, and tells by its result at which stage it
 * stopped. DeleteFileByName gives false on success and true on failure.
 */
#include "data/FileUtilities.h"

#include "platform/files/FileErrors.h"

#include "CurrentFolder.h"
#include "TempFolderTest.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace {

// The names are confined to the current folder: the tests work inside their own.
class FileUtilitiesTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_inside.emplace(folder());
    }
    void TearDown() override { m_inside.reset(); }

    // A file that is not there gives a marker text, which keeps it apart from one that is there
    // but empty.
    QByteArray contents(const QString &name) const
    {
        QFile file(pathOf(name));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }
    void writeRaw(const QString &name, const QByteArray &bytes) const
    {
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Optional because the change of folder has to wait until SetUp has made the temporary folder.
    std::optional<CurrentFolder> m_inside;
};

TEST_F(FileUtilitiesTest, WritingCreatesThenAppends)
{
    const QString name = pathOf("saida.txt");
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "primeira", name), data::TextWritten);
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "segunda", name), data::TextWritten);
    EXPECT_EQ(contents("saida.txt"), "primeira\r\nsegunda\r\n");
}

TEST_F(FileUtilitiesTest, LineEndsAndTrailingBlanks)
{
    // Without a line end, trailing blanks are cut; with one they are kept and CR LF follows. Mode
    // 1 ends the line even when lineEnd is false. A lone form feed gets no line end in either
    // mode. Accented letters take one byte each: the text "ação" is written as 4 bytes, with E7
    // and E3 in the middle.
    struct Case
    {
        int mode;
        bool lineEnd;
        QString text;
        QByteArray written;
    } cases[] = {
        {0, false, "texto   ", "texto"},  {0, true, "texto   ", "texto   \r\n"},
        {1, false, "texto", "texto\r\n"}, {0, true, "\f", "\f"},
        {1, true, "\f  ", "\f"},          {0, false, QString::fromUtf8("ação"), "a\xE7\xE3o"},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A new name for each case, since a second write to the same file would append to the
        // first.
        const QString name = QString("caso%1.txt").arg(n++);
        EXPECT_EQ(data::WriteTextFile(false, c.mode, c.lineEnd, c.text, pathOf(name)),
                  data::TextWritten);
        EXPECT_EQ(contents(name), c.written) << name.toStdString();
    }
}

TEST_F(FileUtilitiesTest, NetworkPrinterIsOverwrittenAndShortened)
{
    // On a system with POSIX paths the backslashes are ordinary characters, so the printer is a
    // plain file in the temporary folder.
    const QString name = "\\\\IMPRESSORA";
    data::setCurrentPrinterDevice([name] { return name; });
    // Longer than the new text on purpose: without shortening, the tail of the 28 old bytes would
    // follow the 4 of "novo".
    writeRaw(name, "um texto antigo e mais longo");
    EXPECT_EQ(data::WriteTextFile(true, 0, false, "novo", "ignorado"), data::TextWritten);
    EXPECT_EQ(contents(name), "novo");
    data::setCurrentPrinterDevice({});
}

TEST_F(FileUtilitiesTest, PrinterPortUsesTheCurrentPrinterDevice)
{
    // The colon is dropped from the device name, so the output lands in a file called LPT1. The
    // name passed to the call is not used for a printer.
    data::setCurrentPrinterDevice([] { return QString("LPT1:"); });
    writeRaw("LPT1", "pagina anterior mais longa");
    EXPECT_EQ(data::WriteTextFile(true, 0, true, "\f", "ignorado"), data::TextWritten);
    EXPECT_EQ(contents("LPT1"), "\f");
    EXPECT_EQ(contents("ignorado"), "<missing>");

    data::setCurrentPrinterDevice({});
    // With no printer device set the write is refused, even though a file name was passed.
    EXPECT_EQ(data::WriteTextFile(true, 0, true, "x", "ignorado"), data::TextCannotOpen);
}

// A missing folder is not created for the file, and an empty name is refused in the same way.
TEST_F(FileUtilitiesTest, NameThatCannotBeOpened)
{
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "x", pathOf("falta/saida.txt")),
              data::TextCannotOpen);
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "x", ""), data::TextCannotOpen);
}

TEST_F(FileUtilitiesTest, DeviceThatCannotBePositioned)
{
    // Needs a system that has /dev/full and allows links; elsewhere the test is skipped. The
    // device does open, so the expected result is the append failure and not the open failure.
    if (!QFile::exists("/dev/full") || !QFile::link("/dev/full", pathOf("cheio")))
        GTEST_SKIP();
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "x", "cheio"), data::TextCannotAppend);
}

TEST_F(FileUtilitiesTest, FullDiskGivesAShortWrite)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. Ignoring it
    // turns the event into a failed write that the code can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone to 16 bytes, against 100 to be written. The hard limit stays,
    // since a process without privileges could not raise it again.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = data::WriteTextFile(false, 0, false, QString(100, 'x'), pathOf("cheio.txt"));
    // Limit and signal are put back before the check, so that neither its report nor a later test
    // runs under them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, data::TextShortWrite);
}

TEST_F(FileUtilitiesTest, DeleteFileByName)
{
    writeRaw("WORK_6.DAT", "x");
    EXPECT_FALSE(data::DeleteFileByName(pathOf("WORK_6.DAT")));
    EXPECT_FALSE(QFile::exists(pathOf("WORK_6.DAT")));
    EXPECT_TRUE(data::DeleteFileByName(pathOf("WORK_6.DAT")));
}

// Names from the callers never reach outside the current folder: nothing is written
// or deleted there, and ERROR() says why.
TEST_F(FileUtilitiesTest, NamesThatLeaveTheCurrentFolderAreRefused)
{
    // The program's folder is prog, and the file to protect lies one level above it. The names
    // reach for it directly, with backslashes, through a subfolder and by absolute paths, one of
    // which begins inside prog.
    QDir(folder()).mkpath("prog/sub");
    writeRaw("vitima.txt", "intacto");
    CurrentFolder program(pathOf("prog"));
    const QString names[] = {"../vitima.txt", "..\\vitima.txt", "sub/../../vitima.txt",
                             pathOf("vitima.txt"), pathOf("prog/../vitima.txt")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(data::WriteTextFile(false, 0, true, "mal", name), data::TextCannotOpen);
        EXPECT_EQ(files::errorCode(), files::AccessDenied);
        EXPECT_TRUE(files::error().contains("fora da pasta do programa"));
        // A missing file also gives true, so the error code below is what shows that the name was
        // refused.
        EXPECT_TRUE(data::DeleteFileByName(name));
        EXPECT_EQ(files::errorCode(), files::AccessDenied);
    }
    EXPECT_EQ(contents("vitima.txt"), "intacto");
    // Inside, by a relative or an absolute name: as before.
    EXPECT_EQ(data::WriteTextFile(false, 0, false, "ok", "sub/../dentro.txt"), data::TextWritten);
    // The absolute name leads to the same file as the relative one before it, so the "!" is
    // appended to "ok".
    EXPECT_EQ(data::WriteTextFile(false, 0, false, "!", pathOf("prog/dentro.txt")),
              data::TextWritten);
    EXPECT_EQ(contents("prog/dentro.txt"), "ok!");
    EXPECT_FALSE(data::DeleteFileByName(pathOf("prog/sub/../dentro.txt")));
}

} // namespace
