#include "StockThroughWindows.h"

namespace {

// A one-item invoice of 1 January 2020 with 2.95 at 14.00 (a weighed quantity).
QByteArray weighedInvoice()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
           "<NFe><infNFe Id=\"NFe35200159594315000157550010000000012062777161\" versao=\"4.00\">\n"
           "<ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>1</nNF>"
           "<dhEmi>2020-01-01T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>\n"
           "<emit><CNPJ>59594315000157</CNPJ><xNome>TESTE - Simples Nacional</xNome>"
           "<enderEmit><xLgr>Rua Paulo Dias</xLgr><nro>586</nro><xBairro>Centro</xBairro>"
           "<xMun>Campinas</xMun><UF>SP</UF><CEP>13010000</CEP></enderEmit></emit>\n"
           "<det nItem=\"1\"><prod><cProd>E-COM11</cProd><xProd>BALANCA</xProd>"
           "<qCom>2.9500</qCom><vUnCom>14.0000000000</vUnCom><vProd>41.30</vProd></prod></det>\n"
           "</infNFe></NFe></nfeProc>\n";
}

TEST_F(StockThroughWindowsTest, ImportExitDeliveryCancellationAndRebuildKeepStockAndAverage)
{

    // The NF-e: 2.95 of E-COM11 at 14.00, a new product of one unit a package.
    ASSERT_NO_FATAL_FAILURE(
        importThroughWindow(written(QStringLiteral("pesada.xml"), weighedInvoice())));
    EXPECT_EQ(stored(QStringLiteral("E-COM11")), QStringLiteral("2.95 14.00"));

    // An exit of one at the product's cost: (41.30 - 14.00) / 1.95 = 14.00.
    const quint32 exit = addExit(rt::today());
    rt::Context &typing = openItem(1, exit);
    win::FormPanel *item = form(itemProcedure, &typing);
    ASSERT_TRUE(item);
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), QStringLiteral("E-COM11"));
    retype(item, QStringLiteral("?MOVV:QUANTIDADE"), QStringLiteral("1"));
    EXPECT_EQ(messageTexts(), QStringList{});
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }));
    EXPECT_EQ(stored(QStringLiteral("E-COM11")), QStringLiteral("1.95 14.00"));

    // A delivery of one to consumer 10/1, the product's CA typed: 1.95 - 1 = 0.95 in plain
    // decimals (a package of one), valued at the average, which stays.
    ASSERT_NO_FATAL_FAILURE(
        changeProduct(QStringLiteral("E-COM11"), [](data::ProdutoRecord &pro) { pro.CA = 4321; }));
    rt::Context &delivering = startDelivery(10, 1);
    win::FormPanel *delivery = form(deliveryProcedure, &delivering);
    ASSERT_TRUE(delivery);
    retype(delivery, QStringLiteral("?EPI:DATAENTREGA"),
           rt::Picture::parse(u"@d06").format(rt::today()));
    retype(delivery, QStringLiteral("?EPI:CA"), QStringLiteral("4321"));
    retype(delivery, QStringLiteral("?EPI:QUANTIDADE"), QStringLiteral("1"));
    EXPECT_EQ(shownText(delivery, QStringLiteral("?PRO:ESTOQUEATUAL")), QStringLiteral("0.95"));
    // The product has no CA validity date to count the months from: OK stops on the
    // required validity and says so beside the buttons; nothing is stored.
    ASSERT_TRUE(press(delivery, QStringLiteral("?OK")));
    auto *note = delivery->findChild<QLabel *>(QStringLiteral("?FormMessage"));
    ASSERT_TRUE(note);
    ASSERT_TRUE(harness.waitFor([&] {
        return note->text() == QStringLiteral("Preencha o campo obrigatório \"Validade\".");
    })) << qPrintable(note->text());
    QWidget *validity = delivery->control(QStringLiteral("?EPI:VALIDADE"));
    EXPECT_TRUE(harness.waitFor([&] { return QApplication::focusWidget() == validity; }));
    EXPECT_EQ(stored(QStringLiteral("E-COM11")), QStringLiteral("1.95 14.00"));
    retype(delivery, QStringLiteral("?EPI:VALIDADE"), QStringLiteral("12"));
    ASSERT_TRUE(press(delivery, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(delivering)) << qPrintable(messageTexts().join(u'\n'));
    EXPECT_EQ(deliveryAnswer, 1);
    EXPECT_EQ(stored(QStringLiteral("E-COM11")), QStringLiteral("0.95 14.00"));

    // The exit's item cancelled: the one comes back at 14.00.
    rt::Context &cancelling = openItem(2, exit, QStringLiteral("E-COM11"));
    item = form(itemProcedure, &cancelling);
    ASSERT_TRUE(item);
    ASSERT_TRUE(key(item, Qt::Key_F12));
    ASSERT_NO_FATAL_FAILURE(confirmCancellation(item));
    item = form(itemProcedure, &cancelling);
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(cancelling));
    EXPECT_EQ(stored(QStringLiteral("E-COM11")), QStringLiteral("1.95 14.00"));

    // One position a product and day, none negative.
    const QStringList handWorked{
        QStringLiteral("E-COM11 2.95 14.00"),  // the invoice's day
        QStringLiteral("E-COM11 1.95 14.00")}; // exit, delivery, cancellation
    EXPECT_EQ(positions(), handWorked);
    ASSERT_NO_FATAL_FAILURE(productListShot(QStringLiteral("77-PesquisaProdutos-antes.png")));

    // The rebuild from the invoice's day to today changes none of it.
    ASSERT_NO_FATAL_FAILURE(rebuildThroughWindow(rt::makeDate(1, 1, 2020), rt::today()));
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(stored(QStringLiteral("E-COM11")), QStringLiteral("1.95 14.00"));
    EXPECT_EQ(positions(), handWorked);
    ASSERT_NO_FATAL_FAILURE(productListShot(QStringLiteral("77-PesquisaProdutos-depois.png")));
}

} // namespace
