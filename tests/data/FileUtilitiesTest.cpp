#include "data/FileUtilities.h"

#include "CurrentFolder.h"
#include "TempFolderTest.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

class FileUtilitiesTest : public TempFolderTest
{
protected:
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
        const QString name = QString("caso%1.txt").arg(n++);
        EXPECT_EQ(data::WriteTextFile(false, c.mode, c.lineEnd, c.text, pathOf(name)),
                  data::TextWritten);
        EXPECT_EQ(contents(name), c.written) << name.toStdString();
    }
}

TEST_F(FileUtilitiesTest, NetworkNameIsOverwrittenAndShortened)
{
    CurrentFolder inside(folder());
    const QString name = "\\\\IMPRESSORA";
    writeRaw(name, "um texto antigo e mais longo");
    EXPECT_EQ(data::WriteTextFile(false, 0, false, "novo", name), data::TextWritten);
    EXPECT_EQ(contents(name), "novo");
}

TEST_F(FileUtilitiesTest, PrinterPortUsesTheCurrentPrinterDevice)
{
    CurrentFolder inside(folder());
    data::setCurrentPrinterDevice([] { return QString("LPT1:"); });
    writeRaw("LPT1", "pagina anterior mais longa");
    EXPECT_EQ(data::WriteTextFile(true, 0, true, "\f", "ignorado"), data::TextWritten);
    EXPECT_EQ(contents("LPT1"), "\f");
    EXPECT_EQ(contents("ignorado"), "<missing>");

    data::setCurrentPrinterDevice({});
    EXPECT_EQ(data::WriteTextFile(true, 0, true, "x", "ignorado"), data::TextCannotOpen);
}

TEST_F(FileUtilitiesTest, NameThatCannotBeOpened)
{
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "x", pathOf("falta/saida.txt")),
              data::TextCannotOpen);
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "x", ""), data::TextCannotOpen);
}

TEST_F(FileUtilitiesTest, DeviceThatCannotBePositioned)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP();
    EXPECT_EQ(data::WriteTextFile(false, 0, true, "x", "/dev/full"), data::TextCannotAppend);
}

TEST_F(FileUtilitiesTest, FullDiskGivesAShortWrite)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = data::WriteTextFile(false, 0, false, QString(100, 'x'), pathOf("cheio.txt"));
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

} // namespace
