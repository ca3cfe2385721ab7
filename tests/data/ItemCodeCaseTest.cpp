/*
 * Runs the once-only conversion that gives item records the spelling of their product's code,
 * matched within the same room, and checks the items, the log row and the message shown when it
 * fails. The fixture fills the files with codes in mixed case and closes them again before the
 * test body starts. The tests then drive the conversion through RunOnceConversions(), through
 * RunOnceConversion() with an object of their own, or by calling step() inside transactions. They
 * read the outcome back with codes(), which opens and closes the file itself.
 */
#include "ConversionFixture.h"
#include "OtherStationLock.h"

#include "data/FileUse.h"
#include "data/conversion/ItemCodeCase.h"
#include "data/conversion/OnceConversion.h"
#include "data/files/ACERTBAL.h"
#include "data/files/CANCELA1.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"
#include "data/files/EPI.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"

#include <QCoro/QCoroTask>

namespace {

using namespace data;

// A folder where items were stored under the invoice's spelling of their product's
// code: room 1 has the products "AB" and "cd"; room 2 has none.
class ItemCodeCaseTest : public ConversionFixture
{
protected:
    // A fatal failure in here or in the helpers it calls makes gtest skip the test body, but
    // TearDown() still runs.
    void SetUp() override
    {
        ConversionFixture::SetUp();
        for (files::DataFile *file : folderFiles()) {
            file->setName(nameOf(file->label()));
            ASSERT_TRUE(file->create()) << file->label().toStdString();
            ASSERT_TRUE(file->open()) << file->label().toStdString();
        }
        product(1, "AB");
        product(1, "cd");
        // Two of the four purchase items need a change: "ab" becomes "AB" and "CD" becomes "cd".
        // The second already matches and is not counted. With one item each in MOVVENDA, EPI and
        // CANCELA1 this gives the 5 changes the tests expect.
        purchaseItem(1, "ab");
        purchaseItem(1, "AB");
        purchaseItem(1, "CD");
        purchaseItem(2, "ab"); // no product of that room: left alone
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = 1;
        movv.CODIGOPRODUTO = "Ab";
        ASSERT_TRUE(MOVVENDA.add());
        auto &epi = EPI.rec();
        epi.clear();
        epi.CODIGOFILIAL = 1;
        epi.CODIGOPRODUTO = "aB";
        ASSERT_TRUE(EPI.add());
        // Room and code stay at their cleared values, so codes() shows this record as "0/" and the
        // conversion has to leave it so.
        EPI.rec().clear(); // an older delivery without its product
        EPI.rec().MATRICULA = 2;
        ASSERT_TRUE(EPI.add());
        auto &can = CANCELA1.rec();
        can.clear();
        can.CODIGOFILIAL = 1;
        can.CODIGOPRODUTO = "ab";
        ASSERT_TRUE(CANCELA1.add());
        for (files::DataFile *file : folderFiles())
            file->close();
    }
    void TearDown() override
    {
        // A test that an ASSERT ends between FileUse::take() and FileUse::release() leaves a count
        // behind, so the counts are brought down to zero here, however many there are.
        for (files::DataFile *file : folderFiles())
            while (file->useCount() > 0)
                FileUse::release(*file);
        ConversionFixture::TearDown();
    }
    static std::vector<files::DataFile *> folderFiles()
    {
        // Setup, teardown and the stopped run all walk this list, so a file the conversion comes
        // to write has to be added here as well.
        return {&PRODUTO, &MOVENTRA, &MOVVENDA, &EPI, &CANCELA1, &ACERTBAL, &CONVLOG, &CONVPROG};
    }
    // ASSERT_TRUE needs a function returning void, and it leaves only this helper: the caller goes
    // on with the failure recorded.
    static void product(quint16 room, const char *code)
    {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = room;
        pro.CODIGOPRODUTO = code;
        ASSERT_TRUE(PRODUTO.add()) << files::error().toStdString();
    }
    // MOVENTRA must already be open, which is why a test that adds an item later opens and closes
    // it around the call.
    static void purchaseItem(quint16 room, const char *code)
    {
        auto &move = MOVENTRA.rec();
        move.clear();
        move.CODIGOFILIAL = room;
        move.CODIGOPRODUTO = code;
        ASSERT_TRUE(MOVENTRA.add());
    }
    // Every file's "room/code" in record order.
    template <class R> static QStringList codes(files::File<R> &file)
    {
        QStringList list;
        // EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open());
        // Record order is independent of the codes, so an item whose code was rewritten keeps its
        // place and the lists can be compared before and after.
        file.setRecordOrder();
        while (file.next())
            list << QStringLiteral("%1/%2")
                        .arg(quint32(file.rec().CODIGOFILIAL))
                        .arg(file.rec().CODIGOPRODUTO.clipped());
        file.close();
        return list;
    }
};

TEST_F(ItemCodeCaseTest, ItemsTakeTheirProductsCodeOnceAndTheRunIsLogged)
{
    QCoro::waitFor(RunOnceConversions());
    EXPECT_EQ(codes(MOVENTRA), (QStringList{"1/AB", "1/AB", "1/cd", "2/ab"}));
    EXPECT_EQ(codes(MOVVENDA), QStringList{"1/AB"});
    EXPECT_EQ(codes(EPI), (QStringList{"1/AB", "0/"}));
    EXPECT_EQ(codes(CANCELA1), QStringList{"1/AB"});
    ASSERT_TRUE(CONVLOG.open());
    ASSERT_EQ(CONVLOG.records(), 1);
    CONVLOG.setRecordOrder();
    ASSERT_TRUE(CONVLOG.next());
    EXPECT_EQ(CONVLOG.rec().NOME.clipped(), ItemCodeCase().name());
    // 2 + 1 + 1 + 1 + 0: only rewritten items count. ACERTBAL gets no records from the fixture but
    // is still named in the summary.
    EXPECT_EQ(CONVLOG.rec().REGISTROS, 5);
    EXPECT_EQ(CONVLOG.rec().RESUMO.clipped(),
              QStringLiteral("MOVENTRA 2, MOVVENDA 1, EPI 1, CANCELA1 1, ACERTBAL 0"));
    EXPECT_NE(CONVLOG.rec().DATA, 0);
    CONVLOG.close();
    EXPECT_TRUE(recorder.messages.isEmpty());

    // Logged: a later start leaves an item in another case as it is.
    ASSERT_TRUE(MOVENTRA.open());
    purchaseItem(1, "ab");
    MOVENTRA.close();
    QCoro::waitFor(RunOnceConversions());
    EXPECT_EQ(codes(MOVENTRA), (QStringList{"1/AB", "1/AB", "1/cd", "2/ab", "1/ab"}));
}

// Batches of two records: the walk goes on across batches and files.
TEST_F(ItemCodeCaseTest, SmallBatchesConvertTheSame)
{
    // The four purchase items fill exactly two batches, so later batches have to move on to the
    // other files, and changed() adds up over all of them.
    ItemCodeCase conversion(2);
    ASSERT_TRUE(QCoro::waitFor(RunOnceConversion(conversion)));
    EXPECT_EQ(conversion.changed(), 5);
    EXPECT_EQ(codes(MOVENTRA), (QStringList{"1/AB", "1/AB", "1/cd", "2/ab"}));
    EXPECT_EQ(codes(CANCELA1), QStringList{"1/AB"});
}

// Another station writing meanwhile: the user is told, nothing is logged, and the next
// start converts.
TEST_F(ItemCodeCaseTest, AFolderHeldByAnotherStationIsConvertedAtTheNextStart)
{
    // The reply has to be in place before the conversion runs and meets the lock; Abort ends the
    // run with false.
    recorder.answers[QStringLiteral("Erro na Conversão")] = win::Button::Abort;
    {
        // The lock lasts until the end of this block, so the second attempt below finds the folder
        // free.
        OtherStationLock other(folder());
        ASSERT_TRUE(other.held());
        ItemCodeCase conversion;
        EXPECT_FALSE(QCoro::waitFor(RunOnceConversion(conversion)));
    }
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("travado por outra estação")))
        << recorder.messages[0].text.toStdString();
    EXPECT_EQ(codes(MOVENTRA), (QStringList{"1/ab", "1/AB", "1/CD", "2/ab"}));
    ItemCodeCase again;
    ASSERT_TRUE(QCoro::waitFor(RunOnceConversion(again)));
    EXPECT_EQ(codes(MOVENTRA), (QStringList{"1/AB", "1/AB", "1/cd", "2/ab"}));
}

// Stopped after two batches, as a killed start leaves it (what they committed and nothing
// else), the next start goes on from there and logs what a run that never stopped logs.
TEST_F(ItemCodeCaseTest, AStartAfterAStopHalfwayLogsTheCountOfAWholeRun)
{
    // The batches are stepped by hand here, so the test takes the files itself and gives them back
    // before RunOnceConversion() is called.
    for (files::DataFile *file : folderFiles())
        FileUse::take(*file);
    {
        ItemCodeCase stopped(2);
        std::vector<files::DataFile *> written = stopped.files();
        // The log and the running count belong to the same transaction as the items, so a stop
        // cannot keep changed items and lose their count.
        written.insert(written.end(), {&CONVLOG, &CONVPROG});
        for (int batch = 0; batch < 2; ++batch) {
            files::Transaction transaction(written, 1);
            ASSERT_TRUE(transaction.active());
            ASSERT_EQ(stopped.step(), OnceConversion::Progress::More);
            ASSERT_TRUE(transaction.commit());
        }
        // The first batch holds "ab" and "AB", the second "CD" and the item of room 2: one change
        // in each.
        EXPECT_EQ(stopped.changed(), 2);
    }
    for (files::DataFile *file : folderFiles())
        FileUse::release(*file);
    ItemCodeCase again(2);
    ASSERT_TRUE(QCoro::waitFor(RunOnceConversion(again)));
    EXPECT_EQ(codes(MOVENTRA), (QStringList{"1/AB", "1/AB", "1/cd", "2/ab"}));
    EXPECT_EQ(codes(CANCELA1), QStringList{"1/AB"});
    ASSERT_TRUE(CONVLOG.open());
    CONVLOG.setRecordOrder();
    ASSERT_TRUE(CONVLOG.next());
    // The new object made only the last 3 changes itself; the other 2 come from the count the
    // stopped run committed.
    EXPECT_EQ(CONVLOG.rec().REGISTROS, 5);
    EXPECT_EQ(CONVLOG.rec().RESUMO.clipped(),
              QStringLiteral("MOVENTRA 2, MOVVENDA 1, EPI 1, CANCELA1 1, ACERTBAL 0"));
    CONVLOG.close();
    // The running count goes with the log.
    ASSERT_TRUE(CONVPROG.open());
    EXPECT_EQ(CONVPROG.records(), 0);
    CONVPROG.close();
}

} // namespace
