#include "StockThroughWindows.h"

#include "inventory/PeriodDeletion.h"

namespace {

// A one-item invoice of gloves ("LUVA") issued on `day` (yyyy-mm-dd).
QByteArray gloves(int number, const char *day, const char *quantity, const char *price,
                  const char *total)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
               "<NFe><infNFe Id=\"NFe3520085959431500015755001000000%1\" versao=\"4.00\">\n"
               "<ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>%1</nNF>"
               "<dhEmi>%2T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>\n"
               "<emit><CNPJ>59594315000157</CNPJ><xNome>TESTE - Simples Nacional</xNome>"
               "<enderEmit><xLgr>Rua Paulo Dias</xLgr><nro>586</nro><xBairro>Centro</xBairro>"
               "<xMun>Campinas</xMun><UF>SP</UF><CEP>13010000</CEP></enderEmit></emit>\n"
               "<det nItem=\"1\"><prod><cProd>LUVA</cProd><xProd>LUVA</xProd>"
               "<qCom>%3</qCom><vUnCom>%4</vUnCom><vProd>%5</vProd></prod></det>\n"
               "</infNFe></NFe></nfeProc>\n")
        .arg(number)
        .arg(QString::fromLatin1(day), QString::fromLatin1(quantity), QString::fromLatin1(price),
             QString::fromLatin1(total))
        .toUtf8();
}

// Room 1: gloves bought 12 at 5,00 on 03/08/2020 and 8 at 10,00 on 07/08/2020: 20 at 7,00.
// "Exclusão de Movimentos" of 01/08 to 05/08, then "Reconstituição dos Saldos" over the
// whole history: 07/08 and the product stay 20 at 7,00.
TEST_F(StockThroughWindowsTest, ADeletedPeriodRebuiltOverItsHistoryKeepsTheLaterDays)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("ExclusaoEstoque"), 0x3f));
    security().logout(admin);
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("a.xml"), gloves(1, "2020-08-03", "12", "5.00", "60.00"))));
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("b.xml"), gloves(2, "2020-08-07", "8", "10.00", "80.00"))));
    const int32_t august7 = rt::makeDate(8, 7, 2020);
    ASSERT_EQ(stored(QStringLiteral("LUVA")), QStringLiteral("20.00 7.00"));
    const QString later = shown(august7) + QStringLiteral(" 20.00 7.00");
    ASSERT_TRUE(positions(1, QStringLiteral("LUVA")).contains(later));

    rt::Context &deleting = harness.start(inventory::ExclusaoEstoque);
    ASSERT_TRUE(harness.find(QStringLiteral("ExclusaoEstoque")));
    ASSERT_NO_FATAL_FAILURE(
        typeEntries({{QStringLiteral("?Numero1"), QStringLiteral("1")},
                     {QStringLiteral("?Numero2"), QStringLiteral("1")},
                     {QStringLiteral("?Data1"), shown(rt::makeDate(8, 1, 2020))},
                     {QStringLiteral("?Data2"), shown(rt::makeDate(8, 5, 2020))}}));
    ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
    ASSERT_TRUE(harness.ended(deleting));
    EXPECT_EQ(messageTexts(), QStringList{});
    // The inventory balance of the days after the period, as its preview shows it, before
    // the rebuild and after it (their pictures for the eye: the header prints the time).
    const int32_t august6 = rt::makeDate(8, 6, 2020), august31 = rt::makeDate(8, 31, 2020);
    const QImage deleted = balancePreview(august6, august31);
    ASSERT_FALSE(deleted.isNull());
    recorder.messages.clear(); // the preview's question

    ASSERT_NO_FATAL_FAILURE(
        rebuildThroughWindow(rt::makeDate(1, 1, 2000), rt::makeDate(12, 31, 2030)));
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_TRUE(positions(1, QStringLiteral("LUVA")).contains(later))
        << qPrintable(positions(1, QStringLiteral("LUVA")).join(u'\n'));
    EXPECT_EQ(stored(QStringLiteral("LUVA")), QStringLiteral("20.00 7.00"));
    const QImage rebuilt = balancePreview(august6, august31);
    ASSERT_FALSE(rebuilt.isNull());
    // Every line below the header (which prints the time) as it was.
    const auto lines = [](const QImage &page) {
        return page.copy(0, 150, page.width(), page.height() - 150);
    };
    EXPECT_TRUE(lines(rebuilt) == lines(deleted));
    if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty()) {
        deleted.save(QDir(shots).filePath(QStringLiteral("deleted-period-balance-deleted.png")));
        rebuilt.save(QDir(shots).filePath(QStringLiteral("deleted-period-balance-rebuilt.png")));
    }
}

} // namespace
