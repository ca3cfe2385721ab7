#include "CascadeFixture.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/integrity/CascadeRoutines.h"

#include <QCoro/QCoroTask>

using namespace data;

namespace {

// A caller that stores a stock room of its own and a department's new code in one
// transaction: the update works in a savepoint, so its failure leaves the caller's
// write for the caller to commit or roll back.
class CascadeUpdateWithinTest : public CascadeFixture
{
protected:
    void SetUp() override
    {
        CascadeFixture::SetUp();
        storeWorld();
        readForForm(CLIENTES, "10");
        SaveLinkKeys(CLIENTES);
        take(FILIAIS);
        ASSERT_TRUE(QCoro::waitFor(TakeUpdateChildren(CLIENTES)));
    }
    void TearDown() override
    {
        ReleaseUpdateChildren(CLIENTES);
        CascadeFixture::TearDown();
    }

    CascadeOutcome storeBoth()
    {
        auto covered = UpdateTransactionFiles(CLIENTES);
        covered.push_back(&FILIAIS);
        EXPECT_TRUE(files::logout(2, covered));
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 9;
        EXPECT_TRUE(FILIAIS.add());
        CLIENTES.rec().CODIGOCLIENTE = 30u;
        const auto outcome = CascadeUpdateWithin(CLIENTES, 0);
        EXPECT_TRUE(files::inTransaction()); // the caller's to end
        EXPECT_TRUE(files::commit());
        return outcome;
    }
};

TEST_F(CascadeUpdateWithinTest, StoresWithTheCallersWrites)
{
    const auto outcome = storeBoth();
    EXPECT_EQ(outcome.result, 0);
    const auto all = rows();
    EXPECT_TRUE(all.contains("FILIAIS:9"));
    EXPECT_TRUE(all.contains("CLIENTES:30"));
    EXPECT_EQ(rowsOf(all, "HISTORIC"), (QStringList{"20/1", "30/1", "30/2"}));
}

TEST_F(CascadeUpdateWithinTest, FailureUndoesOnlyTheUpdate)
{
    rt::Context station;
    {
        rt::ContextScope other(station);
        ASSERT_TRUE(CLIENTES.open());
        CLIENTES.rec().CODIGOCLIENTE = 10u;
        ASSERT_TRUE(CLIENTES.get(CLIENTES.rec().CHAVE_01));
        CLIENTES.rec().TELEFONES = QStringLiteral("5555");
        ASSERT_TRUE(CLIENTES.put());
    }
    const auto outcome = storeBoth();
    EXPECT_EQ(outcome.result, 2);
    EXPECT_EQ(outcome.warning, 15);
    EXPECT_TRUE(recorder.messages.isEmpty()); // no box while the transaction is open
    const auto all = rows();
    EXPECT_TRUE(all.contains("FILIAIS:9"));
    EXPECT_TRUE(all.contains("CLIENTES:10"));
    EXPECT_FALSE(all.contains("CLIENTES:30"));
    EXPECT_EQ(CLIENTES.rec().TELEFONES.clipped(), "5555"); // the stored version
}

} // namespace
