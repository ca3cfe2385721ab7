/*
 * Checks the arithmetic of a purchase item along its path: a typed percent or cost gives the
 * discounted cost and the line value, applyTotals carries that value into the purchase, and
 * applyProduct carries quantity, cost and date into the product. The rules work on plain record
 * objects and no file is opened here. Amounts are compared exactly, so a change of rounding in a
 * rule fails a case.
 */
#include "purchases/PurchaseItemRules.h"

#include "platform/rt/DayDigits.h"

#include <gtest/gtest.h>

using namespace purchases;

namespace {

rt::Decimal itemRuleDecimal(const char *text)
{
    // The result is dereferenced without a check, so the text must be a valid number.
    return *rt::Decimal::parse(QString::fromLatin1(text));
}

} // namespace

struct ItemPriceCase
{
    const char *cost, *percent, *quantity;
    const char *discounted, *value;
};

class ItemPriceRules : public ::testing::TestWithParam<ItemPriceCase>
{
};

TEST_P(ItemPriceRules, CostGivesTheDiscountedCostAndTheValue)
{
    const ItemPriceCase &c = GetParam();
    data::MoventraRecord item;
    item.QUANTIDADE = itemRuleDecimal(c.quantity);
    item.DESCPERCITEM = itemRuleDecimal(c.percent);
    item.PRECOCUSTO = itemRuleDecimal(c.cost);
    itemRules::costAccepted(item);
    EXPECT_EQ(item.DESCONTOITEM.value(), itemRuleDecimal(c.discounted));
    EXPECT_EQ(item.VALORTOTAL.value(), itemRuleDecimal(c.value));
}

// In the fourth case 1.99 less 12.5% is 1.74125, kept as 1.7413, and 7 times that is 12.1891, kept
// as 12.19. In the third, 3 times 6.667 is 20.001, kept as 20.
INSTANTIATE_TEST_SUITE_P(
    Prices, ItemPriceRules,
    ::testing::Values(ItemPriceCase{"20", "10", "3", "18", "54"},
                      ItemPriceCase{"20", "0", "3", "20", "60"},
                      // the discounted cost keeps 4 places, the value 2 (half up)
                      ItemPriceCase{"10", "33.33", "3", "6.667", "20"},
                      ItemPriceCase{"1.99", "12.5", "7", "1.7413", "12.19"},
                      ItemPriceCase{"0.0333", "0", "0.5", "0.0333", "0.02"}));

// A percent of 0 does not recompute the discounted cost: it stays 18, so the value stays 3 times
// 18. Only costAccepted starts again from the cost and gives 20 and 60.
TEST(ItemDiscountRules, APercentBackToZeroKeepsTheDiscountedCostUntilTheCostIsTyped)
{
    data::MoventraRecord item;
    item.QUANTIDADE = 3;
    item.PRECOCUSTO = 20;
    item.DESCPERCITEM = 10;
    itemRules::percentAccepted(item);
    EXPECT_EQ(item.DESCONTOITEM.value(), rt::Decimal(18));
    item.DESCPERCITEM = 0;
    itemRules::percentAccepted(item);
    EXPECT_EQ(item.DESCONTOITEM.value(), rt::Decimal(18));
    EXPECT_EQ(item.VALORTOTAL.value(), rt::Decimal(54));
    itemRules::costAccepted(item);
    EXPECT_EQ(item.DESCONTOITEM.value(), rt::Decimal(20));
    EXPECT_EQ(item.VALORTOTAL.value(), rt::Decimal(60));
}

// The last argument is the value the item had at opening, which is taken off before the new one is
// added: 100.50 - 0 + 54 = 154.50, then 154.50 - 54 + 54 leaves the total alone. VALORTOTALNF is
// overwritten with the sum, so its earlier 1 is lost.
TEST(ItemPostingRules, TotalsReplaceTheValueAtOpening)
{
    data::ComprasRecord purchase;
    purchase.VALORNOTAFISCAL = itemRuleDecimal("100.50");
    purchase.VALORTOTALNF = itemRuleDecimal("1");
    data::MoventraRecord item;
    item.VALORTOTAL = 54;
    itemRules::applyTotals(purchase, item, rt::Decimal());
    EXPECT_EQ(purchase.VALORNOTAFISCAL.value(), itemRuleDecimal("154.50"));
    EXPECT_EQ(purchase.VALORTOTALNF.value(), itemRuleDecimal("154.50"));
    itemRules::applyTotals(purchase, item, rt::Decimal(54));
    EXPECT_EQ(purchase.VALORNOTAFISCAL.value(), itemRuleDecimal("154.50"));
}

struct ProductCostCase
{
    const char *productCost, *itemCost, *expected;
};

class ProductCostRule : public ::testing::TestWithParam<ProductCostCase>
{
};

TEST_P(ProductCostRule, TheCostPriceOnlyRises)
{
    const ProductCostCase &c = GetParam();
    data::ProdutoRecord product;
    product.PRECOCUSTO = itemRuleDecimal(c.productCost);
    // With one unit to the package, the stock before (2) and the quantity (3) add up plainly to 5.
    product.QUANTEMBALAGEM = 1;
    data::ComprasRecord purchase;
    purchase.DATAMOVIMENTO = 80000;
    data::MoventraRecord item;
    item.QUANTIDADE = 3;
    item.PRECOCUSTO = itemRuleDecimal(c.itemCost);
    ASSERT_TRUE(itemRules::applyProduct(product, purchase, item, rt::Decimal(2)));
    EXPECT_EQ(product.PRECOCUSTO.value(), itemRuleDecimal(c.expected));
    EXPECT_EQ(product.ESTOQUEATUAL.value(), rt::Decimal(5)); // from the stock before, not its own
    EXPECT_EQ(product.ULTIMAATUALIZA.clipped(), rt::dayToDigits(80000));
}

// A lower cost (15) leaves 20.00, a higher one (22.50) replaces it, and 20.004 does not count as a
// rise.
INSTANTIATE_TEST_SUITE_P(Costs, ProductCostRule,
                         ::testing::Values(ProductCostCase{"20.00", "20", "20.00"},
                                           ProductCostCase{"20.00", "22.50", "22.50"},
                                           ProductCostCase{"20.00", "15", "20.00"},
                                           ProductCostCase{"20.00", "20.004", "20.00"}));

TEST(ItemPostingRules, PackageNotationAndOverflow)
{
    data::ProdutoRecord product;
    product.QUANTEMBALAGEM = 12;
    data::MoventraRecord item;
    item.QUANTIDADE = itemRuleDecimal("1.05"); // one box and 5 units
    // With 12 units to the box, 2.10 is 34 units and 1.05 is 17; their 51 units are 4 boxes and 3
    // units.
    const auto stock = itemRules::stockWith(product, item, itemRuleDecimal("2.10"));
    ASSERT_TRUE(stock);
    EXPECT_EQ(*stock, itemRuleDecimal("4.03")); // 2 boxes 10 units + 1 box 5 units
    product.QUANTEMBALAGEM = 20000;
    item.QUANTIDADE = itemRuleDecimal("0.9999");
    data::ComprasRecord purchase;
    // applyProduct answers false when the new stock cannot be given, so callers must check its
    // result.
    EXPECT_FALSE(itemRules::applyProduct(product, purchase, item, itemRuleDecimal("0.9999")));
}

TEST(ItemPostingRules, TheSnapshotIsTakenOnce)
{
    data::ProdutoRecord product;
    product.ESTOQUEATUAL = 8;
    product.PRECOCUSTOMEDIO = itemRuleDecimal("19.5");
    product.PROMOCAO = 3;
    product.PRECOCOLOCACAO = 4;
    data::MoventraRecord item;
    itemRules::takeProductSnapshot(item, product);
    EXPECT_EQ(item.ESTOQUEATUAL.value(), rt::Decimal(8));
    EXPECT_EQ(item.PRECOCUSTOMEDIO.value(), itemRuleDecimal("19.5"));
    EXPECT_EQ(item.PRECOPROMOCAO.value(), rt::Decimal(3));
    EXPECT_EQ(item.PRECOCOLOCACAO.value(), rt::Decimal(4));
    // A later change of the product must not reach an item that already has its snapshot.
    product.ESTOQUEATUAL = 9;
    itemRules::takeProductSnapshot(item, product);
    EXPECT_EQ(item.ESTOQUEATUAL.value(), rt::Decimal(8));
}
