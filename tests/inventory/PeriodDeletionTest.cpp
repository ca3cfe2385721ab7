/*
 * Runs the deletion of a period's stock movements against a small set of purchases, exits and
 * adjustments, then dumps the files to see what is left. The deletion takes its room and days from
 * the shared SelectionRanges, which the fixture fills before a run. Its three steps go in order:
 * purchases, exits, adjustments. The tests stop it at different points, by refused deletes, a
 * cancel, a room lock or an index that cannot be built, and check which later steps still ran.
 * Stock positions are compared before and after, because removing movements must not alter
 * balances.
 */
#include "DeleteRefusal.h"
#include "InventoryFixture.h"
#include "StockFixture.h"
#include "WindowHarness.h"

#include "inventory/PeriodDeletion.h"
#include "stock/RebuildLock.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/CANCELA1.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTPAG.h"
#include "data/files/CONTREC.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PAGAMEN.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/RECEBER.h"
#include "data/files/VENDAS.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/rt/Context.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/IndexWindow.h"
#include "shell/run/ProcessDeclaration.h"
#include "ui/ProgressBarClass.h"

#include <algorithm>

using namespace data;

namespace {

// Stock rooms 1 and 2; the period is days 5 to 7 of room 1.
class PeriodDeletionTest : public StockFixture
{
protected:
    // The records lie on both sides of each limit: inside the period, outside it by day, and
    // outside it by room. Five purchases with six items, two exits and three adjustments are the
    // starting counts that the tests refer to.
    void SetUp() override
    {
        StockFixture::SetUp();
        createCascadeFiles();
        shell::bindProgramGlobals();
        // This interval is shared by all processes of the program, so TearDown puts 50 back for
        // the tests that follow. A value of 1 keeps the runs short.
        shell::run::processTickInterval = 1;
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = 1;
        shell::SelectionRanges::Data1 = day5;
        shell::SelectionRanges::Data2 = day7;
        for (quint16 room : {1, 2})
            storeElsewhere(FILIAIS, [room] {
                FILIAIS.rec().CODIGOFILIAL = room;
                FILIAIS.rec().NOMEFILIAL = QStringLiteral("Sala %1").arg(room);
            });
        addProduct(1, u"A"_qs, 1, "10", "2");
        addPosition(1, u"A"_qs, day5, "10", "2");
        // The position of day 5 with quantity 10 and cost 2 is the last one before the day that
        // the deletion opens, so the opening expected later repeats these figures.
        addPostingDate(day5);
        // In the period: three items and a payable; cancelled; without items.
        addPurchase(1, 10, day5, day5, 3, true);
        addPurchase(1, 11, day7, day7, 1, false, u"S"_qs);
        addPurchase(1, 12, day6(), day6(), 0, false);
        // Issued before the period though posted in it; another room.
        addPurchase(1, 13, day3, day5, 1, false);
        addPurchase(2, 14, day5, day5, 1, false);
        addExit(1, 20, day5, 2);
        // Exit 21 and the adjustment of day 9 lie after the period and must survive, as must the
        // adjustment of room 2, although its day is inside.
        addExit(1, 21, day9, 1);
        addAdjustment(1, day7);
        addAdjustment(1, day9);
        addAdjustment(2, day5);
    }
    void TearDown() override
    {
        shell::run::processTickInterval = 50;
        StockFixture::TearDown();
    }

    // Days are plain integers: the dumps show day 5 as 80005, so this gives 80006.
    static int32_t day6() { return day5 + 1; }

    // Stores a purchase with as many item rows as asked and, if wanted, one payable. The children
    // repeat the room, supplier 7, number and series of the purchase, which is what links them to
    // it. The issue and posting days are separate because the deletion chooses by the first.
    void addPurchase(quint16 room, quint32 number, int32_t issued, int32_t posted, int items,
                     bool payable, const QString &cancelled = {})
    {
        storeElsewhere(COMPRAS, [&] {
            auto &com = COMPRAS.rec();
            com.CODIGOFILIAL = room;
            com.FORNECE = 7;
            com.NUMERONOTAF = number;
            com.SERIE = u"1"_qs;
            com.DATAEMISSAO = issued;
            com.DATAMOVIMENTO = posted;
            com.CANCELADA = cancelled;
        });
        for (int item = 0; item < items; ++item)
            storeElsewhere(MOVENTRA, [&] {
                auto &move = MOVENTRA.rec();
                move.CODIGOFILIAL = room;
                move.FORNECEDOR = 7;
                move.NUMERONOTAF = number;
                move.SERIE = u"1"_qs;
                // Products are lettered from A, so three items give A, B and C, and the rows of
                // one document differ by product.
                move.CODIGOPRODUTO = QString(QChar(u'A' + item));
                // Items carry the posting day and not the issue day: those of purchase 13 are
                // dated day 5, inside the period, and still have to stay with their purchase.
                move.DATAMOVIMENTO = posted;
            });
        if (payable)
            storeElsewhere(PAGAMEN, [&] {
                auto &pag = PAGAMEN.rec();
                pag.CODIGOFILIAL = room;
                pag.FORNECE = 7;
                pag.NUMERONOTAF = number;
                pag.SERIE = u"1"_qs;
            });
    }

    // Stores an exit for customer 4 with its items. Issue and posting share one day here, so exits
    // do not tell the two dates apart as purchase 13 does.
    void addExit(quint16 room, quint32 number, int32_t issued, int items)
    {
        storeElsewhere(VENDAS, [&] {
            auto &ven = VENDAS.rec();
            ven.CODIGOFILIAL = room;
            ven.CODIGOCLIENTE = 4;
            ven.NUMERONOTAF = number;
            ven.SERIE = u"1"_qs;
            ven.DATAEMISSAO = issued;
            ven.DATAMOVIMENTO = issued;
        });
        for (int item = 0; item < items; ++item)
            storeElsewhere(MOVVENDA, [&] {
                auto &movv = MOVVENDA.rec();
                movv.CODIGOFILIAL = room;
                movv.CODIGOCLIENTE = 4;
                movv.NUMERONOTAF = number;
                movv.SERIE = u"1"_qs;
                movv.CODIGOPRODUTO = QString(QChar(u'A' + item));
                movv.DATAMOVIMENTO = issued;
            });
    }

    void addAdjustment(quint16 room, int32_t day)
    {
        storeElsewhere(ACERTBAL, [&] {
            auto &ace = ACERTBAL.rec();
            ace.CODIGOFILIAL = room;
            ace.CODIGOPRODUTO = u"A"_qs;
            ace.DATAMOVIMENTO = day;
        });
    }

    QStringList purchases()
    {
        // The room goes in front of the number, so a purchase of room 2 that was wrongly deleted
        // shows up by its own name in the list.
        return dump(COMPRAS, [] {
            return QString::number(COMPRAS.rec().CODIGOFILIAL) + u'/' +
                   QString::number(COMPRAS.rec().NUMERONOTAF);
        });
    }
    QStringList purchaseItems()
    {
        return dump(MOVENTRA, [] { return QString::number(MOVENTRA.rec().NUMERONOTAF); });
    }
    qsizetype payables()
    {
        return dump(PAGAMEN, [] { return QString::number(PAGAMEN.rec().NUMERONOTAF); }).size();
    }
    QStringList exits()
    {
        return dump(VENDAS, [] { return QString::number(VENDAS.rec().NUMERONOTAF); });
    }
    QStringList exitItems()
    {
        return dump(MOVVENDA, [] { return QString::number(MOVVENDA.rec().NUMERONOTAF); });
    }
    QStringList adjustments()
    {
        return dump(ACERTBAL, [] {
            return QString::number(ACERTBAL.rec().CODIGOFILIAL) + u'/' +
                   QString::number(ACERTBAL.rec().DATAMOVIMENTO);
        });
    }
    // What the deletion must leave as it was: the positions but those of the days it opens.
    QStringList balances()
    {
        QStringList out;
        // The openings are read before the loop, since the filter below needs them while the
        // position file is being dumped.
        const QStringList opened = openings();
        for (files::DataFile *file :
             {static_cast<files::DataFile *>(&PRODUTO), static_cast<files::DataFile *>(&POSESTOK),
              static_cast<files::DataFile *>(&LASTLANC), static_cast<files::DataFile *>(&CANCELA1)})
            out += dump(*file, [file, &opened] {
                // Positions of an opened day are left out, as the deletion itself writes them. The
                // other three files are compared whole.
                if (file == &POSESTOK) {
                    const auto &pose = POSESTOK.rec();
                    const QString day = QStringLiteral("%1/%2/%3")
                                            .arg(pose.CODIGOFILIAL.value())
                                            .arg(pose.CODIGOPRODUTO.clipped())
                                            .arg(pose.ULTIMAATUALIZACAO.value());
                    // The added space ends the day, so a key matches in full: "1/A/8000 " does not
                    // match the opening "1/A/80008 10.0000 2.00", but "1/A/80008 " does.
                    if (std::any_of(opened.begin(), opened.end(),
                                    [&](const QString &o) { return o.startsWith(day + u' '); }))
                        return QString();
                }
                // The hexadecimal image covers the whole record, so a change in a field that no
                // test names is noticed too.
                return QString::fromLatin1(file->record().image().toHex());
            });
        // Empty strings mark the rows skipped above. They are removed so that a newly opened day
        // does not make the list longer than the one taken before the run.
        out.removeAll(QString());
        return out;
    }

    // `leftAnswer`: what a lookup in the selection window left as the context's answer.
    bool runDeletion(int leftAnswer = 0)
    {
        // Some tests run the deletion twice. Without this reset the second wait would see the flag
        // of the first run and return at once.
        done = false;
        h.start([this, leftAnswer]() -> QCoro::Task<> {
            // The answer is set inside the coroutine, so that it lies in the context the deletion
            // then runs on.
            rt::Context::current().resposta = leftAnswer;
            co_await inventory::deletePeriodMovements();
            done = true;
        });
        return h.waitFor([this] { return done; });
    }

    WindowHarness h;
    bool done = false;
};

TEST_F(PeriodDeletionTest, DeletesEachDocumentOfThePeriodOnceWithItsChildren)
{
    // Taken before the run, because the comparison needs the records as they stood with the
    // movements still in place.
    const QStringList before = balances();
    ASSERT_TRUE(runDeletion());

    // Chosen by issue date: 13 (issued on day 3) stays; room 2 stays.
    EXPECT_EQ(purchases(), (QStringList{u"1/13"_qs, u"2/14"_qs}));
    // Of the six items, the three of purchase 10 and the one of purchase 11 go with their
    // documents. Purchase 12 has none, which must not hinder its deletion.
    EXPECT_EQ(purchaseItems(), (QStringList{u"13"_qs, u"14"_qs}));
    EXPECT_EQ(payables(), 0);
    EXPECT_EQ(exits(), QStringList{u"21"_qs});
    EXPECT_EQ(exitItems(), QStringList{u"21"_qs});
    // Room 1 loses its adjustment of day 7, the last day of the period, so the upper limit is
    // included. Day 9 and room 2 stay.
    EXPECT_EQ(adjustments(), (QStringList{u"1/80009"_qs, u"2/80005"_qs}));
    EXPECT_EQ(balances(), before);
    // The day after the period starts from the position before it, so that a rebuild that
    // no longer finds the deleted movements keeps the later days.
    EXPECT_EQ(openings(), QStringList{u"1/A/80008 10.0000 2.00"_qs});
    // Several items of one document give no warning for the rows already gone.
    for (const win::Message &m : recorder.messages)
        ADD_FAILURE() << qPrintable(m.text);
}

// Refuses every delete of the file it hooks with a full disk, as SQLite's SQLITE_FULL
// gives it.
struct FullDiskDelete : files::FileHooks
{
    // Returning false refuses the delete. The error is set first, because the caller reads it
    // afterwards to word its warning. SQLite's code for a full database is 13.
    bool beforeDelete(files::DataFile &, const files::RecordBase &) override
    {
        files::setFileError(files::DiskFull, QStringLiteral("13"),
                            QStringLiteral("database or disk is full"));
        return false;
    }
};

// Records locked by another station, or a full disk: both warnings name the true cause,
// the run's own never an empty one ("Erro:  (0)").
TEST_F(PeriodDeletionTest, AFailedDocumentStopsItsDeletionOnlyAfterBothWarnings)
{
    const struct
    {
        const char *what;
        // Each hook is a different template argument, so the table holds small functions that
        // install it. Lambdas without captures convert to plain function pointers.
        void (*hook)();
        QString cause;
    } cases[] = {
        {"locked", [] { MOVENTRA.setHooks<DeleteRefusal>(); }, u"Registro já travado (43)"_qs},
        {"full disk", [] { MOVENTRA.setHooks<FullDiskDelete>(); },
         u"Disco ou pasta temporária cheio (92)"_qs},
    };
    // Both cases share one fixture. That works because the failed purchase step leaves its records
    // for the second case. The exits and adjustments are already gone after the first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps messages across runs, so it is emptied to let the count of two hold
        // for each case.
        recorder.messages.clear();
        c.hook();
        ASSERT_TRUE(runDeletion());

        // The first purchase (10, with items) failed whole; the run stopped there.
        EXPECT_EQ(purchases().size(), 5);
        // All six items are still there: 3 of purchase 10, 1 each of 11, 13 and 14, and none of
        // 12. The payable stays too, so no child is lost when its document cannot be deleted.
        EXPECT_EQ(purchaseItems().size(), 6);
        EXPECT_EQ(payables(), 1);
        // This is an assertion and not an expectation, since the lines below index both messages.
        ASSERT_EQ(recorder.messages.size(), 2);
        EXPECT_TRUE(recorder.messages[0].text.contains(u"MOVENTRA"_qs))
            << qPrintable(recorder.messages[0].text);
        EXPECT_TRUE(recorder.messages[0].text.contains(c.cause))
            << qPrintable(recorder.messages[0].text);
        EXPECT_TRUE(recorder.messages[1].text.contains(u"Delete"_qs))
            << qPrintable(recorder.messages[1].text);
        // The cause with its code must be the last thing in the text, which also rules out an
        // empty cause.
        EXPECT_TRUE(recorder.messages[1].text.endsWith(u"Erro: "_qs + c.cause))
            << qPrintable(recorder.messages[1].text);
    }
    // The next deletions ran all the same.
    EXPECT_EQ(exits(), QStringList{u"21"_qs});
    EXPECT_EQ(adjustments(), (QStringList{u"1/80009"_qs, u"2/80005"_qs}));
}

TEST_F(PeriodDeletionTest, AnEmptyPeriodDeletesNothing)
{
    // Both days lie far after day 9, which is 80009, so no record falls into the range and the
    // counts stay at their starting values.
    shell::SelectionRanges::Data1 = 90000;
    shell::SelectionRanges::Data2 = 90001;
    ASSERT_TRUE(runDeletion());
    EXPECT_EQ(purchases().size(), 5);
    EXPECT_EQ(exits().size(), 2);
    EXPECT_EQ(adjustments().size(), 3);
}

TEST_F(PeriodDeletionTest, ACancelInThePurchasesLeavesExitsAndAdjustments)
{
    shell::run::processTickInterval = 60000; // no slice before the cancel
    done = false;
    h.start([this]() -> QCoro::Task<> {
        co_await inventory::deletePeriodMovements();
        done = true;
    });
    ASSERT_TRUE(h.click(h.find(u"?PROGRESS:CANCEL"_qs)));
    ASSERT_TRUE(h.waitFor([this] { return done; }));
    // The cancel comes before the first slice, so even the purchases are complete. The unchanged
    // exits and adjustments show that a cancel ends the whole sequence, unlike a failed delete,
    // after which the later steps go on.
    EXPECT_EQ(purchases().size(), 5);
    EXPECT_EQ(exits().size(), 2);
    EXPECT_EQ(adjustments().size(), 3);
}

// The deletions draw their bar in the system colour on red.
TEST_F(PeriodDeletionTest, TheProgressBarIsTheSystemColourOnRed)
{
    shell::run::processTickInterval = 60000; // the window stays at its first look
    done = false;
    h.start([this]() -> QCoro::Task<> {
        co_await inventory::deletePeriodMovements();
        done = true;
    });
    QWidget *cancel = h.find(u"?PROGRESS:CANCEL"_qs);
    ASSERT_NE(cancel, nullptr);
    // The first window seen belongs to the purchase step, which runs first.
    EXPECT_EQ(cancel->window()->objectName(), u"ExcluiComprasPeriodo"_qs);
    const QList<ui::ProgressBarClass *> bars =
        cancel->window()->findChildren<ui::ProgressBarClass *>();
    ASSERT_EQ(bars.size(), 1);
    // The system colour depends on the platform and palette, so the expected value is taken from a
    // second bar set the same way instead of fixed numbers.
    ui::ProgressBarClass system;
    system.setBarColor(-1);
    EXPECT_EQ(bars[0]->barColor(), system.barColor());
    EXPECT_EQ(bars[0]->backColor(), QColor(255, 0, 0));
    // At 50 the bar is half full, so a pixel near the left edge shows the bar colour and one near
    // the right edge the background.
    bars[0]->setPosition(50);
    const QImage drawn = bars[0]->render();
    EXPECT_EQ(QColor(drawn.pixel(1, drawn.height() / 2)), system.barColor());
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() - 2, drawn.height() / 2)), QColor(255, 0, 0));
    // The run is cancelled and awaited before the test ends, because the coroutine still uses the
    // fixture through its captured pointer.
    ASSERT_TRUE(h.click(cancel));
    ASSERT_TRUE(h.waitFor([this] { return done; }));
}

// A lookup answers 2 on its way out: that is no cancel of the deletion.
TEST_F(PeriodDeletionTest, AnAnswerLeftByALookupDoesNotStopTheLaterSteps)
{
    ASSERT_TRUE(runDeletion(2));
    EXPECT_EQ(exits(), QStringList{u"21"_qs});
    EXPECT_EQ(adjustments(), (QStringList{u"1/80009"_qs, u"2/80005"_qs}));
}

TEST_F(PeriodDeletionTest, ARoomUnderRebuildIsRefused)
{
    stock::RebuildLock lock;
    // Room 1 is the one selected for deletion, and the lock is taken under another station's name,
    // so the run meets it as foreign.
    ASSERT_TRUE(lock.acquire(1, u"OUTRA-ESTACAO#1"_qs));
    ASSERT_TRUE(runDeletion());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.front().text, stock::RebuildLock::busyMessage());
    // The refusal comes before the first step: both the first and the last kind of document are
    // still complete.
    EXPECT_EQ(purchases().size(), 5);
    EXPECT_EQ(adjustments().size(), 3);
}

// A deletion whose run-time index cannot be built stops the clearing-out there: what the
// steps before it deleted stays deleted, its own documents and the later steps' stay,
// and the message names the file and the cause. Run again without the fault, the rest
// goes.
struct IndexFailure
{
    // The process whose index fails, the file that the message must name, and the documents left
    // after the stopped run.
    const char *run;
    const char *file;
    QStringList purchasesLeft;
    QStringList exitsLeft;
};

class PeriodDeletionIndexTest : public PeriodDeletionTest,
                                public testing::WithParamInterface<IndexFailure>
{
};

TEST_P(PeriodDeletionIndexTest, AStepWhoseIndexCannotBeBuiltStopsTheLaterSteps)
{
    const IndexFailure &c = GetParam();
    const QStringList before = balances();
    // The hook is asked for each index with the name of its run, and answers true for the chosen
    // one alone, so the steps before it work normally. The error is set beforehand because the
    // message takes its cause from it.
    shell::run::indexBuildFault = [&c](const QString &run) {
        files::setError(files::FileSystemError, u"Disco ou pasta temporária cheio"_qs);
        return run == QLatin1String(c.run);
    };
    ASSERT_TRUE(runDeletion());
    // The hook is global and refers to the parameter of this test, so it is removed before the
    // second run, which must succeed.
    shell::run::indexBuildFault = {};
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text,
              u"Não foi possível classificar o arquivo "_qs + QLatin1String(c.file) +
                  u": Disco ou pasta temporária cheio.|O processo foi interrompido: é preciso "
                  u"processá-lo novamente."_qs);
    EXPECT_EQ(purchases(), c.purchasesLeft);
    EXPECT_EQ(exits(), c.exitsLeft);
    // Adjustments are deleted last, so a failure in any of the three steps leaves all three of
    // them.
    EXPECT_EQ(adjustments().size(), 3);
    EXPECT_EQ(balances(), before);

    ASSERT_TRUE(runDeletion());
    // The count is still one, so the second run gave no message, even though part of the period
    // was already gone.
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(purchases(), (QStringList{u"1/13"_qs, u"2/14"_qs}));
    EXPECT_EQ(exits(), QStringList{u"21"_qs});
    EXPECT_EQ(adjustments(), (QStringList{u"1/80009"_qs, u"2/80005"_qs}));
}

const QStringList allPurchases = {u"1/10"_qs, u"1/11"_qs, u"1/12"_qs, u"1/13"_qs, u"2/14"_qs};

// One case for each step, in running order. With the second, the purchases are already down to 13
// and 14 while both exits remain; with the third, exit 20 is gone as well.
INSTANTIATE_TEST_SUITE_P(
    EachStep, PeriodDeletionIndexTest,
    testing::Values(
        IndexFailure{"ExcluiComprasPeriodo", "COMPRAS", allPurchases, {u"20"_qs, u"21"_qs}},
        IndexFailure{
            "ExcluiSaidasPeriodo", "VENDAS", {u"1/13"_qs, u"2/14"_qs}, {u"20"_qs, u"21"_qs}},
        IndexFailure{"ExcluiAcertosPeriodo", "ACERTBAL", {u"1/13"_qs, u"2/14"_qs}, {u"21"_qs}}));

} // namespace
