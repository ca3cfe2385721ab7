/*
 * Stores purchases and exits for the tests by filling the record buffers and then waiting for the
 * stock posting to finish. A document has to be stored before its items, because an item copies
 * its linking fields from the document still in the buffer and adds its value to that buffer's
 * totals. The read methods bring a stored document, and if asked one of its items, back into the
 * buffers under watch, ready for a cancellation. The list methods turn the records of a file into
 * short strings, so that a test can compare a whole file at once.
 */
#include "MovementFixture.h"

#include "stock/CalculaEstoque.h"
#include "stock/ExitPostings.h"
#include "stock/PurchasePostings.h"

#include "data/files/CANCELA1.h"
#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

#include "platform/rt/DayDigits.h"

using namespace data;

namespace {

QString money(const files::DecimalField &field)
{
    return field.value().toString();
}

// A blank mark gives "-" and leaves the date out; a mark "C" with date 80009 gives "C 80009".
QString marks(const files::StringField &cancelled, int32_t date)
{
    return cancelled.clipped().isEmpty() ? QStringLiteral("-")
                                         : cancelled.clipped() + u' ' + QString::number(date);
}

} // namespace

int MovementFixture::newPurchase(quint32 number, int32_t day)
{
    // Held only when nothing uses the file yet, so a second document in the same test adds no
    // further use.
    if (COMPRAS.useCount() == 0)
        hold(COMPRAS);
    auto &com = COMPRAS.rec();
    com.clear();
    com.CODIGOFILIAL = 1;
    com.FORNECE = 100;
    com.NUMERONOTAF = number;
    com.SERIE = "A";
    com.DATAEMISSAO = day;
    com.DATAMOVIMENTO = day;
    // The posting's own code is handed back: the tests take 0 as stored and 1 as failed. The
    // buffer must stay untouched until the items are added.
    return QCoro::waitFor(stock::GravaCompra());
}

int MovementFixture::newPurchaseItem(const QString &code, const char *quantity, const char *price,
                                     const char *total, const char *ipi)
{
    if (MOVENTRA.useCount() == 0)
        hold(MOVENTRA);
    auto &com = COMPRAS.rec();
    auto &move = MOVENTRA.rec();
    move.clear();
    move.CODIGOFILIAL = static_cast<quint16>(com.CODIGOFILIAL);
    move.FORNECEDOR = static_cast<quint32>(com.FORNECE);
    move.NUMERONOTAF = static_cast<quint32>(com.NUMERONOTAF);
    move.SERIE = com.SERIE.text();
    move.CODIGOPRODUTO = code;
    move.QUANTIDADE = d(quantity);
    move.PRECOCUSTO = d(price);
    move.VALORTOTAL = d(total);
    move.IPI = d(ipi);
    // Only the item's value goes into the totals, not its IPI: 40.00 with an IPI of 2.00, then
    // 6.00, makes 46.00.
    com.VALORNOTAFISCAL += d(total);
    com.VALORTOTALNF += d(total);
    // The product is read again for each item, so that its stock and cost start from what the
    // previous posting stored.
    readProduct(1, code);
    auto &pro = PRODUTO.rec();
    // The two decimals count loose units of a pack, so this is no plain sum: with packs of 12,
    // 29.06 + 0.06 gives 30.00.
    pro.ESTOQUEATUAL =
        *stock::CalculaEstoque(u"+", rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)),
                               move.QUANTIDADE, pro.ESTOQUEATUAL);
    // The cost price only rises. Starting at 4.00, items at 8.00, 12.00 and 6.00 leave it at
    // 12.00.
    if (move.PRECOCUSTO.value() > pro.PRECOCUSTO.value())
        pro.PRECOCUSTO = move.PRECOCUSTO.value();
    pro.ULTIMAATUALIZA = rt::dayToDigits(com.DATAMOVIMENTO);
    return QCoro::waitFor(stock::GravaCompraItem(1));
}

int MovementFixture::newExit(int32_t day)
{
    if (VENDAS.useCount() == 0)
        hold(VENDAS);
    auto &ven = VENDAS.rec();
    // No document number is set here: GravaSaida gives it and leaves it in the buffer, where
    // newExitItem picks it up. An item added before the exit is stored would carry no valid
    // number.
    ven.clear();
    ven.CODIGOFILIAL = 1;
    ven.CODIGOCLIENTE = 10;
    ven.SERIE = "U";
    ven.CODIGOVENDED = 3;
    ven.DATAEMISSAO = day;
    ven.DATAMOVIMENTO = day;
    return QCoro::waitFor(stock::GravaSaida(1));
}

int MovementFixture::newExitItem(const QString &code, const char *quantity, const char *price,
                                 const char *total)
{
    if (MOVVENDA.useCount() == 0)
        hold(MOVVENDA);
    auto &ven = VENDAS.rec();
    auto &movv = MOVVENDA.rec();
    movv.clear();
    movv.CODIGOFILIAL = static_cast<quint16>(ven.CODIGOFILIAL);
    movv.CODIGOCLIENTE = static_cast<quint32>(ven.CODIGOCLIENTE);
    movv.NUMERONOTAF = static_cast<quint32>(ven.NUMERONOTAF);
    movv.SERIE = ven.SERIE.text();
    movv.CODIGOPRODUTO = code;
    movv.QUANTIDADE = d(quantity);
    movv.PRECO = d(price);
    movv.VALORTOTAL = d(total);
    ven.VALORNOTAFISCAL += d(total);
    ven.VALORTOTALNF += d(total);
    readProduct(1, code);
    auto &pro = PRODUTO.rec();
    // Taking loose units can open a pack: with packs of 12, 30.00 - 0.06 leaves 29.06, which is 29
    // packs and six units.
    pro.ESTOQUEATUAL =
        *stock::CalculaEstoque(u"-", rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)),
                               movv.QUANTIDADE, pro.ESTOQUEATUAL);
    pro.ULTIMAATUALIZA = rt::dayToDigits(ven.DATAMOVIMENTO);
    return QCoro::waitFor(stock::GravaSaidaItem(1));
}

namespace {

// Reads the document by its key and its n-th item, both watched.
template <class Doc, class Item>
void readDocument(files::File<Doc> &docs, files::File<Item> &items, quint32 number, int n,
                  const std::function<void(Doc &, Item &)> &link)
{
    auto &doc = docs.rec();
    // The scan compares the number alone, not the supplier, department or series, so a test should
    // give each document of a file its own number.
    docs.setRecordOrder();
    while (docs.next())
        if (doc.NUMERONOTAF == number)
            break;
    ASSERT_EQ(static_cast<quint32>(doc.NUMERONOTAF), number);
    // The scan reads without a watch. The position is kept so that the same record can be read
    // once more after watch(), which makes that second read the watched one.
    const qint64 at = docs.pointer();
    docs.watch();
    ASSERT_TRUE(docs.getPosition(at));
    if (n < 0)
        return;
    auto &item = items.rec();
    // The link fields must be in the item's buffer before set(), which takes the starting point in
    // the key from there.
    link(doc, item);
    items.set(item.CHAVE_01);
    // An n of 0 takes one step and an n of 2 takes three. The steps are only counted, so n must
    // stay below the number of items of the document.
    for (int i = 0; i <= n; ++i)
        ASSERT_TRUE(items.next());
    const qint64 itemAt = items.pointer();
    items.watch();
    ASSERT_TRUE(items.getPosition(itemAt));
}

} // namespace

void MovementFixture::readPurchase(quint32 number, int item)
{
    if (MOVENTRA.useCount() == 0)
        hold(MOVENTRA);
    // COMPRAS is not held here, so it must already be in use, as it is after newPurchase.
    readDocument<ComprasRecord, MoventraRecord>(
        COMPRAS, MOVENTRA, number, item, [](ComprasRecord &com, MoventraRecord &move) {
            move.CODIGOFILIAL = static_cast<quint16>(com.CODIGOFILIAL);
            move.FORNECEDOR = static_cast<quint32>(com.FORNECE);
            move.NUMERONOTAF = static_cast<quint32>(com.NUMERONOTAF);
            move.SERIE = com.SERIE.text();
        });
}

void MovementFixture::readExit(quint32 number, int item)
{
    if (MOVVENDA.useCount() == 0)
        hold(MOVVENDA);
    readDocument<VendasRecord, MovvendaRecord>(
        VENDAS, MOVVENDA, number, item, [](VendasRecord &ven, MovvendaRecord &movv) {
            movv.CODIGOFILIAL = static_cast<quint16>(ven.CODIGOFILIAL);
            movv.CODIGOCLIENTE = static_cast<quint32>(ven.CODIGOCLIENTE);
            movv.NUMERONOTAF = static_cast<quint32>(ven.NUMERONOTAF);
            movv.SERIE = ven.SERIE.text();
        });
}

QStringList MovementFixture::purchases()
{
    return dump(COMPRAS, [] {
        auto &com = COMPRAS.rec();
        return QStringLiteral("%1/%2/%3/%4 %5 %6 %7")
            .arg(com.CODIGOFILIAL)
            .arg(com.FORNECE)
            .arg(com.NUMERONOTAF)
            .arg(com.SERIE.clipped(), money(com.VALORNOTAFISCAL), money(com.VALORTOTALNF),
                 marks(com.CANCELADA, com.DATACANCELA));
    });
}

QStringList MovementFixture::purchaseItems()
{
    return dump(MOVENTRA, [] {
        auto &move = MOVENTRA.rec();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(move.NUMERONOTAF)
            .arg(move.CODIGOPRODUTO.clipped(), move.QUANTIDADE.value().toString(),
                 marks(move.CANCELADA, move.DATACANCELA));
    });
}

QStringList MovementFixture::exits()
{
    return dump(VENDAS, [] {
        auto &ven = VENDAS.rec();
        return QStringLiteral("%1/%2/%3/%4 pedido %5 %6 %7 %8")
            .arg(ven.CODIGOFILIAL)
            .arg(ven.CODIGOCLIENTE)
            .arg(ven.NUMERONOTAF)
            .arg(ven.SERIE.clipped())
            .arg(ven.NUMEROPEDIDO)
            .arg(money(ven.VALORNOTAFISCAL), money(ven.VALORTOTALNF),
                 marks(ven.CANCELADA, ven.DATACANCELA));
    });
}

QStringList MovementFixture::exitItems()
{
    return dump(MOVVENDA, [] {
        auto &movv = MOVVENDA.rec();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(movv.NUMERONOTAF)
            .arg(movv.CODIGOPRODUTO.clipped(), movv.QUANTIDADE.value().toString(),
                 marks(movv.CANCELADA, movv.DATACANCELA));
    });
}

QStringList MovementFixture::cancellations()
{
    return dump(CANCELA1, [] {
        auto &can = CANCELA1.rec();
        // The cancellation date is text and is shown unclipped between brackets, so that its
        // padding is compared too.
        return QStringLiteral("%1/%2/%3/%4 %5 [%6]")
            .arg(can.CODIGOFILIAL)
            .arg(can.FORNECEDOR)
            .arg(can.NUMERONOTAF)
            .arg(can.SERIE.clipped(), can.CODIGOPRODUTO.clipped(), can.DATACANCELA.text());
    });
}

QString MovementFixture::stockOf(const QString &code)
{
    const auto row = product(1, code);
    return row.stock.toString() + u' ' + row.average.toString();
}
