/*
 * Checks which product records the keys of PRODUTO refuse and which ones CHAVE_08 leaves out.
 */
#include "StockFixture.h"

#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

using namespace data;

namespace {

class ProductKeysTest : public StockFixture
{
protected:
    bool add(quint32 fil, const char *code, int ca = 0)
    {
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = fil;
        pro.CODIGOPRODUTO = code;
        pro.CA = ca;
        return PRODUTO.add();
    }
};

TEST_F(ProductKeysTest, CodeDifferingOnlyInCaseIsRefusedByThePrimaryKey)
{
    hold(PRODUTO);
    ASSERT_TRUE(add(1, "abc"));
    EXPECT_FALSE(add(1, "ABC"));
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);
    // CHAVE_01 tells "abc" from "ABC" and lets the second pass, so the refusal comes from
    // CHAVE_05. An exact repeat is caught by CHAVE_01 first.
    EXPECT_EQ(files::errorKey(), QStringLiteral("PRO:CHAVE_05"));
    EXPECT_FALSE(add(1, "abc"));
    EXPECT_EQ(files::errorKey(), QStringLiteral("PRO:CHAVE_01"));
    EXPECT_TRUE(add(2, "ABC")); // another stock room
}

TEST_F(ProductKeysTest, OnlyAnAllZeroCaKeyIsLeftOut)
{
    hold(PRODUTO);
    ASSERT_TRUE(add(1, "SEM-CA", 0));
    ASSERT_TRUE(add(1, "COM-CA", 77));
    // Stock room 0 with CA 0 is the record left out; SEM-CA also has CA 0 but stays in the key
    // through its stock room 1.
    ASSERT_TRUE(add(0, "NADA", 0));
    auto &pro = PRODUTO.rec();
    QStringList inKey;
    PRODUTO.setKeyOrder(pro.CHAVE_08);
    while (PRODUTO.next())
        inKey << pro.CODIGOPRODUTO.clipped();
    EXPECT_EQ(inKey, (QStringList{"SEM-CA", "COM-CA"}));
}

} // namespace
