#include "OtherStationLock.h"
#include "ShellFixture.h"

#include "platform/files/ContextFiles.h"
#include "platform/files/FileName.h"
#include "platform/files/LockWaitLimit.h"
#include "platform/rt/Ini.h"
#include "platform/style/StyleKit.h"
#include "shell/DataFolderWait.h"
#include "shell/ProgramStartup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

class StartUnderLockTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedFolder = QDir::currentPath();
        QDir(folder()).mkpath(u"prog"_qs);
        programFolder = pathOf(u"prog"_qs);
        dataFolder = pathOf(u"dados"_qs);
        QDir().mkpath(dataFolder);
        const QString ini = programFolder + u"/TREVOLANDIME.INI"_qs;
        rt::putIni(u"Preserved"_qs, u"GLO:SetDefaultPath"_qs, u"1"_qs, ini);
        rt::putIni(u"Preserved"_qs, u"GLO:DefaultPath"_qs, dataFolder, ini);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        QDir::setCurrent(m_savedFolder);
        style::StyleKit::setColourClass(3);
    }

    shell::StartupParts parts()
    {
        shell::StartupParts p;
        p.programFolder = programFolder;
        p.main = [this]() -> QCoro::Task<> {
            ++mains;
            co_return;
        };
        p.selectPath = []() -> QCoro::Task<> { co_return; };
        return p;
    }
    // The start-up, left running; its exit status lands in the result.
    std::shared_ptr<std::optional<int>> start()
    {
        auto result = std::make_shared<std::optional<int>>();
        h.start([]() -> QCoro::Task<> { co_return; }); // keeps the harness's contexts apart
        [](shell::StartupParts p, std::shared_ptr<std::optional<int>> r) -> QCoro::Task<> {
            *r = co_await shell::ProgramStartup(p);
        }(parts(), result);
        return result;
    }

    QString programFolder, dataFolder;
    int mains = 0;

private:
    QString m_savedFolder;
};

// Another station holds the data folder's database whole and does not let go: before
// the start waits for any file, a window names the database and says the start waits
// for it. Released, the start goes on to the frame; Cancela ends the program with nothing
// started.
TEST_F(StartUnderLockTest, AStartUnderAWholeHoldSaysWhatItWaitsForBeforeWaiting)
{
    ASSERT_EQ(h.result(shell::ProgramStartup(parts())), 0); // makes the data folder
    ASSERT_EQ(mains, 1);
    files::ContextFiles::current().closeFolder(dataFolder); // a new start holds nothing
    const QString database =
        QDir(dataFolder).filePath(QString::fromLatin1(files::FileName::databaseFileName));

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancela" : "released");
        OtherStationLock other(dataFolder, OtherStationLock::Kind::Committing);
        ASSERT_TRUE(other.held());
        const qint64 asked = files::lockWaitAsked();
        const int mainsBefore = mains;
        const auto result = start();

        auto *window = h.find(QString::fromLatin1(shell::DataFolderWaitWindow::windowName));
        ASSERT_NE(window, nullptr) << "nothing says what the start waits for";
        // No file of the start waited for the lock before the window said so.
        EXPECT_EQ(files::lockWaitAsked(), asked);
        auto *text = window->findChild<QLabel *>(u"?Texto"_qs);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text().startsWith(u"O arquivo "_qs + QDir::toNativeSeparators(database) +
                                            u" está em uso exclusivo por outra estação."_qs))
            << qPrintable(text->text());
        EXPECT_TRUE(text->text().contains(u"Cancela encerra o programa"_qs));
        EXPECT_EQ(mains, mainsBefore);
        EXPECT_FALSE(result->has_value());

        if (cancel)
            ASSERT_TRUE(h.click(window->findChild<QPushButton *>(u"?Cancela"_qs)));
        else
            other.release();
        ASSERT_TRUE(h.waitFor([&] { return result->has_value(); }));
        EXPECT_EQ(**result, 0);
        EXPECT_EQ(mains, cancel ? mainsBefore : mainsBefore + 1);
        EXPECT_TRUE(h.gone(QString::fromLatin1(shell::DataFolderWaitWindow::windowName)));
        h.closeAll();
        files::ContextFiles::current().closeFolder(dataFolder);
    }
}

// Another station that makes a new data folder leaves its database empty for a moment:
// an empty database just made is waited for, saying so, and never named as empty; once
// the other station has written it, the start goes on with no box.
TEST_F(StartUnderLockTest, ADatabaseBeingMadeIsWaitedForNeverCalledEmpty)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    const QString database =
        QDir(dataFolder).filePath(QString::fromLatin1(files::FileName::databaseFileName));
    QFile made(database);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    const auto result = start();

    auto *window = h.find(QString::fromLatin1(shell::DataFolderWaitWindow::windowName));
    ASSERT_NE(window, nullptr) << "nothing says what the start waits for";
    auto *text = window->findChild<QLabel *>(u"?Texto"_qs);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(u"O arquivo "_qs + QDir::toNativeSeparators(database) +
                                        u" está sendo criado por outra estação."_qs))
        << qPrintable(text->text());
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(mains, 0);

    sqlite3 *other = nullptr; // the other station writes its first pages
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE feita(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(h.waitFor([&] { return result->has_value(); }));
    EXPECT_EQ(**result, 0);
    EXPECT_EQ(mains, 1);
    EXPECT_TRUE(h.gone(QString::fromLatin1(shell::DataFolderWaitWindow::windowName)));
    h.closeAll();
    files::ContextFiles::current().closeFolder(dataFolder);
}

} // namespace
