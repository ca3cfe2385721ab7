/*
 * Runs stock room cascades with the file triggers installed and checks what they leave in the
 * Audit file. One test renumbers a stock room and expects a read and a change entry for each
 * product moved; the other makes the cascade fail at CONTREC and expects both the trail and the
 * data to be as before. auditEntries counts the trail by file and operation, so two moments can be
 * compared as maps.
 */
#include "CascadeFixture.h"

#include "data/FileUse.h"
#include "data/files/Audit.h"
#include "data/files/CONTREC.h"
#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "data/integrity/CascadeRoutines.h"
#include "data/triggers/FileTriggers.h"

#include <QCoro/QCoroTask>
#include <QMap>

using namespace data;

namespace {

// The cascades with the program's triggers on the files: the audited products.
class CascadeAuditTest : public CascadeFixture
{
protected:
    void SetUp() override
    {
        CascadeFixture::SetUp();
        // Audit is not among the base fixture's related files, so it has to be pointed at the
        // temporary folder here.
        Audit.setName(pathOf(QStringLiteral("Audit")));
    }
    void TearDown() override
    {
        removeFileTriggers();
        CascadeFixture::TearDown();
    }

    // "PRODUTO:AL" -> count, read on a context of its own.
    QMap<QString, int> auditEntries()
    {
        QMap<QString, int> counts;
        rt::Context reader;
        rt::ContextScope scope(reader);
        if (!Audit.open(files::ReadOnlyShared))
            return counts;
        auto &aud = Audit.rec();
        Audit.setRecordOrder();
        while (Audit.next())
            ++counts[aud.FILENAME.clipped() + u':' + aud.OPERATION.text()];
        Audit.close();
        return counts;
    }

    void storeProducts(int count)
    {
        // Holding the file open lets addProduct reuse it, so all the adds fall inside the one
        // transaction below.
        FileUse::take(PRODUTO);
        files::Transaction tx({&PRODUTO}, 2);
        // The number is padded to three digits: with a count of 40 the codes run from P000 to
        // P039.
        for (int i = 0; i < count; ++i)
            addProduct(1, qPrintable(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(tx.commit());
    }
};

// Set on CONTREC, it fails each update there with RecordLocked, while adds still go through, so
// storeWorld can fill the file.
struct RefusingUpdate : files::FileHooks
{
    bool beforeUpdate(files::DataFile &, const files::RecordBase &, files::RecordBase &) override
    {
        files::setError(files::RecordLocked);
        return false;
    }
};

TEST_F(CascadeAuditTest, RekeyedProductsGetTheirReadAndChangeEntries)
{
    constexpr int count = 40;
    {
        // Stored before the triggers: the trail knows none of them.
        rt::Context seeding;
        rt::ContextScope there(seeding);
        addStockRoom(1);
        storeProducts(count);
        FileUse::release(PRODUTO);
    }
    installFileTriggers();

    readForForm(FILIAIS, "1");
    // The keys are saved before the buffer is edited, while it still holds the old number 1.
    SaveLinkKeys(FILIAIS);
    FILIAIS.rec().CODIGOFILIAL = 5;
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate(FILIAIS, 1)), 0);

    const auto entries = auditEntries();
    EXPECT_EQ(entries.value("PRODUTO:LE"), count);
    EXPECT_EQ(entries.value("PRODUTO:AL"), count);
    // The moved products now read 5/P000 to 5/P039, so the filter finds all 40.
    EXPECT_EQ(rowsOf(rows(), "PRODUTO").filter(QStringLiteral("5/P")).size(), count);
}

TEST_F(CascadeAuditTest, FailureDeepInTheCascadeLeavesTheTrailAsItWas)
{
    installFileTriggers();
    CONTREC.setHooks<RefusingUpdate>();
    storeWorld();
    storeProducts(5);
    const auto trail = auditEntries();
    // An Audit file that cannot be opened gives an empty map, and two empty maps would compare
    // equal below; this rules that out.
    ASSERT_GT(trail.value("PRODUTO:IN"), 0);
    const QStringList before = rows();

    readForForm(FILIAIS, "1");
    SaveLinkKeys(FILIAIS);
    FILIAIS.rec().CODIGOFILIAL = 3; // the products come before the receipts that refuse
    EXPECT_EQ(QCoro::waitFor(CascadeUpdate(FILIAIS, 1)), 1);
    EXPECT_EQ(recorder.messages.size(), 1);
    // Entries written for products already renumbered must be undone together with the products
    // themselves.
    EXPECT_EQ(auditEntries(), trail);
    EXPECT_EQ(rows(), before);
}

} // namespace
