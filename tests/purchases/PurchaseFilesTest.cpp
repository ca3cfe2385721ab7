/*
 * Pins the record sizes and memo counts of two purchase tables, and the unique key that refuses a
 * second invoice of equal stock room, number and series.
 */
#include "NfeFixture.h"

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "platform/files/FileErrors.h"

using namespace data;

namespace {

TEST(PurchaseFilesTest, RecordsHaveTheirDeclaredSizes)
{
    EXPECT_EQ(ComprasRecord::recordLayout().recordSize, 263);
    EXPECT_EQ(ComprasRecord::recordLayout().memos.size(), 1u);
    EXPECT_EQ(MoventraRecord::recordLayout().recordSize, 233);
    EXPECT_TRUE(MoventraRecord::recordLayout().memos.empty());
}

using PurchaseKeysTest = NfeFixture;

// Stock room, number and series are unique whatever the supplier, and "a1" is "A1".
TEST_F(PurchaseKeysTest, AnotherSuppliersInvoiceOfEqualNumberAndSeriesIsRefused)
{
    auto &com = COMPRAS.rec();
    // rec() hands out one shared record buffer, so clear() keeps the fields of the previous call
    // out of the next record; the answer is whether the add was accepted.
    const auto add = [&](quint32 supplier, const char *series) {
        com.clear();
        com.CODIGOFILIAL = 1;
        com.FORNECE = supplier;
        com.NUMERONOTAF = 500;
        com.SERIE = QString::fromLatin1(series);
        return COMPRAS.add();
    };
    ASSERT_TRUE(add(10, "a1"));
    EXPECT_FALSE(add(11, "A1"));
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);
    EXPECT_EQ(files::errorKey(), u"COM:CHAVE_06");
    EXPECT_TRUE(add(11, "A2"));
    EXPECT_EQ(COMPRAS.records(), 2);
}

} // namespace
