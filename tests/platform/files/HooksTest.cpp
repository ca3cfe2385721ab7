#include "FilesFixture.h"

namespace {

// Logs every write of ITEM into LOG, as an audit trail would; refuses CODIGO 666.
class LoggingHooks : public files::FileHooks
{
public:
    static inline int reads = 0;

    bool afterRead(files::DataFile &, const files::RecordBase &) override
    {
        ++reads;
        return true;
    }
    bool beforeInsert(files::DataFile &, files::RecordBase &record) override
    {
        if (static_cast<ItemRecord &>(record).CODIGO == 666) {
            files::setError(files::AccessDenied, QStringLiteral("recusado"));
            return false;
        }
        return true;
    }
    bool afterInsert(files::DataFile &, const files::RecordBase &record) override
    {
        return log("IN", static_cast<const ItemRecord &>(record).CODIGO, 0);
    }
    bool afterUpdate(files::DataFile &, const files::RecordBase &stored,
                     const files::RecordBase &record) override
    {
        return log("AL", static_cast<const ItemRecord &>(record).CODIGO,
                   static_cast<const ItemRecord &>(stored).CODIGO);
    }
    bool afterDelete(files::DataFile &, const files::RecordBase &stored) override
    {
        if (static_cast<const ItemRecord &>(stored).CODIGO == 13) {
            files::setError(files::AccessDenied);
            return false; // fails after the delete: the delete is undone
        }
        return log("EX", static_cast<const ItemRecord &>(stored).CODIGO, 0);
    }

private:
    static bool log(const char *operation, int codigo, int anterior)
    {
        if (!LOG.isOpen() && !LOG.open())
            return false;
        auto &l = LOG.rec();
        l.OPERACAO = operation;
        l.CODIGO = codigo;
        l.ANTERIOR = anterior;
        return LOG.add();
    }
};

class HooksTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(LOG.create());
        ITEM.setHooks<LoggingHooks>();
    }

    static std::vector<QString> logged()
    {
        std::vector<QString> out;
        if (!LOG.isOpen())
            LOG.open();
        LOG.setRecordOrder();
        while (LOG.next())
            out.push_back(LOG.rec().OPERACAO.text() + QString::number(LOG.rec().CODIGO) + u'/' +
                          QString::number(LOG.rec().ANTERIOR));
        return out;
    }
};

TEST_F(HooksTest, HooksSeeWritesWithTheStoredImage)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ItemRecord &r = ITEM.rec();
    r.CODIGO = 2; // the key itself changes: the hook gets the stored record too
    ASSERT_TRUE(ITEM.put());
    ASSERT_TRUE(ITEM.deleteRecord());
    EXPECT_EQ(logged(), (std::vector<QString>{u"IN1/0"_s, u"AL2/1"_s, u"EX2/0"_s}));

    LoggingHooks::reads = 0;
    ASSERT_TRUE(addItem(3, u"C"_s));
    ITEM.setRecordOrder();
    ASSERT_TRUE(ITEM.next());
    EXPECT_EQ(LoggingHooks::reads, 1);
}

TEST_F(HooksTest, FailingHookFailsTheOperationAndKeepsNothing)
{
    EXPECT_FALSE(addItem(666, u"X"_s));
    EXPECT_EQ(files::errorCode(), files::AccessDenied);
    EXPECT_EQ(files::error(), u"recusado");
    EXPECT_EQ(ITEM.records(), 0);

    ASSERT_TRUE(addItem(13, u"T"_s));
    EXPECT_FALSE(ITEM.deleteRecord());
    EXPECT_EQ(ITEM.records(), 1);
    EXPECT_EQ(logged(), (std::vector<QString>{u"IN13/0"_s}));
}

TEST_F(HooksTest, RolledBackTransactionLeavesFilesAndHookWritesUnchanged)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(LOG.isOpen()); // the hook opened it
    {
        files::Transaction tx({&ITEM, &LOG}, 1);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(addItem(2, u"B"_s));
        ITEM.rec().CODIGO = 1;
        ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
        ITEM.rec().NOME = u"MUDADO";
        ASSERT_TRUE(ITEM.put());
        EXPECT_EQ(logged().size(), 3u); // inside the transaction its own writes show
    }                                   // not committed
    EXPECT_EQ(ITEM.records(), 1);
    ITEM.rec().CODIGO = 1;
    ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
    EXPECT_EQ(ITEM.rec().NOME.clipped(), u"A");
    EXPECT_EQ(logged(), (std::vector<QString>{u"IN1/0"_s}));

    files::Transaction tx({&ITEM}, 1);
    ASSERT_TRUE(addItem(3, u"C"_s));
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(logged().size(), 2u);
}

} // namespace

namespace {

struct UndoCase
{
    files::Transaction::Undo undo;
    bool committed;
    std::vector<int> stored; // ITEM's codes after the transaction
};

class HookFailureUndoTest : public HooksTest, public testing::WithParamInterface<UndoCase>
{
protected:
    static std::vector<int> storedCodes()
    {
        std::vector<int> codes;
        ITEM.setRecordOrder();
        while (ITEM.next())
            codes.push_back(ITEM.rec().CODIGO);
        return codes;
    }
};

// A hook failing after its write (13's delete): each write undone alone keeps the rest of
// the transaction; a transaction given up whole at any failure stores nothing of it.
TEST_P(HookFailureUndoTest, FailedWriteAfterItsChange)
{
    ASSERT_TRUE(addItem(13, u"T"_s));
    {
        files::Transaction tx({&ITEM, &LOG}, 1, GetParam().undo);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(addItem(1, u"A"_s));
        ITEM.rec().CODIGO = 13;
        ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
        EXPECT_FALSE(ITEM.deleteRecord());
        EXPECT_EQ(files::errorCode(), files::AccessDenied);
        EXPECT_EQ(tx.commit(), GetParam().committed);
        if (!GetParam().committed)
            EXPECT_EQ(files::error(), u"uma gravação da transação falhou; nada dela foi gravado"_s);
    }
    EXPECT_EQ(storedCodes(), GetParam().stored);

    // The next transaction starts clear whatever the last one was.
    files::Transaction tx({&ITEM, &LOG}, 1);
    ASSERT_TRUE(addItem(2, u"B"_s));
    ASSERT_TRUE(tx.commit());
}

INSTANTIATE_TEST_SUITE_P(Undo, HookFailureUndoTest,
                         testing::Values(UndoCase{files::Transaction::EachWrite, true, {13, 1}},
                                         UndoCase{files::Transaction::AllOrNothing, false, {13}}));

// Inside a routine's own savepoint the writes are undone one by one again, so the
// routine can roll its part back and the transaction go on.
TEST_F(HooksTest, AllOrNothingTransactionUndoesEachWriteInsideASavepoint)
{
    ASSERT_TRUE(addItem(13, u"T"_s));
    files::Transaction tx({&ITEM, &LOG}, 1, files::Transaction::AllOrNothing);
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(files::savepoint());
    ITEM.rec().CODIGO = 13;
    ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
    EXPECT_FALSE(ITEM.deleteRecord());
    files::rollbackToSavepoint();
    ASSERT_TRUE(tx.commit()) << files::error().toStdString();
    EXPECT_EQ(ITEM.records(), 2);
    EXPECT_EQ(logged(), (std::vector<QString>{u"IN13/0"_s, u"IN1/0"_s}));
}

} // namespace
