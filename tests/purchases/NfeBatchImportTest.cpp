/*
 * Runs the batch import over the entries of the list XMLCAD and checks which of them are marked,
 * what is stored, the answer and the message shown at the end. choose() adds an entry and, if
 * wanted, writes its file; run() starts a procedure in the harness and ended() waits until its
 * answer is in. entries() then turns the list into text for comparison. The tests share the
 * program-wide tick interval, stock room, item hooks and rebuild clock, which TearDown puts back.
 */
#include "NfeBatchFixture.h"
#include "NfeText.h"

#include "purchases/NfeBatchImport.h"
#include "purchases/NfeFolderListing.h"

#include "data/DataPathManager.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "data/files/XMLCAD.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/rt/Ini.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"
#include "stock/RebuildLock.h"

#include <QFile>
#include <QLabel>
#include <memory>

using data::COMPRAS;
using data::XMLCAD;

namespace {

// Refuses the items of one invoice number, as a full disk would in the middle of a file.
struct FailingItemHooks : files::FileHooks
{
    // Static because setHooks<FailingItemHooks>() is given the type and not an object, so the test
    // has no instance to set the number on.
    static inline quint32 failNumber = 0;
    bool beforeInsert(files::DataFile &, files::RecordBase &record) override
    {
        // The cast holds because these hooks are installed on MOVENTRA alone.
        if (static_cast<data::MoventraRecord &>(record).NUMERONOTAF != failNumber)
            return true;
        // The error is set before the insert is refused, so the import finds a file system error
        // behind it; such a failure ends the run, while a bad file is merely reported.
        files::setError(files::FileSystemError, QStringLiteral("disco cheio"));
        return false;
    }
};

// Good invoices the run imports, written by the test: file, number, supplier, items.
struct GoodFile
{
    const char *name;
    quint32 number;
    const char *cnpj;
    int items;
};
// The tests pick entries by position: index 2 is the file that fails, index 3 the one whose number
// is already taken, and the item counts of the first two add up to 7.
const GoodFile goodFiles[] = {{"nota1687.xml", 1687, "75335849000115", 3},
                              {"nota47605.xml", 47605, "34128745000152", 4},
                              {"nota47686.xml", 47686, "34128745000152", 5},
                              {"nota46320.xml", 46320, "06117473000150", 1},
                              {"nota1.xml", 1, "59594315000157", 1}};

} // namespace

// The batch run over chosen entries of the list.
class NfeBatchImportTest : public NfeBatchFixture
{
protected:
    void SetUp() override
    {
        NfeBatchFixture::SetUp();
        // A shorter interval than the 50 restored in TearDown, so that the runs finish sooner.
        shell::run::processTickInterval = 20;
    }
    void TearDown() override
    {
        // These settings outlive the test object; they are put back before the base fixture closes
        // the windows and the list.
        shell::run::processTickInterval = 50;
        shell::SelectionRanges::Numero1 = 0;
        data::MOVENTRA.setHooks(nullptr);
        stock::RebuildLock::setClock({});
        NfeBatchFixture::TearDown();
    }

    // A chosen entry, with its file written (or none).
    void choose(const QString &name, const QByteArray *bytes = nullptr)
    {
        // Without bytes only the list entry is made, which gives the run a file it can't find. The
        // QFile closes at the end of this block, so its content is on disk before a run starts.
        if (bytes) {
            QFile file(QDir(notes()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*bytes);
        }
        auto &xml = XMLCAD.rec();
        xml.clear();
        xml.DESCRICAO = name;
        // ENVIADO 1 means chosen; MARCA stays 0 from clear(), so the entry still waits to be
        // imported.
        xml.ENVIADO = 1;
        ASSERT_TRUE(XMLCAD.add());
    }
    void choose(const GoodFile &good)
    {
        const QByteArray bytes =
            nfeInvoice(good.number, QString::fromLatin1(good.cnpj), good.items);
        choose(QString::fromLatin1(good.name), &bytes);
    }
    // Every entry as "name/marked/number/date", in record order.
    static QStringList entries()
    {
        // Walks the list through the shared XMLCAD record, so whatever a test had in that record
        // is overwritten. An imported entry reads "nota1687.xml/1/1687/data", an untouched one
        // ends in "/0/0/0".
        QStringList rows;
        auto &xml = XMLCAD.rec();
        XMLCAD.setRecordOrder();
        while (XMLCAD.next())
            rows << QStringLiteral("%1/%2/%3/%4")
                        .arg(xml.DESCRICAO.clipped())
                        .arg(int(xml.MARCA))
                        .arg(int(xml.NUM_NFE))
                        .arg(xml.DATA_EMISSAO != 0 ? QStringLiteral("data") : QStringLiteral("0"));
        return rows;
    }
    void run(std::function<QCoro::Task<>()> procedure)
    {
        // Reset before the start, or ended() would take the answer of an earlier run in the same
        // test for this one's.
        answer = -1;
        // The procedure is captured by value because run() returns while it is still going.
        harness.start([this, procedure]() -> QCoro::Task<> {
            co_await procedure();
            // resposta is read within the same coroutine, after the procedure is through, and so
            // from the context in which it ran.
            answer = rt::Context::current().resposta;
        });
    }
    bool ended()
    {
        return harness.waitFor([&] { return answer != -1; });
    }
    QCoro::Task<> batchOverNotes()
    {
        // The settings live in this coroutine's frame and so last until the batch has finished.
        purchases::NfeBatchSettings settings;
        settings.stockRoom = 1;
        settings.folder = notes();
        co_await purchases::runNfeBatch(settings);
    }

    // -1 stands for no answer yet; the runs here answer 1 or 2.
    int answer = -1;
};

TEST_F(NfeBatchImportTest, GoodFilesAreMarkedAndTheOthersNamedAtTheEnd)
{
    // Another supplier's purchase with the number and series of the fourth file.
    auto &com = COMPRAS.rec();
    com.clear();
    com.CODIGOFILIAL = 1;
    // Supplier 999 is not the one in the file: number and series alone are enough for the fourth
    // file to be refused.
    com.FORNECE = 999;
    com.NUMERONOTAF = 46320;
    com.SERIE = QStringLiteral("1");
    ASSERT_TRUE(COMPRAS.add());

    const QByteArray garbage("isto não é uma NF-e");
    choose(goodFiles[0]);
    choose(QStringLiteral("ruim.xml"), &garbage);
    choose(goodFiles[1]);
    choose(QStringLiteral("sumiu.xml"));
    choose(goodFiles[3]);
    // A good file placed after the refused ones shows that the run goes on past them.
    choose(goodFiles[2]);
    // Chosen earlier and imported: passed over.
    auto &xml = XMLCAD.rec();
    xml.clear();
    xml.DESCRICAO = QStringLiteral("antiga.xml");
    xml.ENVIADO = 1;
    // Already marked and without a file: if the run didn't pass it over, it would be reported as
    // not found.
    xml.MARCA = 1;
    ASSERT_TRUE(XMLCAD.add());

    run([this] { return batchOverNotes(); });
    ASSERT_TRUE(ended());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(entries(),
              (QStringList{QString::fromLatin1(goodFiles[0].name) + QStringLiteral("/1/1687/data"),
                           QStringLiteral("ruim.xml/0/0/0"),
                           QString::fromLatin1(goodFiles[1].name) + QStringLiteral("/1/47605/data"),
                           QStringLiteral("sumiu.xml/0/0/0"),
                           QString::fromLatin1(goodFiles[3].name) + QStringLiteral("/0/0/0"),
                           QString::fromLatin1(goodFiles[2].name) + QStringLiteral("/1/47686/data"),
                           QStringLiteral("antiga.xml/1/0/0")}));
    // Three imported files and the purchase added at the top of the test.
    EXPECT_EQ(rows(QStringLiteral("COMPRAS")), 4);
    ASSERT_EQ(recorder.messages.size(), 1);
    const QString text = recorder.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Arquivos não importados:|")));
    EXPECT_TRUE(text.contains(QStringLiteral("ruim.xml - ")));
    EXPECT_TRUE(text.contains(QStringLiteral("sumiu.xml - arquivo não encontrado")));
    EXPECT_TRUE(text.contains(QString::fromLatin1(goodFiles[3].name) + QStringLiteral(" - ")));
    EXPECT_FALSE(text.contains(QString::fromLatin1(goodFiles[0].name)));

    // A second run finds nothing left to import and answers 2.
    recorder.messages.clear();
    // Clears the way for the second run: the refused duplicate is no longer chosen and the two bad
    // entries are deleted, which leaves only marked ones. Each record is fetched by name through
    // CHAVE_01 before it is changed.
    xml.clear();
    xml.DESCRICAO = QString::fromLatin1(goodFiles[3].name);
    ASSERT_TRUE(XMLCAD.get(xml.CHAVE_01));
    xml.ENVIADO = 0;
    ASSERT_TRUE(XMLCAD.put());
    for (const char *name : {"ruim.xml", "sumiu.xml"}) {
        xml.clear();
        xml.DESCRICAO = QString::fromLatin1(name);
        ASSERT_TRUE(XMLCAD.get(xml.CHAVE_01));
        ASSERT_TRUE(XMLCAD.deleteRecord());
    }
    run([this] { return batchOverNotes(); });
    ASSERT_TRUE(ended());
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(NfeBatchImportTest, AFailureInTheThirdOfFiveFilesEndsTheRunThere)
{
    for (const GoodFile &good : goodFiles)
        choose(good);
    FailingItemHooks::failNumber = 47686; // the third file
    data::MOVENTRA.setHooks<FailingItemHooks>();
    run([this] { return batchOverNotes(); });
    ASSERT_TRUE(ended());
    // The answer is 2 although two files went in: a run cut short doesn't answer like one that
    // reached its end.
    EXPECT_EQ(answer, 2);
    const QStringList rowsNow = entries();
    ASSERT_EQ(rowsNow.size(), 5);
    EXPECT_TRUE(rowsNow[0].endsWith(QStringLiteral("/1/1687/data")));
    EXPECT_TRUE(rowsNow[1].endsWith(QStringLiteral("/1/47605/data")));
    // The failed file and the two after it stay unmarked, with no number or date, so a later run
    // can take them up.
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(rowsNow[i].endsWith(QStringLiteral("/0/0/0"))) << qPrintable(rowsNow[i]);
    EXPECT_EQ(rows(QStringLiteral("COMPRAS")), 2);
    // The third file left no item and no product: only the 3 + 4 items of the first two.
    EXPECT_EQ(rows(QStringLiteral("MOVENTRA")), 7);
    EXPECT_EQ(rows(QStringLiteral("PRODUTO")), 7);
    auto &com = COMPRAS.rec();
    com.clear();
    COMPRAS.setRecordOrder();
    while (COMPRAS.next())
        EXPECT_NE(quint32(com.NUMERONOTAF), 47686u);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Importa NF-e"));
}

TEST_F(NfeBatchImportTest, StockRoomAndFolderAreTakenOnceWhenTheRunStarts)
{
    // Thirty entries without files first, so that the run takes two slices; then a file.
    for (int i = 1; i <= 30; ++i)
        choose(QStringLiteral("falta%1.xml").arg(i));
    choose(goodFiles[0]);
    shell::SelectionRanges::Numero1 = 1;
    ASSERT_TRUE(rt::putIni(QStringLiteral("CamiminhoXML"), QStringLiteral("Pasta"), notes(),
                           purchases::NfeFolderListing::iniFile()));
    // A long pause between slices leaves time to switch the room and the folder before the second
    // one starts.
    shell::run::processTickInterval = 300;
    // Unlike batchOverNotes(), this procedure is given no settings and takes the room from Numero1
    // and the folder from the ini file.
    run([] { return purchases::ImportaNFeProcesso(); });
    auto *percent = harness.find<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"));
    ASSERT_TRUE(percent);
    // A percentage other than 0 shows that the first slice is done and the run has taken its
    // settings.
    ASSERT_TRUE(
        harness.waitFor([&] { return percent->text() != QStringLiteral("0% Completados"); }));
    // Between two slices another window switches the stock room and the folder.
    shell::SelectionRanges::Numero1 = 2;
    // No file is written to "outra", so a run that read the folder again would not find
    // nota1687.xml.
    ASSERT_TRUE(rt::putIni(QStringLiteral("CamiminhoXML"), QStringLiteral("Pasta"),
                           pathOf(QStringLiteral("outra")),
                           purchases::NfeFolderListing::iniFile()));
    ASSERT_TRUE(ended());
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(entries().last().endsWith(QStringLiteral("/1/1687/data")));
    auto &com = COMPRAS.rec();
    com.clear();
    COMPRAS.setRecordOrder();
    ASSERT_TRUE(COMPRAS.next());
    // Room 1 was current at the start; a 2 here would mean that Numero1 was read again midway.
    EXPECT_EQ(int(com.CODIGOFILIAL), 1);
}

TEST_F(NfeBatchImportTest, ARunIntoARoomAnotherStationRebuildsStopsWithNothingWritten)
{
    choose(goodFiles[0]);
    choose(goodFiles[1]);
    stock::RebuildLock::setClock([] { return int64_t(5000); }); // the run stays live
    stock::RebuildLock rebuild;
    ASSERT_TRUE(rebuild.acquire(1, QStringLiteral("OUTRA#9")));
    // Taken once the lock is held, so that acquiring it can't count as a difference.
    const QString before = dump();
    run([this] { return batchOverNotes(); });
    ASSERT_TRUE(ended());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(dump(), before);
    // One message for two chosen files: the busy room stops the run as a whole and is not reported
    // file by file.
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, stock::RebuildLock::busyMessage());

    rebuild.release();
    recorder.messages.clear();
    // Both entries are still chosen and unmarked, so the same list goes in without being prepared
    // again.
    run([this] { return batchOverNotes(); });
    ASSERT_TRUE(ended());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(rows(QStringLiteral("COMPRAS")), 2);
    EXPECT_TRUE(recorder.messages.isEmpty());
}
