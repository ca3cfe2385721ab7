#include "DeliveryFromBrowse.h"
#include "ExitsFixture.h"

#include "catalogue/PesquisaProdutos.h"
#include "purchases/ImportaNFe.h"
#include "stock/ReconstituiSaldos.h"

#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/BrowsePanel.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using data::POSESTOK;
using data::PRODUTO;

namespace {

const QString itemProcedure = QStringLiteral("CadastraVendasItens");
const QString deliveryProcedure = QStringLiteral("CadastraMovimentoEPI");

// A clerk's day through the windows: an NF-e imported, an exit of what came in, a
// delivery of protective equipment, the exit's item cancelled, the balances rebuilt. Stock
// and average are checked against the figures worked by hand, in the data folder.
class StockThroughWindowsTest : public ExitsFixture
{
protected:
    void SetUp() override
    {
        ExitsFixture::SetUp();
        shell::bindProgramGlobals(); // the product browse filters on GLO:FilialAtual
        const int32_t admin = loginFirstUser();
        ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("PesquisaProdutos"), 0x3f));
        ASSERT_TRUE(security().setRights(admin, user, QStringLiteral("ReconstituiSaldos"), 0x3));
        security().logout(admin);
        shell::ShellGlobals::loginHandle =
            security().login(QStringLiteral("ANA"), QStringLiteral("segredo"));
        ASSERT_NE(shell::ShellGlobals::loginHandle, 0);
    }

    // A one-item invoice of 1 January 2020 with 2.95 at 14.00 (a weighed quantity) in the
    // test's folder.
    QString weighedInvoice()
    {
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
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
        const QString path = pathOf(QStringLiteral("pesada.xml"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml);
        return path;
    }

    // The product browse of the working room, grabbed when the run asks for pictures.
    void productListShot(const QString &name)
    {
        harness.start([]() -> QCoro::Task<> { co_await catalogue::PesquisaProdutos(); });
        QWidget *window = harness.find(QStringLiteral("PesquisaProdutos"));
        ASSERT_TRUE(window);
        auto *panel = window->findChild<win::BrowsePanel *>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() >= 0; }));
        harness.settle(100);
        if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
            window->grab().save(QDir(shots).filePath(name));
        window->close();
        ASSERT_TRUE(
            harness.waitFor([&] { return !harness.find(QStringLiteral("PesquisaProdutos"), 0); }));
    }

    // A new delivery to the consumer highlighted in the deliveries browse.
    rt::Context &startDelivery(quint32 department, quint32 consumer)
    {
        deliveryAnswer = -1;
        return harness.start([this, department, consumer]() -> QCoro::Task<> {
            deliveryAnswer = co_await deliveryFromBrowse(1, 0, department, consumer);
        });
    }

    // "Reconstituição dos Saldos" of room 1 over the period, typed in and confirmed.
    void rebuildThroughWindow(int32_t from, int32_t to)
    {
        harness.start(stock::ReconstituiSaldos);
        ASSERT_TRUE(harness.find(QStringLiteral("ReconstituiSaldos")));
        const QString picture = QStringLiteral("@d06");
        for (const auto &[name, text] :
             {std::pair{QStringLiteral("?Numero1"), QStringLiteral("1")},
              std::pair{QStringLiteral("?Data1"), rt::Picture::parse(picture).format(from)},
              std::pair{QStringLiteral("?Data2"), rt::Picture::parse(picture).format(to)}}) {
            auto *entry = harness.find<QLineEdit>(name);
            ASSERT_TRUE(entry) << qPrintable(name);
            entry->clear();
            ASSERT_TRUE(harness.type(entry, text)) << qPrintable(name);
        }
        ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
        ASSERT_TRUE(
            harness.waitFor([&] { return !harness.find(QStringLiteral("ReconstituiSaldos"), 0); }));
    }

    int deliveryAnswer = -1;

    // "stock average" of a product as stored.
    static QString stored(const QString &code)
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        PRODUTO.open();
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = code;
        const QString row = PRODUTO.get(pro.CHAVE_01)
                                ? pro.ESTOQUEATUAL.value().toString(2) + u' ' +
                                      pro.PRECOCUSTOMEDIO.value().toString(2)
                                : QStringLiteral("<none>");
        PRODUTO.close();
        return row;
    }

    // "product saldo average" of every day's position, in key order.
    static QStringList positions()
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        QStringList rows;
        POSESTOK.open();
        auto &pose = POSESTOK.rec();
        pose.clear();
        POSESTOK.set(pose.CHAVEPRODUTO);
        while (POSESTOK.next())
            rows << pose.CODIGOPRODUTO.clipped() + u' ' + pose.SALDO.value().toString(2) + u' ' +
                        pose.PRECOCUSTOMEDIO.value().toString(2);
        POSESTOK.close();
        return rows;
    }
};

TEST_F(StockThroughWindowsTest, ImportExitDeliveryCancellationAndRebuildKeepStockAndAverage)
{

    // The NF-e: 2.95 of E-COM11 at 14.00, a new product of one unit a package.
    harness.start(purchases::runImportaNFe);
    auto *room = harness.find<QLineEdit>(QStringLiteral("?Numero1"));
    ASSERT_TRUE(room);
    room->clear();
    ASSERT_TRUE(harness.type(room, QStringLiteral("1")));
    ASSERT_TRUE(harness.type(QStringLiteral("?LOC:Arquivo_XML_Lote"), weighedInvoice()));
    ASSERT_TRUE(harness.click(QStringLiteral("?OK")));
    ASSERT_TRUE(harness.waitFor([&] { return !harness.find(QStringLiteral("?Numero1"), 0); }));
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
    ASSERT_TRUE(closed(delivering, deliveryProcedure)) << qPrintable(messageTexts().join(u'\n'));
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
    ASSERT_TRUE(closed(cancelling, itemProcedure));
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
