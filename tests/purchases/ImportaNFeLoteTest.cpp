#include "NfeBatchFixture.h"

#include "purchases/ArvoreXML.h"
#include "purchases/ImportaNFe.h"
#include "purchases/ImportaNFeLote.h"
#include "purchases/NfeFolderListing.h"

#include "data/DataPathManager.h"
#include "data/files/XMLCAD.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/rt/Ini.h"
#include "shell/ProgramGlobals.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

using data::XMLCAD;

// The listing window.
class ImportaNFeLoteTest : public NfeBatchFixture
{
protected:
    void SetUp() override
    {
        NfeBatchFixture::SetUp();
        rt::IniLocations::setUserFolder(folder());
        XMLCAD.close(); // the window takes it on its own context
        QFile file(pathOf(QStringLiteral("notas/A.XML")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<nfeProc/>");
    }
    void TearDown() override
    {
        shell::SelectionRanges::Numero1 = 0;
        purchases::caminhoArquivo.clear();
        rt::IniLocations::setUserFolder(QString());
        NfeBatchFixture::TearDown();
    }
    void open()
    {
        answer = -1;
        harness.start([this]() -> QCoro::Task<> {
            co_await purchases::runImportaNFeLote();
            answer = rt::Context::current().resposta;
        });
        folderEntry = harness.find<QLineEdit>(QStringLiteral("?GLO:CaminhoArquivo"));
        ASSERT_TRUE(folderEntry);
    }
    int listed()
    {
        XMLCAD.open();
        const int count = int(XMLCAD.records());
        XMLCAD.close();
        return count;
    }

    QLineEdit *folderEntry = nullptr;
    int answer = -1;
};

TEST_F(ImportaNFeLoteTest, SimListsTheFolderKeepsTheStockRoomAndAnswersTwo)
{
    shell::SelectionRanges::Numero1 = 1;
    open();
    // The code through the entry's picture n04.
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?Numero1"))->text(), QStringLiteral("0001"));
    EXPECT_FALSE(harness.find<QLabel>(QStringLiteral("?STRING1"), 0));
    folderEntry->setText(pathOf(QStringLiteral("notas")));
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(purchases::NfeFolderListing::storedFolder(), pathOf(QStringLiteral("notas")));
    EXPECT_EQ(purchases::caminhoArquivo, pathOf(QStringLiteral("notas")));
    EXPECT_EQ(shell::SelectionRanges::Numero1, 1);
}

TEST_F(ImportaNFeLoteTest, AMissingFolderIsSaidAndTheWindowStays)
{
    shell::SelectionRanges::Numero1 = 1;
    open();
    folderEntry->setText(pathOf(QStringLiteral("nao-existe")));
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("não foi encontrada")));
    // The warning is the refusal's last step: the window is read after it.
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(purchases::NfeFolderListing::storedFolder(), QString());
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb purchases_tests --gtest_filter=*Screenshot*
TEST_F(ImportaNFeLoteTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    shell::SelectionRanges::Numero1 = 1;
    open();
    folderEntry->setText(QStringLiteral("C:\\NOTAS\\2024"));
    harness.settle(300);
    EXPECT_TRUE(folderEntry->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("ImportaNFeLote.png"))));
}

// The NF-e file, the batch folder and the XML viewer's file keep their last six values,
// each taken when the window acts on it (the import, the listing, the reading of the
// file): a path entered and left without that is not kept.
TEST_F(ImportaNFeLoteTest, ThePathEntriesOfTheNfeWindowsKeepTheirLastSixValues)
{
    autoentry::AutoEntry::initialise(pathOf(QStringLiteral("AutoEntry.dat")));
    struct PathEntryCase
    {
        QCoro::Task<> (*procedure)();
        const char *window;
        const char *entry;
        const char *action; // the control that makes the window act on the path
    };
    const PathEntryCase cases[] = {
        {purchases::runImportaNFe, "ImportaNFe", "?LOC:Arquivo_XML_Lote", "?OK"},
        {purchases::runImportaNFeLote, "ImportaNFeLote", "?GLO:CaminhoArquivo", "?OkButton"},
        {purchases::runArvoreXML, "ArvoreXML", "?XmlFile", "?bUseAttributes"},
    };
    for (const PathEntryCase &c : cases) {
        SCOPED_TRACE(c.window);
        const QString window = QString::fromLatin1(c.window);
        const QString control = QString::fromLatin1(c.entry);
        for (int i = 1; i <= 7; ++i) // kept by earlier runs
            autoentry::AutoEntry::remember(window, control,
                                           QStringLiteral("/nao/existe/%1").arg(i));
        harness.start(c.procedure);
        QPointer<QLineEdit> entry = harness.find<QLineEdit>(control);
        ASSERT_TRUE(entry);
        if (auto *room = harness.find<QLineEdit>(QStringLiteral("?Numero1"), 200)) {
            room->setText(QStringLiteral("1"));
            emit room->editingFinished();
        }
        entry->setText(QStringLiteral("/nao/existe/8"));
        emit entry->editingFinished();
        const int said = int(recorder.messages.size());
        ASSERT_TRUE(harness.click(QString::fromLatin1(c.action)));
        ASSERT_TRUE(harness.waitFor([&] {
            return autoentry::AutoEntry::values(window, control).value(0) ==
                   QStringLiteral("/nao/existe/8");
        }));
        harness.waitFor([&] { return recorder.messages.size() > said; }); // the path's refusal
        if (entry) {
            entry->setText(QStringLiteral("/nao/existe/9")); // entered, never acted on
            emit entry->editingFinished();
        }
        ASSERT_TRUE(harness.delivered());
        const QStringList kept = autoentry::AutoEntry::values(window, control);
        EXPECT_EQ(kept.size(), 6) << qPrintable(kept.join(u','));
        EXPECT_EQ(kept.value(0), QStringLiteral("/nao/existe/8"));
        ASSERT_TRUE(harness.closeAll());
    }
}

// The one-file import's stock room is the program-wide Numero1: 0 at opening, the
// code accepted at OK.
TEST_F(ImportaNFeLoteTest, TheOneFileImportsStockRoomIsNumero1ZeroAtOpening)
{
    shell::SelectionRanges::Numero1 = 7;
    harness.start(purchases::runImportaNFe);
    auto *code = harness.find<QLineEdit>(QStringLiteral("?Numero1"));
    ASSERT_TRUE(code);
    EXPECT_EQ(shell::SelectionRanges::Numero1, 0);
    EXPECT_EQ(code->text(), u"0000");
    code->clear();
    ASSERT_TRUE(harness.type(code, QStringLiteral("1")));
    ASSERT_TRUE(harness.type(QStringLiteral("?LOC:Arquivo_XML_Lote"),
                             pathOf(QStringLiteral("notas/A.XML"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    EXPECT_TRUE(harness.waitFor([&] { return shell::SelectionRanges::Numero1 == 1; }));
    // The file is no NF-e: refused with a message, nothing stored.
    EXPECT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
}
