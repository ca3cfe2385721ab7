#include "ShellFixture.h"

#include "data/DataPathManager.h"
#include "data/files/GRUPO.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/style/StyleKit.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"
#include "shell/ProgramStartup.h"
#include "shell/ShellGlobals.h"

#include <QDir>
#include <QLabel>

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
        return h.result(shell::ProgramStartup(parts), 10000);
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
    for (const auto key : {u"MessageHook"_qs, u"StopHook"_qs, u"HaltHook"_qs})
        EXPECT_EQ(preference(key), u"1"_qs);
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
