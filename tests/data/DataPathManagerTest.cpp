/*
 * Checks how a data folder manager cuts, joins and creates paths, names registered file variables
 * inside a data folder, and reports trouble by numbered messages. The static path helpers are
 * tested on literal tables or on folders made under a temporary folder. The stateful tests
 * register variables with AddFile, choose a folder with SetPathToData, and then read what
 * ApplyPath wrote into those variables. The fixture replaces the message box and the program exit
 * with recorders, so a test can see which message was raised and whether the program would have
 * ended.
 */
#include "data/DataPathManager.h"

#include "CurrentFolder.h"
#include "TempFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using data::DataPathManager;

namespace {

// Expected values are built with the platform's separator, so the same tables hold where it is a
// slash and where it is a backslash.
const QString sep = QString(QDir::separator());

// Gives each test a fresh manager whose messages and exit requests land in the fields below
// instead of reaching the user or ending the process.
class DataPathManagerTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the tests build their paths from its folder.
        TempFolderTest::SetUp();
        // Stands in for the user: notes the box number and replies with whatever answer holds at
        // that moment, so a test can change the reply between calls.
        manager.setMessageShower([this](const data::PathMessageBox &box) {
            shown.push_back(box.number);
            return answer;
        });
        // Only records the code, so control returns to the manager and the test can go on to check
        // its return value.
        manager.setHalt([this](int code) { exitCode = code; });
    }

    QString native(const QString &path) const { return QDir::toNativeSeparators(path); }

    DataPathManager manager;
    std::vector<int> shown;
    int answer = data::PathMessageBox::ok;
    // -1 means that no exit was requested; tests compare against it.
    int exitCode = -1;
};

// Trailing blanks go before the separator is added, a separator already there is not doubled, and
// an empty path becomes the separator alone.
TEST(DataPathManagerText, AddBackslashClipsAndAddsOneSeparator)
{
    struct Case
    {
        QString in, out;
    } cases[] = {
        {"/dados", "/dados" + sep},
        {"/dados   ", "/dados" + sep},
        {"/dados" + sep, "/dados" + sep},
        {"", sep},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataPathManager::AddBackslash(c.in), c.out) << c.in.toStdString();
}

// The cut falls after the last slash, backslash or drive colon, whichever the platform:
// "C:CADASTRO.DAT" gives "C:" and "CADASTRO.DAT". Blanks before the extension and at the end are
// dropped from the name.
TEST(DataPathManagerText, FolderOfPathAndFileNameOf)
{
    struct Case
    {
        QString path, folder, name;
    } cases[] = {
        {"/srv/dados/PRODUTO.dat", "/srv/dados/", "PRODUTO.dat"},
        {"A:\\X\\CADASTRO.DAT", "A:\\X\\", "CADASTRO.DAT"},
        {"C:CADASTRO.DAT", "C:", "CADASTRO.DAT"},
        {"CADASTRO", "", "CADASTRO"},
        {"/srv/dados/", "/srv/dados/", ""},
        {"/srv/NOME  .EXT  ", "/srv/", "NOME.EXT"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DataPathManager::FolderOfPath(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(DataPathManager::FileNameOf(c.path), c.name) << c.path.toStdString();
    }
}

TEST_F(DataPathManagerTest, MakeRelativeOnlyForPathsInsideTheCurrentFolder)
{
    QDir(folder()).mkpath("prog/DADOS");
    QDir(folder()).mkpath("program");
    // The system may report the current folder with symbolic links resolved, so the expected
    // prefix is resolved too; otherwise a linked temporary folder would not match.
    const QString current = QFileInfo(folder() + "/prog").canonicalFilePath();
    CurrentFolder inside(current);
    struct Case
    {
        QString path, relative;
    } cases[] = {
        {current, "."},
        {current + "/DADOS", "./DADOS"},
        {current + "/DADOS/SUB", "./DADOS/SUB"},
        {current + "ram", current + "ram"}, // a sibling that shares the prefix
        {"/outro/lugar", "/outro/lugar"},
        {"D:\\DADOS", "D:\\DADOS"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataPathManager::MakeRelative(native(c.path)), native(c.relative))
            << c.path.toStdString();
}

TEST_F(DataPathManagerTest, CreatePathCreatesEveryMissingLevel)
{
    // Only A exists beforehand, so the call has to make B and then C inside it.
    QDir(folder()).mkdir("A");
    const QString target = folder() + "/A/B/C";
    EXPECT_TRUE(DataPathManager::CreatePath(native(target)));
    EXPECT_TRUE(QFileInfo(folder() + "/A/B").isDir());
    EXPECT_TRUE(QFileInfo(target).isDir());

    // With a trailing separator and blanks, and when everything exists already.
    EXPECT_TRUE(DataPathManager::CreatePath(native(folder() + "/X/Y/") + "  "));
    EXPECT_TRUE(QFileInfo(folder() + "/X/Y").isDir());
    EXPECT_TRUE(DataPathManager::CreatePath(native(target)));
}

// Under a plain file the path is not found, and cannot be made. The plain file itself is
// there: no folder, but nothing to make either.
TEST_F(DataPathManagerTest, CreatePathFailsUnderAPlainFile)
{
    QFile file(pathOf("arquivo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(DataPathManager::CreatePath(native(pathOf("arquivo/DADOS"))));
    EXPECT_EQ(DataPathManager::CheckPath(native(pathOf("arquivo/DADOS"))).outcome,
              rt::FolderCheck::Missing);
    EXPECT_TRUE(DataPathManager::PathExists(native(pathOf("arquivo"))));
    EXPECT_EQ(DataPathManager::CheckPath(native(pathOf("arquivo"))).outcome,
              rt::FolderCheck::Refused);
    EXPECT_TRUE(DataPathManager::PathExists(native(folder())));
    EXPECT_EQ(DataPathManager::CheckPath(native(folder())).outcome, rt::FolderCheck::Folder);
}

TEST_F(DataPathManagerTest, CreateFolderMakesOneLevelOnly)
{
    // The order of these three calls matters: P/Q fails while P is missing, then P is made, and
    // making it again fails.
    EXPECT_FALSE(DataPathManager::CreateFolder(native(pathOf("P/Q"))));
    EXPECT_TRUE(DataPathManager::CreateFolder(native(pathOf("P"))));
    EXPECT_FALSE(DataPathManager::CreateFolder(native(pathOf("P")))); // exists already
}

TEST_F(DataPathManagerTest, ApplyPathNamesEachRegisteredFile)
{
    // AddFile ties each variable to its registration; the text is written later, by ApplyPath.
    QString produto, auditRec, mesControls, cadastro, tabela, bound, blankDefault;
    const QString boundValue = "/outro/VALOR";
    manager.AddFile(produto, "PRODUTO", "", true);
    manager.AddFile(auditRec, "AuditRec", "AudRec", false);
    manager.AddFile(mesControls, "MesContr", "", true);
    // A default with a folder of its own keeps just its last part, so this file ends up in the
    // data folder.
    manager.AddFile(cadastro, "CADASTRO", "A:\\X\\CADASTRO.DAT", false);
    // The part from the backslash and exclamation mark on belongs to the name, so it is not cut at
    // that backslash as CADASTRO is.
    manager.AddFile(tabela, "TABELA", "DADOS.DAT\\!TABELA", false);
    // A bound value wins over the data folder: the variable receives it unchanged.
    manager.AddFile(bound, "BOUND", "", false, &boundValue);
    manager.AddFile(blankDefault, "CLIENTES", "   ", false);

    const QString data = native(pathOf("DADOS"));
    // The second pass applies again over variables already filled, which shows that names are
    // rebuilt from the registration and not appended to.
    for (const QString &given : {data, data + sep}) {
        manager.SetPathToData(given);
        ASSERT_TRUE(manager.ApplyPath());
        EXPECT_EQ(produto, data + sep + "PRODUTO");
        EXPECT_EQ(auditRec, data + sep + "AudRec");
        EXPECT_EQ(mesControls, data + sep + "MesContr");
        EXPECT_EQ(cadastro, data + sep + "CADASTRO.DAT");
        EXPECT_EQ(tabela, data + sep + "DADOS.DAT\\!TABELA");
        EXPECT_EQ(bound, boundValue);
        EXPECT_EQ(blankDefault, data + sep + "CLIENTES");
    }
    EXPECT_TRUE(QFileInfo(data).isDir()); // the missing folder was created
    // Creating the missing folder asked nothing of the user.
    EXPECT_TRUE(shown.empty());
}

TEST_F(DataPathManagerTest, RelativeDataFolderGivesNamesThatSurviveAChangeOfFolder)
{
    QDir(folder()).mkpath("prog/DADOS");
    const QString program = QFileInfo(folder() + "/prog").canonicalFilePath();
    CurrentFolder inside(program);
    QString name;
    manager.AddFile(name, "PRODUTO", "", true);
    manager.SetPathToData(native("./DADOS"));
    ASSERT_TRUE(manager.ApplyPath());
    EXPECT_EQ(name, native(program + "/DADOS/PRODUTO"));
    EXPECT_EQ(manager.GetPathToData(), native("./DADOS/")); // the folder stays as given
}

// Registered names that would climb out of the data folder are not given to their
// files, and each is reported.
TEST_F(DataPathManagerTest, NamesThatLeaveTheDataFolderAreNotApplied)
{
    QString up, back, deep, table, label, fine;
    manager.AddFile(up, "EVIL", "../fora/EVIL", false);
    manager.AddFile(back, "EVIL2", "..\\fora\\EVIL", false);
    // Down one level and up two ends one level above the data folder, though the name starts
    // inside it.
    manager.AddFile(deep, "EVIL3", "sub/../../EVIL", false);
    manager.AddFile(table, "EVIL4", "..\\X.DAT\\!TABELA", false);
    manager.AddFile(label, "../EVIL5", "", true);
    QString absolute;
    manager.AddFile(absolute, "EVIL6", "/tmp/..", false); // an absolute name keeps its last part
    // Down one and up one stays inside, so the name is accepted and its text is kept as
    // registered.
    manager.AddFile(fine, "PRODUTO", "sub/../PRODUTO", false);
    const QString data = native(pathOf("DADOS"));
    manager.SetPathToData(data);
    ASSERT_TRUE(manager.ApplyPath());
    for (const QString *name : {&up, &back, &deep, &table, &label, &absolute})
        EXPECT_TRUE(name->isEmpty()) << name->toStdString();
    EXPECT_EQ(fine, data + sep + "sub/../PRODUTO");
    // One report for each of the six refused names, under number 0, which byNumber does not know.
    // ApplyPath still succeeds and names the remaining file.
    EXPECT_EQ(shown, std::vector<int>(6, 0));
}

TEST_F(DataPathManagerTest, NoDefaultFlagIgnoresTheDefaultName)
{
    QString name;
    manager.AddFile(name, "NAOFISCA", "OUTRO", true);
    manager.SetPathToData(native(folder()));
    ASSERT_TRUE(manager.ApplyPath());
    EXPECT_EQ(name, native(folder()) + sep + "NAOFISCA");
}

TEST_F(DataPathManagerTest, ApplyPathEndsTheProgramWhenTheFolderCannotBeMade)
{
    QFile file(pathOf("arquivo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A starting value, so that the last check can tell an untouched variable from one that was
    // written.
    QString name = "inalterado";
    manager.AddFile(name, "PRODUTO", "", true);
    manager.SetPathToData(native(pathOf("arquivo/DADOS")));
    EXPECT_FALSE(manager.ApplyPath());
    EXPECT_EQ(shown, std::vector<int>{2});
    EXPECT_NE(exitCode, 0);
    // Differs from the fixture's starting value, which proves that the exit was really requested.
    EXPECT_NE(exitCode, -1);
    EXPECT_EQ(name, "inalterado");
}

TEST_F(DataPathManagerTest, PathMessageAnswers)
{
    answer = data::PathMessageBox::no;
    EXPECT_FALSE(manager.PathMessage(1));
    answer = data::PathMessageBox::yes;
    EXPECT_TRUE(manager.PathMessage(1));
    // The reply is still yes, yet only message 1 turns it into true.
    EXPECT_FALSE(manager.PathMessage(3));
    EXPECT_FALSE(manager.PathMessage(9)); // shows nothing
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(exitCode, -1);
    // Message 2 is the one that requests the exit; the check just above shows that 1, 3 and 9 did
    // not.
    manager.PathMessage(2);
    EXPECT_EQ(exitCode, DataPathManager::pathNotFoundExitCode);
}

TEST(PathMessageBoxTest, TextsCaptionsAndButtons)
{
    using data::PathMessageBox;
    struct Case
    {
        int number;
        const char *text;
        int buttons, defaultButton;
    } cases[] = {
        {1, "Caminho não encontrado, criar ?", PathMessageBox::yes | PathMessageBox::no,
         PathMessageBox::yes},
        {2, "Caminho não encontrado, saindo do programa !", PathMessageBox::ok, PathMessageBox::ok},
        {3, "Erro criando caminho !", PathMessageBox::ok, PathMessageBox::ok},
        {4, "Erro conectando drive !", PathMessageBox::ok, PathMessageBox::ok},
        {5, "Erro desconectando drive !", PathMessageBox::ok, PathMessageBox::ok},
    };
    for (const auto &c : cases) {
        auto box = PathMessageBox::byNumber(c.number);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, QString::fromUtf8(c.text));
        EXPECT_EQ(box->caption, QString::fromUtf8("Atenção"));
        EXPECT_EQ(box->icon, "information");
        EXPECT_EQ(box->buttons, c.buttons);
        EXPECT_EQ(box->defaultButton, c.defaultButton);
    }
    // Numbers 1 to 5 have a box; the neighbours on both sides give none.
    EXPECT_FALSE(PathMessageBox::byNumber(0));
    EXPECT_FALSE(PathMessageBox::byNumber(6));
}

TEST_F(DataPathManagerTest, InitTakesTheCurrentFolderAsStartAndData)
{
    // Setting the current folder to itself changes nothing; the object is here to restore it at
    // the end, whatever Init does to it.
    CurrentFolder keep(QDir::currentPath());
    manager.Init(true, folder());
    EXPECT_EQ(QFileInfo(manager.startPath()).canonicalFilePath(),
              QFileInfo(folder()).canonicalFilePath());
    EXPECT_EQ(manager.GetPathToData(), manager.startPath() + sep);
}

TEST_F(DataPathManagerTest, AskPathReturnsTheStartWhenCancelled)
{
    // With no folder dialog set by the test, the path passed in comes back.
    EXPECT_EQ(manager.AskPath("/dados"), "/dados");
    QString title;
    manager.setFolderDialog([&](const QString &t, const QString &) {
        title = t;
        return QString("/escolhido");
    });
    EXPECT_EQ(manager.AskPath("/dados"), "/escolhido");
    EXPECT_EQ(title, "Select path");
}

} // namespace
