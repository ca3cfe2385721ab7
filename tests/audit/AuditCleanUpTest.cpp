/*
 * Runs the audit clean-up and reprocessing procedures against real Audit and AuditBck files and
 * checks what they leave there. A test seeds entries, sets audit::CutDate and starts a procedure
 * with run(), then waits in finished() until the procedure's resposta has replaced the -1 in
 * answer. Only then does it read the files back, through contexts separate from the one the
 * procedure used. The cut date and the tick interval are globals shared by the tests, so SetUp and
 * TearDown both set them.
 */
#include "AuditTrailFixture.h"
#include "WindowHarness.h"

#include "audit/AuditReprocess.h"
#include "audit/CleanAudit.h"
#include "audit/RangCleanAudit.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditNew.h"
#include "data/files/CLIENTES.h"
#include "platform/files/FileName.h"
#include "shell/ShellGlobals.h"
#include "shell/run/ProcessDeclaration.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

namespace {

using namespace data;

// An entry as both files hold it, memos and BLOBs included.
struct CleanedEntry
{
    int number = 0;
    int date = 0;
    QString key;
    QByteArray stored;
    QByteArray memo;
    bool operator==(const CleanedEntry &) const = default;
};

class AuditCleanUpTest : public AuditTrailFixture
{
protected:
    void SetUp() override
    {
        AuditTrailFixture::SetUp();
        // Shorter than the 50 that TearDown puts back, so runs end sooner. The tests that have to
        // catch a run midway raise it to 300 or 600.
        shell::run::processTickInterval = 20;
        audit::CutDate = 0;
    }
    void TearDown() override
    {
        // Windows go first, while the context, triggers and folder they work with are still in
        // place.
        EXPECT_TRUE(harness.closeAll());
        shell::run::processTickInterval = 50;
        audit::CutDate = 0;
        AuditTrailFixture::TearDown();
    }

    // Entries numbered from `first`, one a day from `firstDate`.
    void addDated(int count, int first, int firstDate, files::File<AuditRecord> &into = Audit)
    {
        // The file is opened, or created when missing, even for a count of 0. An ASSERT failing in
        // here leaves only the lambda, not the calling test.
        untracked({&into}, [&] {
            auto &aud = into.rec();
            for (int i = 0; i < count; ++i) {
                aud.clear();
                // addDated(6, 1, 100) gives entries 1 to 6 dated 100 to 105, so entry n is dated
                // firstDate + n - first.
                aud.INTERNALNUMBER = first + i;
                aud.DATE = firstDate + i;
                aud.FILENAME = QStringLiteral("CLIENTES");
                aud.OPERATION = QStringLiteral("AL");
                aud.SEARCHKEY = QStringLiteral("K%1").arg(first + i);
                aud.STOREDRECORD = QByteArray("imagem ") + QByteArray::number(first + i);
                aud.MEMOFIELD1 = QByteArray("memo ") + QByteArray::number(first + i);
                ASSERT_TRUE(into.add()) << files::error().toStdString();
            }
        });
    }
    // Reads the file in number order, so a range of one result can be compared with another result
    // directly. A file that cannot be opened gives an empty list, the same as a file without
    // entries.
    std::vector<CleanedEntry> entriesOf(files::File<AuditRecord> &file)
    {
        std::vector<CleanedEntry> out;
        rt::Context reader;
        rt::ContextScope scope(reader);
        if (!file.open(files::ReadOnlyShared))
            return out;
        auto &aud = file.rec();
        file.setKeyOrder(aud.BYINTNUMBER);
        while (file.next())
            out.push_back({int(aud.INTERNALNUMBER), int(aud.DATE), aud.SEARCHKEY.clipped(),
                           aud.STOREDRECORD.bytes(), aud.MEMOFIELD1.bytes()});
        file.close();
        return out;
    }
    static std::vector<int> numbersOf(const std::vector<CleanedEntry> &entries)
    {
        std::vector<int> numbers;
        for (const CleanedEntry &e : entries)
            numbers.push_back(e.number);
        return numbers;
    }
    // Runs a procedure on a context of its own and waits for its answer.
    void run(win::Procedure procedure)
    {
        // Has to be reset before the start: finished() takes any other value as the end of the
        // run, and some tests run more than once.
        answer = -1;
        harness.start([this, procedure]() -> QCoro::Task<> {
            co_await procedure();
            // Read inside the coroutine, where the current context is the one the procedure has
            // just answered on.
            answer = rt::Context::current().resposta;
        });
    }
    bool finished()
    {
        return harness.waitFor([&] { return answer != -1; });
    }

    WindowHarness harness;
    int answer = -1;
};

// Dates run from 100 to 105 and the cut of 103 is inclusive, so entries 1 to 4 move and 5 and 6
// stay. Comparing whole CleanedEntry values also covers the memo and the stored image.
TEST_F(AuditCleanUpTest, CutDateMovesExactlyTheEntriesUpToItWhole)
{
    addDated(6, 1, 100);
    const std::vector<CleanedEntry> before = entriesOf(Audit);
    audit::CutDate = 103;
    run(audit::CleanAudit);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 1);
    const std::vector<CleanedEntry> moved = entriesOf(AuditBck);
    EXPECT_EQ(moved, std::vector<CleanedEntry>(before.begin(), before.begin() + 4));
    EXPECT_EQ(entriesOf(Audit), std::vector<CleanedEntry>(before.begin() + 4, before.end()));
    // countOf gives -1 for a file it cannot open, so 0 also shows that the file exists.
    EXPECT_EQ(countOf(AuditNew), 0); // created, never written
}

// CutDate stays at the 0 that SetUp gave it. Without entries the run answers 2; with 30 entries it
// completes with 1 and still moves none.
TEST_F(AuditCleanUpTest, BlankDateMovesNothingAndEmptyTrailAnswersTwo)
{
    struct BlankCase
    {
        int entries;
        int answer;
    };
    // The empty case has to come first, because the entries of a case stay in the file for the
    // next one.
    for (const BlankCase &c : {BlankCase{0, 2}, BlankCase{30, 1}}) {
        addDated(c.entries, 1, 100);
        run(audit::CleanAudit);
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, c.answer) << c.entries;
        EXPECT_EQ(countOf(Audit), c.entries);
        EXPECT_EQ(countOf(AuditBck), 0);
    }
}

// The newest entries moved, a new entry is numbered above the history's, and a second
// clean-up moves it without a key conflict.
TEST_F(AuditCleanUpTest, NumbersAreNeverHandedOutAgain)
{
    // Dates 100 to 102 all fall under the cut of 200, so Audit ends up empty and the next number
    // cannot be derived from it alone.
    addDated(3, 1, 100);
    audit::CutDate = 200;
    run(audit::CleanAudit);
    ASSERT_TRUE(finished());
    ASSERT_EQ(countOf(Audit), 0);

    // The triggers stay installed here, so adding this client is what writes the new trail entry.
    elsewhere({&CLIENTES}, [] {
        CLIENTES.rec().clear();
        CLIENTES.rec().CODIGOCLIENTE = 77u;
        CLIENTES.rec().NOMECLIENTE = QStringLiteral("DEPARTAMENTO NOVO");
        ASSERT_TRUE(CLIENTES.add()) << files::error().toStdString();
    });
    const std::vector<TrailEntry> added = trail();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].number, 4);

    // Far enough ahead to take the new entry too, whose date this test does not set.
    audit::CutDate = 999999;
    run(audit::CleanAudit);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(numbersOf(entriesOf(AuditBck)), (std::vector<int>{1, 2, 3, 4}));
}

// A batch that cannot move an entry (its number already in the history) leaves both
// files as they were before that batch and says so; the run answers 2.
TEST_F(AuditCleanUpTest, FailedBatchLeavesBothFilesAsBefore)
{
    // Entries 1 to 250 form the first batch and 251 to 300 the second. All dates, 100 to 399, are
    // under the cut.
    addDated(300, 1, 100);
    addDated(1, 280, 100, AuditBck); // in the second batch
    const std::vector<CleanedEntry> history = entriesOf(AuditBck);
    audit::CutDate = 999;
    run(audit::CleanAudit);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(lastText().contains(QStringLiteral("Nada deste lote foi alterado")))
        << qPrintable(lastText());
    EXPECT_EQ(answer, 2);
    // The first batch of 250 moved and stays moved; the second is untouched.
    std::vector<int> left = numbersOf(entriesOf(Audit));
    EXPECT_EQ(left.size(), 50u);
    EXPECT_EQ(left.front(), 251);
    // The history held one entry and now holds 251. Entries 251 to 279, which come before the
    // conflict at 280, are therefore not in it either.
    EXPECT_EQ(entriesOf(AuditBck).size(), history.size() + 250);
}

TEST_F(AuditCleanUpTest, CancelKeepsWhatMovedBothFilesWhole)
{
    // Dates run from 100 to 1099, so the cut of 999 covers 900 entries. A run that was not stopped
    // would leave 900 in the history, which is no multiple of 250.
    addDated(1000, 1, 100);
    audit::CutDate = 999;
    // Long ticks leave time to click Cancel between two batches.
    shell::run::processTickInterval = 600;
    run(audit::CleanAudit);
    // Waits for the first batch to arrive, so the cancel falls inside the run and not before it.
    ASSERT_TRUE(harness.waitFor([&] { return countOf(AuditBck) >= 250; }));
    ASSERT_TRUE(harness.click(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    const qint64 moved = countOf(AuditBck);
    EXPECT_EQ(moved % 250, 0);
    EXPECT_LT(moved, 1000);
    // What moved and what stayed add up to the 1000 seeded, so no entry is lost or held twice.
    EXPECT_EQ(countOf(Audit) + moved, 1000);
}

TEST_F(AuditCleanUpTest, UserWithoutTheSecurityRightCannotStartIt)
{
    addDated(3, 1, 100);
    shell::ShellGlobals::loginHandle = 0;
    audit::CutDate = 999;
    run(audit::RangCleanAudit);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(lastText().contains(QStringLiteral("Acesso restrito"))) << qPrintable(lastText());
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(harness.find(QStringLiteral("RangCleanAudit"), 100));
    // The cut of 999 covers all three entries, so their presence shows that the pass did not run.
    EXPECT_EQ(countOf(Audit), 3);
}

// The window with the right: the cut date as left, OK runs the pass, Cancela nothing.
TEST_F(AuditCleanUpTest, WindowRunsThePassOnOkOnly)
{
    struct CleanWindowCase
    {
        QString button;
        int answer;
        qint64 left;
    };
    audit::setCleanUpRight([] { return true; });
    addDated(6, 1, 100);
    audit::CutDate = 103;
    // Cancela goes first because it leaves all 6 entries for OK, which then moves the 4 dated up
    // to 103 and leaves 2.
    for (const CleanWindowCase &c : {CleanWindowCase{QStringLiteral("?CancelButton"), 2, 6},
                                     CleanWindowCase{QStringLiteral("?OkButton"), 1, 2}}) {
        run(audit::RangCleanAudit);
        auto *ok = harness.find<QPushButton>(QStringLiteral("?OkButton"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(harness.find<QPushButton>(QStringLiteral("?CancelButton"))->text(),
                  QStringLiteral("Cancela"));
        auto *cut = harness.find<QLineEdit>(QStringLiteral("?GLO:CutDate"));
        ASSERT_TRUE(cut);
        // Day 103 shows as 10 April 1801, which makes day 4 the first of January 1801.
        EXPECT_TRUE(harness.waitFor([&] { return cut->text() == QStringLiteral("10/04/1801"); }))
            << qPrintable(cut->text());
        ASSERT_TRUE(harness.click(c.button));
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(countOf(Audit), c.left);
    }
    // Drops the override so that it does not reach later tests in the same process.
    audit::setCleanUpRight({});
}

// The reprocessing reads every entry and leaves each as it was.
TEST_F(AuditCleanUpTest, ReprocessingLeavesEveryEntryAsItWas)
{
    addDated(40, 1, 100, AuditBck);
    const std::vector<CleanedEntry> before = entriesOf(AuditBck);
    run(audit::ReprocessExposedKeyBck);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(entriesOf(AuditBck), before);
}

// A read that fails mid-run (the table gone under it) shows warning 35 with the file's
// label and ends without completing.
TEST_F(AuditCleanUpTest, ReadErrorMidRunWarnsAndAnswersTwo)
{
    addDated(600, 1, 100);
    shell::run::processTickInterval = 300;
    run(audit::ReprocessExposedKey);
    // Any percentage ending in 4 matches. What counts is that the run has begun reading and has
    // not finished when the table goes.
    ASSERT_TRUE(harness.waitFor([&] {
        auto *pct = harness.find<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"), 0);
        return pct && pct->text().contains(QStringLiteral("4%"));
    }));
    // A plain SQLite connection takes the table away behind the file layer, in the database that
    // Audit's name resolves to.
    sqlite3 *db = nullptr;
    const QByteArray path = files::FileName::resolve(Audit.name()).database.toUtf8();
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    // Lets the DROP wait up to two seconds for a lock held by the run instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE Audit", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(captions().contains(QStringLiteral("Erro de Acesso ao Registro")))
        << qPrintable(captions().join(u'|'));
    EXPECT_TRUE(lastText().contains(QStringLiteral("Audit"))) << qPrintable(lastText());
    EXPECT_EQ(answer, 2);
}

} // namespace

namespace {

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb audit_tests --gtest_filter=*Screenshot*
TEST_F(AuditCleanUpTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    // An unset variable and an empty one both read as empty, so either skips the test.
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    audit::setCleanUpRight([] { return true; });
    audit::CutDate = 103;
    run(audit::RangCleanAudit);
    QWidget *window = harness.find(QStringLiteral("RangCleanAudit"));
    ASSERT_TRUE(window);
    harness.settle(300);
    QWidget *shown = window->parentWidget() ? window->parentWidget() : window;
    EXPECT_TRUE(shown->grab().save(QDir(dir).filePath(QStringLiteral("RangCleanAudit.png"))));
    // Leaves through Cancela, so the procedure ends without running the pass.
    ASSERT_TRUE(harness.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(finished());
    audit::setCleanUpRight({});
}

} // namespace
