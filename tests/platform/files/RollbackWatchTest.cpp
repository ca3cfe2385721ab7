/*
 * Checks that a watched record can still be put after a transaction or a single write has been
 * undone, and that a change made by another station is still detected. The tests get a record
 * under a watch, put it inside a transaction and then roll back, commit or let a hook refuse the
 * update. They put again afterwards, and the stored price shows which write lasted. The last test
 * follows the error code through both ways of ending a transaction.
 */
#include "FilesFixture.h"

namespace {

using RollbackWatchTest = FilesTest;

rt::Decimal money(const char *text)
{
    return rt::Decimal::parse(std::string_view(text)).value();
}

// The watch is asked for before the get, as it applies to the record that get reads.
bool watchedGet(int codigo)
{
    auto &r = ITEM.rec();
    ITEM.watch();
    r.CODIGO = codigo;
    return ITEM.get(r.CHAVE_01);
}

// Reads the record again through the same buffer, so an assigned price not yet put is replaced by
// the stored one.
rt::Decimal storedPrice(int codigo)
{
    auto &r = ITEM.rec();
    r.CODIGO = codigo;
    EXPECT_TRUE(ITEM.get(r.CHAVE_01));
    return r.PRECO.value();
}

bool g_refuseUpdates = false;

// Refuses updates after they happened while asked to, so that the write rolls back.
struct RefusingHooks : files::FileHooks
{
    bool afterUpdate(files::DataFile &, const files::RecordBase &,
                     const files::RecordBase &) override
    {
        if (!g_refuseUpdates)
            return true;
        files::setError(files::DriverError, QStringLiteral("recusado"));
        return false;
    }
};

TEST_F(RollbackWatchTest, StoreRolledBackLeavesTheStoredCounterExpected)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(watchedGet(1));
    auto &r = ITEM.rec();
    {
        files::Transaction tx({&ITEM}, 2);
        ASSERT_TRUE(tx.active());
        r.PRECO = money("5");
        ASSERT_TRUE(ITEM.put()) << files::error().toStdString();
        tx.rollback();
    }
    EXPECT_EQ(storedPrice(1), money("0"));

    // The same watch still holds: nothing changed in the file.
    ASSERT_TRUE(watchedGet(1));
    r.PRECO = money("7");
    {
        files::Transaction tx({&ITEM}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(ITEM.put()) << files::error().toStdString();
        tx.rollback();
    }
    r.PRECO = money("8");
    // This put succeeds only if the watch expects the record as the rollback left it, not as the
    // undone put had made it.
    ASSERT_TRUE(ITEM.put()) << files::errorCode();
    EXPECT_EQ(storedPrice(1), money("8"));
}

TEST_F(RollbackWatchTest, AChangeByAnotherStationAfterTheRollbackIsStillCaught)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(watchedGet(1));
    auto &r = ITEM.rec();
    {
        files::Transaction tx({&ITEM}, 2);
        ASSERT_TRUE(tx.active());
        r.PRECO = money("5");
        ASSERT_TRUE(ITEM.put());
    } // rolled back
    {
        // A second context plays the other station: it opens ITEM for itself and commits a price
        // of 3 after the first context's watch was taken.
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(ITEM.open());
        auto &o = ITEM.rec();
        o.CODIGO = 1;
        ASSERT_TRUE(ITEM.get(o.CHAVE_01));
        o.PRECO = money("3");
        ASSERT_TRUE(ITEM.put());
        ITEM.close();
    }
    r.CODIGO = 1;
    r.PRECO = money("9");
    EXPECT_FALSE(ITEM.put());
    EXPECT_EQ(files::errorCode(), files::ChangedByOtherStation);
    EXPECT_EQ(storedPrice(1), money("3"));
}

TEST_F(RollbackWatchTest, UpdateRefusedByItsHookInsideATransactionKeepsTheWatch)
{
    ITEM.setHooks<RefusingHooks>();
    // Adding goes through undisturbed, since the hook acts on updates and the flag is still off.
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(watchedGet(1));
    auto &r = ITEM.rec();
    files::Transaction tx({&ITEM}, 2);
    ASSERT_TRUE(tx.active());
    r.PRECO = money("5");
    g_refuseUpdates = true;
    EXPECT_FALSE(ITEM.put()); // rolled back to the write's savepoint only
    g_refuseUpdates = false;
    ASSERT_TRUE(ITEM.put()) << files::errorCode();
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(storedPrice(1), money("5"));
}

} // namespace

namespace {

// The error of a failed write survives the rollback only where no rollback was
// asked for (the transaction left uncommitted), so that a warning shown after an
// explicit rollback does not repeat it.
TEST_F(RollbackWatchTest, ExplicitRollbackClearsTheErrorLeavingTheScopeKeepsIt)
{
    ASSERT_TRUE(addItem(1, u"UM"_s));
    for (const bool explicitRollback : {true, false}) {
        SCOPED_TRACE(explicitRollback);
        {
            files::Transaction tx({&ITEM}, 2);
            ASSERT_TRUE(tx.active());
            ASSERT_TRUE(addItem(2, u"DOIS"_s));
            // Code 1 already exists, so this add fails and leaves the duplicate key error whose
            // survival is tested.
            EXPECT_FALSE(addItem(1, u"OUTRO"_s));
            ASSERT_EQ(files::errorCode(), files::DuplicateKey);
            if (explicitRollback) {
                files::rollback();
                EXPECT_EQ(files::errorCode(), 0);
            }
        }
        EXPECT_EQ(files::errorCode(), explicitRollback ? 0 : int(files::DuplicateKey));
        // Record 2 is gone either way, which lets the second pass add it again.
        EXPECT_EQ(ITEM.records(), 1);
    }
    files::setError(files::DriverError);
    files::rollback(); // nothing to roll back: the error stays
    EXPECT_EQ(files::errorCode(), files::DriverError);
}

} // namespace
