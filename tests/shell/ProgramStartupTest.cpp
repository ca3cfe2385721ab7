#include "AnotherAccount.h"
#include "ShellFixture.h"

#include "data/DataPathManager.h"
#include "data/FileUse.h"
#include "data/files/GRUPO.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "data/opening/TakeDataFile.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/FileName.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/rt/Context.h"
#include "platform/rt/FileModes.h"
#include "platform/rt/Ini.h"
#include "platform/style/StyleKit.h"
#include "platform/win/Contexts.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Termination.h"
#include "shell/ProgramStartup.h"
#include "shell/ShellGlobals.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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
    programIni(u"GLO:SetDefaultPath"_qs, u"1"_qs);
    programIni(u"GLO:DefaultPath"_qs, dataFolder);
    h.start([this]() -> QCoro::Task<> { co_return; }); // keeps the harness's contexts apart
    auto result = std::make_shared<std::optional<int>>();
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
    [](shell::StartupParts p, std::shared_ptr<std::optional<int>> r) -> QCoro::Task<> {
        *r = co_await shell::ProgramStartup(p);
    }(parts, result);
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>(u"Text"_qs)->text(), u"Caminho não encontrado, criar ?"_qs);
    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return result->has_value(); }));
    EXPECT_TRUE(QDir(dataFolder).exists());
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(mains, 1);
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
    programIni(u"GLO:SetDefaultPath"_qs, u"1"_qs);
    programIni(u"GLO:DefaultPath"_qs, dataFolder);
    rt::putIni(u"0"_qs, u"MessageHook"_qs, u"0"_qs, programFolder + u"/preferences.ini"_qs);
    win::setMessageHook(nullptr);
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
        ASSERT_EQ(::chmod(QFile::encodeName(c.database).constData(), c.mode), 0);
        const int fd = ::open(QFile::encodeName(c.database).constData(), O_RDWR);
        const int refusal = errno;
        if (fd >= 0)
            ::close(fd);
        ASSERT_EQ(fd, -1) << "the account is not refused";
        ASSERT_EQ(refusal, EACCES);
        const qint64 size = QFileInfo(c.database).size();

        taken.reset();
        auto result = std::make_shared<std::optional<int>>();
        h.start([]() -> QCoro::Task<> { co_return; }); // keeps the harness's contexts apart
        [](shell::StartupParts p, std::shared_ptr<std::optional<int>> r) -> QCoro::Task<> {
            *r = co_await shell::ProgramStartup(p);
        }(parts, result);
        QStringList boxes;
        while (!result->has_value()) {
            win::MessageBox *box = nullptr;
            ASSERT_TRUE(h.waitFor([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *shown = qobject_cast<win::MessageBox *>(w);
                        shown && shown->isVisible())
                        box = shown;
                return box || result->has_value();
            }));
            if (!box)
                break;
            boxes << box->windowTitle() + u": "_qs + box->findChild<QLabel *>(u"Text"_qs)->text();
            ASSERT_FALSE(box->buttons().isEmpty());
            ASSERT_TRUE(h.click(box->buttons().first()));
            ASSERT_TRUE(h.waitFor([&] { return !box->isVisible(); }));
        }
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
