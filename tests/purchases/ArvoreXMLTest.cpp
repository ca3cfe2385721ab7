/*
 * Runs the XML viewer window on small files written to a temporary folder and checks the tree it
 * builds, the box it shows for a file it cannot load, and the settings it keeps between openings.
 * A file name reaches the window through the file chooser or its entry; clicking the attributes
 * box loads the named file again, and several tests use that click simply as the way to load.
 * Loading is awaited by watching the tree or the recorded messages. The two screenshot tests run
 * only when an environment variable names a folder.
 */
#include "NfeSamples.h"
#include "Patience.h"
#include "TempFolderTest.h"
#include "WarningRecorder.h"
#include "WindowHarness.h"

#include "purchases/ArvoreXML.h"

#include "shell/FileChooser.h"
#include "shell/ProcedureWindow.h"

#include "platform/rt/Ini.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Every item of the tree as "indent name = value", depth first.
QStringList viewerRows(QTreeWidget *tree)
{
    QStringList rows;
    // Each entry pairs an item with its depth, which becomes the number of blanks before its name.
    std::vector<std::pair<QTreeWidgetItem *, int>> stack;
    // Pushed last to first, so that the first item is popped first. For a with children b and d,
    // where b holds c, the rows come out as a, b, c, d.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.emplace_back(tree->topLevelItem(i), 0);
    while (!stack.empty()) {
        auto [item, depth] = stack.back();
        stack.pop_back();
        rows << QString(depth, u' ') + item->text(0) + QStringLiteral(" = ") + item->text(1);
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.emplace_back(item->child(i), depth + 1);
    }
    return rows;
}

} // namespace

// Points the INI locations at the test's temporary folder, so the widths and tabs the window
// stores start empty for each test and do not touch the user's own settings.
class ArvoreXMLTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
    }
    void TearDown() override
    {
        // Windows are closed before the INI folders are reset, because closing writes the column
        // widths and the selected tab there.
        EXPECT_TRUE(harness.closeAll());
        // The hook set by a test refers to that test's local variables, which no longer exist
        // here.
        shell::FileChooser::setHook(nullptr);
        rt::IniLocations::setUserFolder(QString());
        rt::IniLocations::setWorkingFolder(QString());
    }
    QString writeXml(const char *name, const QByteArray &xml)
    {
        // The file is closed, and so flushed, when this local object goes out of scope; the window
        // opens it only after that.
        QFile file(pathOf(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return file.fileName();
    }
    QTreeWidget *open()
    {
        harness.start(purchases::runArvoreXML);
        // Null when the tree is not found, so every caller asserts the result before using it. The
        // pointer is good only while that window is open.
        return harness.find<QTreeWidget>(QStringLiteral("?lstTree"));
    }

    WindowHarness harness;
    WarningRecorder recorder;
};

TEST_F(ArvoreXMLTest, TheFileChosenIsShownAndEachToggleOfAttributesReloadsIt)
{
    // The text of b is split by c, to show that a row joins its element's own text pieces, t and u
    // giving tu, while c gets a row of its own.
    const QString path = writeXml("a.xml", R"(<a x="1" y="2"><b>t<c/>u</b><d/></a>)");
    QTreeWidget *tree = open();
    ASSERT_TRUE(tree);
    // Answers in place of the file dialog and checks the title and filter the window asks for.
    shell::FileChooser::setHook([&](const QString &title, const QString &, const QString &filter) {
        EXPECT_EQ(title, QStringLiteral("Selecione o Arquivo"));
        EXPECT_EQ(filter, QStringLiteral("Arquivo XML|*.xml"));
        return path;
    });
    ASSERT_TRUE(harness.click(QStringLiteral("?LookupFile")));
    ASSERT_TRUE(harness.waitFor([&] { return tree->topLevelItemCount() == 1; }));
    EXPECT_EQ(viewerRows(tree), (QStringList{"a = ", " b = tu", "  c = ", " d = "}));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    // The four element rows plus one for each attribute of a.
    ASSERT_TRUE(harness.waitFor([&] { return viewerRows(tree).size() == 6; }));
    EXPECT_EQ(viewerRows(tree),
              (QStringList{"a = ", " @x = 1", " @y = 2", " b = tu", "  c = ", " d = "}));
    // The attribute rows come first, so b is child 2 in the tree. The path stored with it counts
    // elements only, which makes b the first child element of the first root element.
    EXPECT_EQ(tree->topLevelItem(0)->child(2)->data(0, Qt::UserRole).toString(),
              QStringLiteral("/child::*[1]/child::*[1]"));
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    ASSERT_TRUE(harness.waitFor([&] { return viewerRows(tree).size() == 4; }));
}

TEST_F(ArvoreXMLTest, AFileThatIsNotXmlGivesTheLoadBoxAndAnEmptyTree)
{
    // The good file is loaded first, so that the empty tree after the bad one proves the old rows
    // were removed.
    const QString good = writeXml("good.xml", "<a><b>1</b></a>");
    const QString bad = writeXml("bad.xml", "<a>\n<b></a>");
    QTreeWidget *tree = open();
    ASSERT_TRUE(tree);
    auto *file = harness.find<QLineEdit>(QStringLiteral("?XmlFile"));
    file->setText(good);
    // Setting the text loads nothing by itself; the click does.
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    ASSERT_TRUE(harness.waitFor([&] { return tree->topLevelItemCount() == 1; }));
    file->setText(bad);
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages.front().caption, QStringLiteral("Carregar"));
    // Only the start is compared, which leaves the column number open.
    EXPECT_TRUE(recorder.messages.front().text.startsWith(
        QStringLiteral("Seu documento XML falhou devido ao seguinte erro.|marca de "
                       "fechamento diferente da marca de abertura (linha 2, coluna ")))
        << recorder.messages.front().text.toStdString();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // A blank file name loads nothing.
    recorder.messages.clear();
    file->clear();
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    // There is no event to wait for when nothing should happen, so the test gives a late message a
    // moment to appear.
    harness.settle(50);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A byte not valid in the file's encoding: the load box names its own line and column.
TEST_F(ArvoreXMLTest, AByteNotValidInItsEncodingIsNamedWhereItStands)
{
    const QString bad = writeXml("codificacao.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<a>\n<b>ok</b>\n<c>x\xC7</c></a>\n");
    QTreeWidget *tree = open();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(harness.type(harness.find<QLineEdit>(QStringLiteral("?XmlFile")), bad));
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages.front().caption, QStringLiteral("Carregar"));
    EXPECT_EQ(recorder.messages.front().text,
              QStringLiteral("Seu documento XML falhou devido ao seguinte erro.|codificação de "
                             "caracteres inválida ou não suportada (linha 4, coluna 5)"));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb purchases_tests
// --gtest_filter=*ArvoreXML*Screenshot*
TEST_F(ArvoreXMLTest, TheColumnWidthsAndTheTabAreKeptUnderTheViewersOwnKeys)
{
    QTreeWidget *tree = open();
    ASSERT_TRUE(tree);
    // An arbitrary width, to tell a restored column from one with its standard width.
    tree->header()->resizeSection(0, 333);
    ASSERT_TRUE(harness.closeAll());
    const auto iniValue = [](const QString &key) {
        return rt::getIni(QStringLiteral("Preferences"), key, QString(),
                          QStringLiteral("GALVERO.INI"));
    };
    // Closing stores the format under this key and a second entry under the same key with _Default
    // added.
    const QString format = QStringLiteral("ktBrowseFormat5_ArvoreXML_lstTree");
    EXPECT_FALSE(iniValue(format).isEmpty());
    EXPECT_FALSE(iniValue(format + QStringLiteral("_Default")).isEmpty());
    EXPECT_EQ(iniValue(QStringLiteral("ktSelectedTab5_ArvoreXML_SHEET1")), QStringLiteral("1"));

    // The old tree went with its window, so the pointer must be fetched again before the width is
    // read.
    tree = open();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->header()->sectionSize(0), 333);
}

TEST_F(ArvoreXMLTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    SKIP_WITHOUT_NFE_SAMPLES();
    QTreeWidget *tree = open();
    ASSERT_TRUE(tree);
    harness.find<QLineEdit>(QStringLiteral("?XmlFile"))
        ->setText(nfeSample(QStringLiteral("NFe35200159594315000157550010000000012062777161.xml")));
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    ASSERT_TRUE(harness.waitFor([&] { return tree->topLevelItemCount() == 1; }));
    // Gives the window time to finish painting before it is grabbed.
    harness.settle(300);
    EXPECT_TRUE(tree->window()->grab().save(QDir(dir).filePath(QStringLiteral("ArvoreXML.png"))));
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb purchases_tests
// --gtest_filter=*ArvoreXML*EncodingScreenshot*
TEST_F(ArvoreXMLTest, EncodingScreenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    const QString bad = writeXml("codificacao.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<a>\n<b>ok</b>\n<c>x\xC7</c></a>\n");
    QTreeWidget *tree = open();
    ASSERT_TRUE(tree);
    // With the hook in place the message would be recorded and no box would open to be grabbed.
    win::setMessageHook(nullptr); // the box as the user sees it
    ASSERT_TRUE(harness.type(harness.find<QLineEdit>(QStringLiteral("?XmlFile")), bad));
    ASSERT_TRUE(harness.click(QStringLiteral("?bUseAttributes")));
    win::MessageBox *box = harness.messageBox(testing_patience::limit);
    ASSERT_TRUE(box);
    harness.settle(300);
    EXPECT_TRUE(box->grab().save(QDir(dir).filePath(QStringLiteral("ArvoreXML-codificacao.png"))));
    EXPECT_TRUE(tree->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("ArvoreXML-codificacao-janela.png"))));
    // The box waits for an answer, so it is given its default one before TearDown closes the
    // windows.
    ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
}
