#include "AnotherAccount.h"
#include "ShellFixture.h"

#include "data/DataPathManager.h"
#include "data/FileUse.h"
#include "data/files/GRUPO.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "data/files/PRODUTO.h"
#include "data/opening/TakeDataFile.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/FileName.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/rt/Context.h"
#include "platform/rt/FileModes.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/style/StyleKit.h"
#include "platform/win/Contexts.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Termination.h"
#include "shell/ProgramStartup.h"
#include "shell/ShellGlobals.h"
#include "shell/SingleInstance.h"
#include "shell/frame/Main.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class ProgramStartupTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedFolder = QDir::currentPath();
        QDir(folder()).mkpath(u"prog"_qs);
        programFolder = pathOf(u"prog"_qs);
        dataFolder = pathOf(u"dados"_qs);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        QDir::setCurrent(m_savedFolder);
        style::StyleKit::setColourClass(3);
    }
    void programIni(const QString &key, const QString &value)
    {
        rt::putIni(u"Preserved"_qs, key, value, programFolder + u"/TREVOLANDIME.INI"_qs);
    }
    QString preference(const QString &key)
    {
        return rt::getIni(u"0"_qs, key, u"(missing)"_qs, programFolder + u"/preferences.ini"_qs);
    }

    // Runs the start-up on the first context with stand-ins for the frame and SelectPath.
    std::optional<int> run()
    {
        shell::StartupParts parts;
        parts.programFolder = programFolder;
        parts.main = [this]() -> QCoro::Task<> {
            ++mains;
            grupoName = data::GRUPO.name();
            co_return;
        };
        parts.selectPath = [this]() -> QCoro::Task<> {
            ++selects;
            requests << rt::Context::current().solicitacao;
            if (chooseFolder) {
                data::DataPathManager::instance().SetPathToData(dataFolder);
                data::DataPathManager::instance().SetAccepted();
            }
            co_return;
        };
        parts.shiftHeld = [this] { return shiftTimes-- > 0; };
        return h.result(shell::ProgramStartup(parts));
    }

    // Stand-ins that only count the frame's and SelectPath's runs.
    shell::StartupParts countingParts()
    {
        shell::StartupParts parts;
        parts.programFolder = programFolder;
        parts.main = [this]() -> QCoro::Task<> {
            ++mains;
            co_return;
        };
        parts.selectPath = [this]() -> QCoro::Task<> {
            ++selects;
            co_return;
        };
        return parts;
    }
    // Runs the start-up on the first context, in the background.
    std::shared_ptr<std::optional<int>> startInBackground(shell::StartupParts parts)
    {
        auto result = std::make_shared<std::optional<int>>();
        h.start([]() -> QCoro::Task<> { co_return; }); // keeps the harness's contexts apart
        [](shell::StartupParts p, std::shared_ptr<std::optional<int>> r) -> QCoro::Task<> {
            *r = co_await shell::ProgramStartup(p);
        }(std::move(parts), result);
        return result;
    }
    // Answers the boxes of a start-up running in the background until it ends, or until
    // `until` holds: each with the code `answer` gives for its "caption: text" (0, or no
    // `answer`: its first button). Each box is added to `boxes`. False on a time-out and
    // past `limit` boxes (a loop).
    bool answerBoxes(const std::shared_ptr<std::optional<int>> &result, QStringList &boxes,
                     const std::function<int(const QString &)> &answer = {},
                     const std::function<bool()> &until = {}, int limit = 12)
    {
        for (;;) {
            win::MessageBox *box = nullptr;
            const bool came = h.waitFor([&] {
                if (result->has_value() || (until && until()))
                    return true;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *shown = qobject_cast<win::MessageBox *>(w);
                        shown && shown->isVisible())
                        box = shown;
                return box != nullptr;
            });
            if (!came)
                return false;
            if (!box)
                return true;
            if (boxes.size() >= limit)
                return false;
            boxes << box->windowTitle() + u": "_qs + box->findChild<QLabel *>(u"Text"_qs)->text();
            const int code = answer ? answer(boxes.last()) : 0;
            if (!(code == 0 ? h.click(box->buttons().value(0)) : h.press(box, code)))
                return false;
            if (!h.waitFor([&] { return !box->isVisible(); }))
                return false;
        }
    }
    // The start-up's boxes are the program's own, without the message hook's window.
    void plainBoxes()
    {
        rt::putIni(u"0"_qs, u"MessageHook"_qs, u"0"_qs, programFolder + u"/preferences.ini"_qs);
        win::setMessageHook(nullptr);
    }
    // The data folder fixed in the settings, as a station set up by the README has it.
    void fixDataFolder()
    {
        programIni(u"GLO:SetDefaultPath"_qs, u"1"_qs);
        programIni(u"GLO:DefaultPath"_qs, dataFolder);
    }

    QString programFolder, dataFolder, grupoName;
    int mains = 0, selects = 0, shiftTimes = 0;
    bool chooseFolder = true;
    QList<int> requests;

private:
    QString m_savedFolder;
};

TEST_F(ProgramStartupTest, WithoutTheIniTheFolderIsChosenAndTheHooksAreOn)
{
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(requests, QList<int>{4});
    EXPECT_EQ(mains, 1);
    EXPECT_TRUE(grupoName.startsWith(QDir::toNativeSeparators(dataFolder)))
        << grupoName.toStdString();
    EXPECT_TRUE(win::messageHook() && win::stopHook() && win::haltHook());
    for (const auto &key : {u"MessageHook"_qs, u"StopHook"_qs, u"HaltHook"_qs})
        EXPECT_EQ(preference(key), u"1"_qs);
    // The login tables live with the data, never beside the program.
    EXPECT_TRUE(
        QFileInfo::exists(dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName)));
    EXPECT_FALSE(
        QFileInfo::exists(programFolder + u'/' + QLatin1String(files::FileName::databaseFileName)));
}

TEST_F(ProgramStartupTest, AFixedButBlankFolderIsChosenToo)
{
    programIni(u"GLO:SetDefaultPath"_qs, u"1"_qs);
    programIni(u"GLO:DefaultPath"_qs, u""_qs);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(mains, 1);
}

TEST_F(ProgramStartupTest, AFixedMissingFolderIsMadeAfterYes)
{
    fixDataFolder();
    const auto result = startInBackground(countingParts());
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>(u"Text"_qs)->text(), u"Caminho não encontrado, criar ?"_qs);
    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return result->has_value(); }));
    EXPECT_TRUE(QDir(dataFolder).exists());
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(mains, 1);
}

// run.sh and the README write the settings with printf, in UTF-8: an existing data folder
// with accents in its path is taken as it is, never asked to be made anew beside it.
TEST_F(ProgramStartupTest, AnAccentedDataFolderWrittenInUtf8IsTheOneUsed)
{
    plainBoxes();
    dataFolder = pathOf(u"Pasta com espaço/Ações & Cia/dados"_qs);
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    QFile settings(programFolder + u"/TREVOLANDIME.INI"_qs);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Preserved]\r\nGLO:DefaultPath=" + dataFolder.toUtf8() +
                   "\r\nGLO:SetDefaultPath=1\r\n");
    settings.close();
    const QStringList before = QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    const auto result = startInBackground(countingParts());
    QStringList boxes;
    ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'\n'));
    EXPECT_EQ(result->value_or(-1), 0);
    EXPECT_EQ(mains, 1);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(
        QFileInfo::exists(dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName)));
    EXPECT_TRUE(data::GRUPO.name().startsWith(QDir::toNativeSeparators(dataFolder)))
        << qPrintable(data::GRUPO.name());
}

// A folder whose name ends in a blank is its own folder: the settings that name it, written
// as run.sh writes them or quoted, get that folder, never a question to make one without the
// blank (a second folder with a new database). A blank typed after an existing folder's name
// by mistake leaves that folder in use, with no second one beside it.
TEST_F(ProgramStartupTest, ADataFolderWhoseNameEndsInABlankIsTheOneUsed)
{
    plainBoxes();
    struct Case
    {
        const char *name;
        QString folder;  // that exists
        QByteArray line; // the settings' line, without its CRLF
        QString used;
    } cases[] = {
        {"as run.sh writes it", u"dados "_qs, "GLO:DefaultPath=%1", u"dados "_qs},
        {"quoted", u"dados "_qs, "GLO:DefaultPath=\"%1\"", u"dados "_qs},
        {"a blank after its name", u"dados"_qs, "GLO:DefaultPath=%1 ", u"dados"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = pathOf(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(base + u'/' + c.folder));
        QFile settings(programFolder + u"/TREVOLANDIME.INI"_qs);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Preserved]\r\n" +
                       QString::fromLatin1(c.line).arg(base + u'/' + c.folder).toUtf8() +
                       "\r\nGLO:SetDefaultPath=1\r\n");
        settings.close();

        const auto result = startInBackground(countingParts());
        QStringList boxes;
        ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
        EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'\n'));
        EXPECT_EQ(result->value_or(-1), 0);
        EXPECT_EQ(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{c.folder});
        const QString used = QDir::toNativeSeparators(base + u'/' + c.used + u'/');
        EXPECT_TRUE(QFileInfo::exists(used + QLatin1String(files::FileName::databaseFileName)));
        EXPECT_EQ(data::DataPathManager::instance().GetPathToData(), used);
        EXPECT_TRUE(data::GRUPO.name().startsWith(used)) << qPrintable(data::GRUPO.name());
        files::ContextFiles::current().closeFolder(base + u'/' + c.used);
    }
}

// The data folder the start-up makes, and all it writes there, belong to the program's
// users: folders 2770, files without a right for other accounts, the databases
// writable by the group; the settings with a password lose the others' read.
TEST_F(ProgramStartupTest, TheDataFolderAndTheSecretSettingsGiveNothingToOtherAccounts)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "file modes are Unix ones";
#else
    const auto modeOf = [](const QString &path) {
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
                   ? int(status.st_mode & 07777)
                   : -1;
    };
    programIni(u"GLO:SetDefaultPath"_qs, u"0"_qs);
    const QString settings = programFolder + u"/TREVOLANDIME.INI"_qs;
    rt::putIni(u"Atualizacao"_qs, u"Senha"_qs, u"segredo"_qs, settings);
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0644), 0);
    const int previous = rt::FileModes::restrictNewFiles();
    const std::optional<int> status = run();
    rt::FileModes::setMask(previous);
    ASSERT_EQ(status, 0);

    EXPECT_EQ(modeOf(dataFolder), 02770);
    EXPECT_EQ(modeOf(settings), 0640);
    EXPECT_EQ(modeOf(programFolder + u"/SEGURANCA.INI"_qs) & 07, 0);
    QStringList seen;
    QDirIterator all(dataFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        const int mode = modeOf(path);
        seen << QFileInfo(path).fileName();
        if (QFileInfo(path).isDir())
            EXPECT_EQ(mode, 02770) << qPrintable(path);
        else
            EXPECT_EQ(mode & 07, 0) << qPrintable(path) << " " << std::oct << mode;
    }
    const QString database = QLatin1String(files::FileName::databaseFileName);
    EXPECT_TRUE(seen.contains(database)) << qPrintable(seen.join(u' '));
    EXPECT_EQ(modeOf(dataFolder + u'/' + database), 0660);
#endif
}

TEST_F(ProgramStartupTest, ACancelledChoiceEndsBeforeAnythingElse)
{
    chooseFolder = false;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(mains, 0);
    EXPECT_EQ(preference(u"MessageHook"_qs), u"(missing)"_qs);
}

TEST_F(ProgramStartupTest, AnUnknownSwitchLeavesTheHookAndIsWrittenBack)
{
    rt::putIni(u"0"_qs, u"MessageHook"_qs, u"2"_qs, programFolder + u"/preferences.ini"_qs);
    rt::putIni(u"0"_qs, u"StopHook"_qs, u"0"_qs, programFolder + u"/preferences.ini"_qs);
    int sentinel = 0;
    win::setMessageHook([&sentinel](win::Message) -> QCoro::Task<int> {
        ++sentinel;
        co_return 1;
    });
    win::setStopHook([](bool, QString) -> QCoro::Task<> { co_return; });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(h.result(win::message(u"x"_qs)), 1);
    EXPECT_EQ(sentinel, 1); // still the hook that was there
    EXPECT_FALSE(win::stopHook());
    EXPECT_EQ(preference(u"MessageHook"_qs), u"2"_qs);
    EXPECT_EQ(preference(u"StopHook"_qs), u"0"_qs);
    EXPECT_EQ(preference(u"HaltHook"_qs), u"1"_qs);
}

TEST_F(ProgramStartupTest, ShiftHeldChoosesTheFolderAgainAndRunsTheFrameAgain)
{
    shiftTimes = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(requests, (QList<int>{4, 4}));
    EXPECT_EQ(mains, 2);
}

TEST_F(ProgramStartupTest, StylingOffAndGlobalsKnownToFilters)
{
    QDir(folder()).mkpath(u"ESTILOS"_qs);
    rt::putIni(u"trevolandime"_qs, u"Enabled"_qs, u"0"_qs, pathOf(u"ESTILOS/ESTILOS.INI"_qs));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(style::StyleKit::colourClass(), 0);
    const auto produto2 = files::expr::GlobalNames::find(u"Produto2"_qs);
    ASSERT_TRUE(produto2.has_value());
    EXPECT_EQ(produto2->read().toText(), QString(15, u'Z'));
    EXPECT_EQ(shell::ShellGlobals::nomeSistema, u"TREVOLANDIME"_qs);
}

TEST_F(ProgramStartupTest, StopWithoutTextAsksSairAndIgnoreGoesOn)
{
    ASSERT_EQ(run(), 0); // installs the hooks
    win::setMessageHook(nullptr);
    bool resumed = false;
    h.start([&resumed]() -> QCoro::Task<> {
        co_await win::stop();
        resumed = true;
    });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), u"Parar"_qs);
    EXPECT_EQ(box->findChild<QLabel *>(u"Text"_qs)->text(), u"Sair?"_qs);
    ASSERT_TRUE(h.answer(win::Button::Ignore));
    EXPECT_TRUE(h.waitFor([&] { return resumed; }));
}

} // namespace

#include "data/files/Audit.h"
#include "data/files/PRODUTO.h"
#include "platform/files/FileErrors.h"
#include "platform/seclib/SecLib.h"

namespace {

// The frame's part: a user logs in and a window adds a product; then, with the audit
// file open read-only, the frame's own context changes it.
QCoro::Task<> writeProducts(int *user, bool *secondPutFailed, int *stopsRightAfter,
                            QStringList *stops)
{
    seclib::ds_InsertFirstUserFromSettings(shell::ShellGlobals::applicationText());
    const int32_t handle =
        seclib::ds_LoginText(u"PHJ"_qs, u"PHJ"_qs, shell::ShellGlobals::applicationText());
    *user = seclib::ds_CurrentUserId(handle);
    const auto select = [] {
        auto &pro = data::PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = "000123";
        return &pro;
    };
    {
        rt::Context window;
        rt::ContextScope scope(window);
        if (!data::PRODUTO.open() && !(data::PRODUTO.createIfMissing() && data::PRODUTO.open()))
            co_return;
        select()->NOMEPRODUTO = "LUVA";
        data::PRODUTO.add();
        data::PRODUTO.close();
    }
    data::Audit.open(files::ReadOnlyShared);
    ++data::Audit.useCount();
    data::PRODUTO.open();
    data::PRODUTO.get(select()->CHAVE_05);
    data::PRODUTO.rec().NOMEPRODUTO = "LUVA NAO AUDITADA";
    *secondPutFailed = !data::PRODUTO.put();
    *stopsRightAfter = int(stops->size());
    data::PRODUTO.close();
    --data::Audit.useCount();
    data::Audit.close();
    seclib::ds_Logout(handle);
}

TEST_F(ProgramStartupTest, WritesAfterStartUpAreAuditedWithUserAndStation)
{
    QStringList stops;
    int user = -1, stopsRightAfter = -1;
    bool secondPutFailed = false;
    shell::StartupParts parts;
    parts.programFolder = programFolder;
    parts.selectPath = [this]() -> QCoro::Task<> {
        data::DataPathManager::instance().SetPathToData(dataFolder);
        data::DataPathManager::instance().SetAccepted();
        co_return;
    };
    parts.main = [&]() -> QCoro::Task<> {
        win::setStopHook([&stops](bool, QString text) -> QCoro::Task<> {
            stops << text;
            co_return;
        });
        co_await writeProducts(&user, &secondPutFailed, &stopsRightAfter, &stops);
    };
    ASSERT_EQ(h.result(shell::ProgramStartup(parts)), 0);
    ASSERT_TRUE(h.delivered());

    // The login tables went to the chosen folder.
    for (files::DataFile *file : seclib::ds_DataFiles())
        EXPECT_TRUE(file->name().startsWith(QDir::toNativeSeparators(dataFolder)))
            << file->name().toStdString();
    EXPECT_GT(user, 0);
    EXPECT_TRUE(secondPutFailed);
    EXPECT_EQ(stopsRightAfter, 0); // the STOP comes after the write, once
    EXPECT_EQ(stops.size(), 1);

    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(data::Audit.open());
    auto &aud = data::Audit.rec();
    data::Audit.setRecordOrder();
    ASSERT_TRUE(data::Audit.next());
    EXPECT_EQ(QString(aud.OPERATION), u"IN"_qs);
    EXPECT_EQ(int(aud.USER), user);
    EXPECT_EQ(QString(aud.STATION).trimmed(), shell::ShellGlobals::nomeEstacao.left(20));
    EXPECT_FALSE(data::Audit.next()); // the refused change left no entry
    data::Audit.close();
}

} // namespace

#include "platform/win/Contexts.h"

namespace {

// The database's tables by name (no file is opened through the program for it).
QStringList tablesOf(const QString &database)
{
    QStringList names;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &s,
                           nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return names;
}

// As registered and applied by the start-up, the message log is a database of its own
// beside the data's; the texts and counters an earlier version left in the data's
// database move into it, and the earlier tables go.
TEST_F(ProgramStartupTest, TheMessageLogLandsInItsOwnFileBesideTheDataAndTakesTheEarlierRows)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    {
        rt::Context earlier;
        rt::ContextScope scope(earlier);
        data::Messages.setContextName(dataFolder + u"/Messages"_qs);
        data::MesControls.setContextName(dataFolder + u"/MesContr"_qs);
        ASSERT_TRUE(data::Messages.create() && data::Messages.open());
        ASSERT_TRUE(data::MesControls.create() && data::MesControls.open());
        auto &nmf = data::Messages.rec();
        nmf.clear();
        nmf.MESSAGEID = 3;
        nmf.MESSAGE = u"Antigo"_qs;
        ASSERT_TRUE(data::Messages.add());
        auto &nmc = data::MesControls.rec();
        nmc.clear();
        nmc.USERID = 0;
        nmc.MESSAGEID = 3;
        nmc.RANKING = 2;
        ASSERT_TRUE(data::MesControls.add());
        data::Messages.close();
        data::MesControls.close();
    }
    ASSERT_EQ(run(), 0);
    const QString log = dataFolder + u"/mensagens.db3"_qs;
    const QString data = dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName);
    EXPECT_EQ(data::Messages.name(), QDir::toNativeSeparators(dataFolder) + QDir::separator() +
                                         u"mensagens.db3\\!Messages"_qs);
    EXPECT_TRUE(tablesOf(log).contains(u"Messages"_qs)) << tablesOf(log).join(u' ').toStdString();
    EXPECT_TRUE(tablesOf(log).contains(u"MesContr"_qs));
    for (const QString &table : {u"Messages"_qs, u"MesContr"_qs})
        EXPECT_FALSE(tablesOf(data).contains(table)) << table.toStdString();

    // A box answered now counts in the log beside the earlier text.
    std::optional<int> answer;
    h.start([&answer]() -> QCoro::Task<> { answer = co_await win::message(u"Registrado"_qs); });
    QWidget *box = h.find(u"NeatMessage"_qs);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(h.click(box->findChild<QPushButton *>(u"?Button1"_qs)));
    ASSERT_TRUE(h.waitFor([&] { return answer.has_value(); }));
    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(data::Messages.open());
    QStringList texts;
    auto &nmf = data::Messages.rec();
    data::Messages.setKeyOrder(nmf.XMESSAGEID);
    while (data::Messages.next())
        texts << QString::number(int(nmf.MESSAGEID)) + u':' + nmf.MESSAGE.clipped();
    data::Messages.close();
    EXPECT_EQ(texts, (QStringList{u"3:Antigo"_qs, u"4:Registrado"_qs}));
    ASSERT_TRUE(data::MesControls.open());
    auto &nmc = data::MesControls.rec();
    nmc.clear();
    nmc.MESSAGEID = 3;
    ASSERT_TRUE(data::MesControls.get(nmc.XUSERID_MESSAGEID));
    EXPECT_EQ(int(nmc.RANKING), 2);
    data::MesControls.close();
}

// A data file whose modes refuse this account is no missing file: the window that asked
// ends with warning 30 naming the cause and the database the system refused beside the
// file's own name; nothing is created in its place, nothing is halted, and the program
// goes on. The trevolandime.db3 of the data and the message log's mensagens.db3 alike.
TEST_F(ProgramStartupTest, AFileTheSystemRefusesIsNamedWithItsCauseAndNeverCreated)
{
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    fixDataFolder();
    plainBoxes();
    QList<int> exits;
    win::Contexts::setExitHook([&exits](int status) { exits << status; });
    const QString data = dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName);
    const QString log = dataFolder + u"/mensagens.db3"_qs;

    struct Case
    {
        const char *what;
        QString database;
        mode_t mode;
        files::DataFile *file;
        QString fileName;
        QString cause;
    };
    const Case cases[] = {
        {"the data, no access", data, 0, &data::GRUPO, u"GRUPO"_qs,
         u"Acesso negado pelo sistema a "_qs},
        {"the data, read only", data, 0440, &data::GRUPO, u"GRUPO"_qs,
         u"Somente leitura: o sistema não deixa gravar em "_qs},
        {"the message log, no access", log, 0, &data::Messages, u"Messages"_qs,
         u"Acesso negado pelo sistema a "_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made by a start-up the system lets do everything.
        for (const QString &database : {data, log})
            ::chmod(QFile::encodeName(database).constData(), 0660);
        std::optional<bool> taken;
        shell::StartupParts parts;
        parts.programFolder = programFolder;
        parts.main = [&taken, &c]() -> QCoro::Task<> {
            taken = co_await data::TakeDataFile(*c.file);
            if (*taken)
                data::FileUse::release(*c.file);
        };
        parts.selectPath = []() -> QCoro::Task<> { co_return; };
        ASSERT_EQ(h.result(shell::ProgramStartup(parts)), 0);
        ASSERT_EQ(taken, true);
        ASSERT_TRUE(QFileInfo::exists(c.database));
        // A new start of the program holds no database open from before.
        files::ContextFiles::current().closeFolder(dataFolder);

        // Now refused: the test sees the refusal itself first.
        ASSERT_EQ(AnotherAccount::refusalOf(c.database, c.mode), EACCES)
            << "the account is not refused";
        const qint64 size = QFileInfo(c.database).size();

        taken.reset();
        const auto result = startInBackground(parts);
        QStringList boxes;
        ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
        EXPECT_EQ(result->value_or(-1), 0);
        EXPECT_TRUE(exits.isEmpty()) << "halted";
        EXPECT_EQ(taken, false);
        const QString named = u"Erro de Acesso de Arquivo: Arquivo ("_qs +
                              QDir::toNativeSeparators(dataFolder) + QDir::separator();
        const auto warned = std::find_if(boxes.cbegin(), boxes.cend(), [&](const QString &b) {
            return b.startsWith(named) && b.contains(c.fileName) &&
                   b.contains(c.cause + QDir::toNativeSeparators(c.database));
        });
        EXPECT_NE(warned, boxes.cend()) << qPrintable(boxes.join(u'\n'));
        for (const QString &box : std::as_const(boxes)) {
            EXPECT_FALSE(box.contains(u"criando"_qs)) << qPrintable(box);
            EXPECT_FALSE(box.contains(u"não encontrado"_qs)) << qPrintable(box);
        }
        EXPECT_EQ(QFileInfo(c.database).size(), size);
        h.closeAll();
        files::ContextFiles::current().closeFolder(dataFolder);
    }
    for (const QString &database : {data, log})
        ::chmod(QFile::encodeName(database).constData(), 0660);
    win::Contexts::setExitHook(nullptr);
}

// A data folder the system will not let this account reach is there, not missing: one
// box names the folder refused and the cause (a folder above the data that cannot be
// passed, or a plain file in the folder's place), no question to make it, no loop, and
// the start goes on as after a refused file. Answering every box with its first button
// (Yes to "criar ?") would go round for ever if the folder were taken for a missing one.
TEST_F(ProgramStartupTest, ADataFolderTheSystemRefusesIsNamedOnceNeverTakenForAMissingOne)
{
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    plainBoxes();
    const QString closed = pathOf(u"outra"_qs);
    const QString plain = pathOf(u"arquivo"_qs);
    ASSERT_TRUE(QDir().mkpath(closed + u"/dados"_qs));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Another account's folder: this one may not pass it.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0600), 0);

    struct Case
    {
        const char *what;
        QString data;
        QString refused;
        QString cause;
        int error;   // what the system answers for the data folder itself
        bool goesOn; // to the files, which say what the system makes of each
    };
    const Case cases[] = {
        {"a folder above that cannot be passed", closed + u"/dados"_qs, closed,
         u"Acesso negado pelo sistema a "_qs + QDir::toNativeSeparators(closed), EACCES, true},
        // No file can be under a file: each would only say the path is not found.
        {"a plain file in the folder's place", plain, plain,
         QDir::toNativeSeparators(plain) + u" não é uma pasta"_qs, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The system's answer, seen by the test itself first.
        struct stat status
        {
        };
        errno = 0;
        const int stated = ::stat(QFile::encodeName(c.data).constData(), &status);
        ASSERT_EQ(stated == 0 ? 0 : errno, c.error) << "the account is not refused";
        if (stated == 0) {
            ASSERT_FALSE(S_ISDIR(status.st_mode));
        }
        dataFolder = c.data;
        fixDataFolder();
        mains = selects = 0;

        const auto result = startInBackground(countingParts());
        QStringList boxes;
        ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
        EXPECT_EQ(result->value_or(-1), 0);
        EXPECT_EQ(mains, c.goesOn ? 1 : 0);
        EXPECT_EQ(selects, 0);
        if (!c.goesOn)
            EXPECT_EQ(boxes.size(), 1) << qPrintable(boxes.join(u'\n'));
        const QString said = u"Atenção: O caminho de dados "_qs + QDir::toNativeSeparators(c.data) +
                             u" não pode ser usado.\nErro: "_qs + c.cause + u"."_qs;
        EXPECT_EQ(std::count_if(boxes.cbegin(), boxes.cend(),
                                [&](const QString &b) { return b.startsWith(said); }),
                  1)
            << qPrintable(boxes.join(u'\n'));
        for (const QString &box : std::as_const(boxes)) {
            EXPECT_FALSE(box.contains(u"criar ?"_qs)) << qPrintable(box);
            EXPECT_FALSE(box.contains(u"Erro criando caminho"_qs)) << qPrintable(box);
            // The files behind it name the folder the system refused, not themselves.
            EXPECT_FALSE(box.contains(u"Acesso negado pelo sistema a "_qs +
                                      QDir::toNativeSeparators(c.data) + QDir::separator()))
                << qPrintable(box);
        }
        h.closeAll();
    }
    ::chmod(QFile::encodeName(closed).constData(), 0700);
}

// A data file that is there with no byte in it (emptied by a copy gone wrong, a full disk)
// is no first install: named as empty with the way to start anew on purpose, and the
// program ends before anything is converted or made in its place.
TEST_F(ProgramStartupTest, AnEmptyDataFileIsNamedAndNeverMadeANewDatabase)
{
    plainBoxes();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    fixDataFolder();
    for (const QString &name :
         {QString::fromLatin1(files::FileName::databaseFileName), u"mensagens.db3"_qs}) {
        SCOPED_TRACE(qPrintable(name));
        const QString path = dataFolder + u'/' + name;
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Long made, by nobody now: no station is making it.
        ASSERT_TRUE(empty.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
        empty.close();
        const QStringList before = QDir(dataFolder).entryList(QDir::Files, QDir::Name);
        mains = 0;

        const auto result = startInBackground(countingParts());
        QStringList boxes;
        ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
        ASSERT_EQ(boxes.size(), 1) << qPrintable(boxes.join(u'\n'));
        const QString named = QDir::toNativeSeparators(path);
        EXPECT_TRUE(boxes[0].startsWith(u"Atenção: O arquivo de dados "_qs + named +
                                        u" está vazio (0 bytes)."_qs))
            << qPrintable(boxes[0]);
        // Removing it is said only with every station closed: another may be making it.
        EXPECT_FALSE(boxes[0].contains(u"remova"_qs)) << qPrintable(boxes[0]);
        EXPECT_TRUE(boxes[0].contains(u"com o programa fechado em todas as estações"_qs))
            << qPrintable(boxes[0]);
        EXPECT_EQ(result->value_or(-1), shell::unusableDataFileExitCode);
        EXPECT_EQ(mains, 0);
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files, QDir::Name), before);
        h.closeAll();
        files::ContextFiles::current().closeFolder(dataFolder);
        ASSERT_TRUE(QFile::remove(path));
        // Without it, the start makes it anew, as at a first install.
        mains = 0;
        EXPECT_EQ(h.result(shell::ProgramStartup(countingParts())), 0);
        EXPECT_EQ(mains, 1);
        EXPECT_GT(
            QFileInfo(dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName)).size(),
            0);
        files::ContextFiles::current().closeFolder(dataFolder);
    }
}

// A database replaced by something that is no database (a text file) is told once, with
// its cause, and never as an error without one ("Erro:  (0)").
TEST_F(ProgramStartupTest, ADataFileThatIsNoDatabaseIsToldOnceWithItsCause)
{
    plainBoxes();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    fixDataFolder();
    const QString path = dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName);
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
    text.write("Isto não é um banco de dados: é um texto que tomou o seu lugar.\n");
    text.close();
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const auto result = startInBackground(countingParts());
    QStringList boxes;
    ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
    ASSERT_EQ(boxes.size(), 1) << qPrintable(boxes.join(u'\n'));
    EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(path))) << qPrintable(boxes[0]);
    EXPECT_FALSE(boxes[0].contains(u" (0)"_qs)) << qPrintable(boxes[0]);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    h.closeAll();
    files::ContextFiles::current().closeFolder(dataFolder);

    // Replaced while the program runs: the file's own warning keeps the cause.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(h.result(shell::ProgramStartup(countingParts())), 0); // a new database
    files::ContextFiles::current().closeFolder(dataFolder);
    std::optional<bool> taken;
    shell::StartupParts parts = countingParts();
    parts.main = [&]() -> QCoro::Task<> {
        files::ContextFiles::current().closeFolder(dataFolder);
        QFile replaced(path);
        if (replaced.open(QIODevice::WriteOnly | QIODevice::Truncate))
            replaced.write(before);
        replaced.close();
        taken = co_await data::TakeDataFile(data::PRODUTO);
    };
    const auto running = startInBackground(parts);
    boxes.clear();
    ASSERT_TRUE(answerBoxes(running, boxes)) << qPrintable(boxes.join(u'\n'));
    EXPECT_EQ(taken, false);
    EXPECT_FALSE(boxes.isEmpty());
    for (const QString &box : std::as_const(boxes))
        EXPECT_FALSE(box.contains(u"Erro:  (0)"_qs)) << qPrintable(box);
    h.closeAll();
    files::ContextFiles::current().closeFolder(dataFolder);
}

// A folder where a data file should be is said in words, never as a system's error number.
TEST_F(ProgramStartupTest, AFolderInADataFilesPlaceIsSaidInWords)
{
    plainBoxes();
    fixDataFolder();
    const QString log = dataFolder + u"/mensagens.db3"_qs;
    ASSERT_TRUE(QDir().mkpath(log));

    std::optional<bool> taken;
    shell::StartupParts parts = countingParts();
    parts.main = [&]() -> QCoro::Task<> { taken = co_await data::TakeDataFile(data::Messages); };
    const auto result = startInBackground(parts);
    QStringList boxes;
    ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
    EXPECT_EQ(taken, false);
    EXPECT_TRUE(boxes.join(u'\n').contains(QDir::toNativeSeparators(log) +
                                           u" é uma pasta, e não um arquivo"_qs))
        << qPrintable(boxes.join(u'\n'));
    for (const QString &box : std::as_const(boxes))
        EXPECT_FALSE(box.contains(u"do sistema)"_qs)) << qPrintable(box);
    EXPECT_TRUE(QFileInfo(log).isDir());
    h.closeAll();
    files::ContextFiles::current().closeFolder(dataFolder);
}

// A folder that really is not there keeps the question; one that cannot be made (a plain
// file on its way) says so and asks again, until No ends the start.
TEST_F(ProgramStartupTest, AMissingFolderThatCannotBeMadeIsAskedForAgainUntilNo)
{
    plainBoxes();
    QFile file(pathOf(u"arquivo"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dataFolder = pathOf(u"arquivo/dados"_qs);
    fixDataFolder();
    const auto result = startInBackground(countingParts());
    QStringList boxes;
    int questions = 0;
    ASSERT_TRUE(answerBoxes(result, boxes, [&](const QString &box) {
        if (!box.endsWith(u"criar ?"_qs))
            return int(win::Button::Ok);
        return int(++questions == 1 ? win::Button::Yes : win::Button::No);
    })) << qPrintable(boxes.join(u'\n'));
    EXPECT_EQ(boxes, (QStringList{u"Atenção: Caminho não encontrado, criar ?"_qs,
                                  u"Atenção: Erro criando caminho !"_qs,
                                  u"Atenção: Caminho não encontrado, criar ?"_qs}));
    EXPECT_EQ(result->value_or(-1), 0);
    EXPECT_EQ(mains, 0);
}

// A settings file that is there but that the system will not let this account read (made
// by root for it) is no first start: it is named with its cause, and the program ends
// before it opens "Selecionar o caminho da base de dados" or takes the login settings'
// defaults.
TEST_F(ProgramStartupTest, ASettingsFileThatCannotBeReadIsNamedWithItsCauseNotTakenForAFirstStart)
{
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    plainBoxes();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    fixDataFolder();
    const QString security = programFolder + u"/SEGURANCA.INI"_qs;
    rt::putIni(u"Seguranca"_qs, u"LoginPrimeiroUsuario"_qs, u"ANA"_qs, security);
    for (const QString &settings : {programFolder + u"/TREVOLANDIME.INI"_qs, security}) {
        SCOPED_TRACE(qPrintable(settings));
        ASSERT_EQ(AnotherAccount::refusalOf(settings, 0, O_RDONLY), EACCES)
            << "the account is not refused";
        mains = selects = 0;

        const auto result = startInBackground(countingParts());
        QStringList boxes;
        ASSERT_TRUE(answerBoxes(result, boxes)) << qPrintable(boxes.join(u'\n'));
        const QString named = QDir::toNativeSeparators(settings);
        ASSERT_EQ(boxes.size(), 1) << qPrintable(boxes.join(u'\n'));
        EXPECT_TRUE(boxes[0].startsWith(
            u"Atenção: O arquivo de configuração "_qs + named +
            u" não pode ser lido.\nErro: Acesso negado pelo sistema a "_qs + named + u".\n"_qs))
            << qPrintable(boxes[0]);
        EXPECT_EQ(result->value_or(-1), shell::unreadableSettingsExitCode);
        EXPECT_EQ(selects, 0);
        EXPECT_EQ(mains, 0);
        ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0600), 0);
    }
    // Readable again, the start goes on as before.
    mains = 0;
    EXPECT_EQ(h.result(shell::ProgramStartup(countingParts())), 0);
    EXPECT_EQ(mains, 1);
}

// After a start whose data file the system refuses (no access, or read only), the right
// password is no invalid login: the login window says the users could not be read, or for
// a read-only file that they could not be written, naming the database and the cause.
TEST_F(ProgramStartupTest, AfterARefusedDataFileTheRightPasswordIsToldTheUsersCouldNotBeRead)
{
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    shell::SingleInstance::setLockFile(pathOf(u"instancia.lock"_qs));
    const struct Release
    {
        ~Release() { shell::SingleInstance::release(); }
    } release;
    plainBoxes();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    fixDataFolder();
    const QString data = dataFolder + u'/' + QLatin1String(files::FileName::databaseFileName);
    // Made by a start the system lets do everything, with its first user PHJ.
    shell::StartupParts first = countingParts();
    first.main = []() -> QCoro::Task<> {
        seclib::ds_InsertFirstUserFromSettings(shell::ShellGlobals::applicationText());
        co_return;
    };
    ASSERT_EQ(h.result(shell::ProgramStartup(first)), 0);
    ASSERT_TRUE(QFileInfo::exists(data));
    files::ContextFiles::current().closeFolder(dataFolder);

    const struct
    {
        const char *what;
        mode_t mode;
        QString headline, cause;
    } cases[] = {
        {"no access", 0, u"Não foi possível ler o cadastro de usuários.\n"_qs,
         u"Acesso negado pelo sistema a "_qs},
        {"read only", 0440, u"O sistema não deixa gravar no cadastro de usuários.\n"_qs,
         u"Somente leitura: o sistema não deixa gravar em "_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(AnotherAccount::refusalOf(data, c.mode), EACCES) << "the account is not refused";

        shell::StartupParts parts = countingParts();
        parts.main = &shell::Main;
        const auto result = startInBackground(parts);
        QStringList boxes;
        ASSERT_TRUE(answerBoxes(result, boxes, {}, [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
                return w->objectName() == u"SplashLogin"_qs && w->isVisible();
            });
        })) << qPrintable(boxes.join(u'\n'));
        ASSERT_FALSE(result->has_value()) << qPrintable(boxes.join(u'\n'));
        auto *login = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
        ASSERT_NE(login, nullptr);
        login->setFocus();
        ASSERT_TRUE(h.type(login, u"PHJ"_qs));
        ASSERT_TRUE(h.type(u"?GLO:PASSWORD"_qs, u"PHJ"_qs));
        ASSERT_TRUE(h.click(u"?OKBUTTON"_qs));
        win::MessageBox *box = h.messageBox();
        ASSERT_NE(box, nullptr);
        const QString said = box->findChild<QLabel *>(u"Text"_qs)->text();
        EXPECT_TRUE(said.startsWith(c.headline)) << qPrintable(said);
        EXPECT_TRUE(said.contains(c.cause + QDir::toNativeSeparators(data))) << qPrintable(said);
        EXPECT_FALSE(said.contains(u"Login Inválido"_qs)) << qPrintable(said);
        ASSERT_TRUE(h.answer(win::Button::Ok));
        ASSERT_TRUE(h.waitFor([&] { return !box->isVisible(); }));
        ASSERT_TRUE(h.click(u"?CANCEL"_qs));
        ASSERT_TRUE(h.waitFor([&] { return result->has_value(); }));
        EXPECT_EQ(**result, 0);
        h.closeAll();
        files::ContextFiles::current().closeFolder(dataFolder);
    }
    ::chmod(QFile::encodeName(data).constData(), 0660);
}

TEST_F(ProgramStartupTest, HaltWithATextShowsItThenEndsWithTheStatus)
{
    ASSERT_EQ(run(), 0); // installs the hooks
    win::setMessageHook(nullptr);
    QList<int> exits;
    win::Contexts::setExitHook([&exits](int status) { exits << status; });
    h.start([]() -> QCoro::Task<> { co_await win::halt(3, u"Base de dados inacessível"_qs); });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), u"Suspender"_qs);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return !exits.isEmpty(); }));
    EXPECT_EQ(exits, QList<int>{3});
    EXPECT_FALSE(win::haltHook()); // removed so that the runtime ends the program
}

} // namespace
