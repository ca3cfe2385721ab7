/*
 * Gathers the exit in VENDAS's buffer into an ExitOrder and formats its texts for print. read()
 * loads the related records through the shared file buffers, replacing what they held, and adds a
 * line and a value for each item kept. The formatting helpers share one table of pictures.
 */
#include "exits/ExitOrder.h"

#include "data/DocumentItems.h"
#include "data/files/CLIENTES.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/Picture.h"

namespace exits {

namespace {

// The pictures are parsed once, on first use. `which` must be 0 to 5, as it is not checked.
const rt::Picture &orderPicture(int which)
{
    static const rt::Picture pictures[] = {
        rt::Picture::parse(u"@n10..2"),   // quantity
        rt::Picture::parse(u"@n13.`2B"),  // price
        rt::Picture::parse(u"@n-14.`2B"), // value in the line
        rt::Picture::parse(u"@n-15.`2B"), // value column
        rt::Picture::parse(u"@n-17.`2"),  // total
        rt::Picture::parse(u"@P#####-###P"),
    };
    return pictures[which];
}

// Cuts as well as fills, so the columns after it stay aligned.
QString padded(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

} // namespace

QString ExitOrder::itemLine(const QString &name, const rt::Decimal &quantity,
                            const QString &package, const rt::Decimal &price,
                            const rt::Decimal &value)
{
    const QString line =
        padded(name, 50) + QStringLiteral(" | ") + orderPicture(0).format(quantity) +
        QStringLiteral(" | ") + padded(package, 5) + QStringLiteral(" | ") +
        orderPicture(1).format(price) + QStringLiteral("|") + orderPicture(2).format(value);
    // The parts before the value take 50+3+10+3+5+3+13+1 = 88 characters, which leaves two for the
    // value.
    return line.left(90);
}

QString ExitOrder::cepText(const QString &stored)
{
    QString digits;
    for (QChar c : stored)
        if (c.isDigit())
            digits += c;
    // Keeps the last eight digits and fills with zeros on the left: "1234-567" becomes "01234567"
    // and prints as 01234-567.
    digits = digits.right(8).rightJustified(8, u'0');
    return orderPicture(5).format(digits);
}

QString ExitOrder::valueText(const rt::Decimal &value)
{
    return orderPicture(3).format(value);
}

QString ExitOrder::totalText(const rt::Decimal &total)
{
    return orderPicture(4).format(total);
}

ExitOrder ExitOrder::read()
{
    using namespace data;
    const auto &ven = VENDAS.rec();
    ExitOrder order;
    order.number = QString::number(ven.NUMEROPEDIDO.value());

    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = ven.CODIGOCLIENTE.value();
    // A missing record leaves blanks, not the data of the one read before.
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
    order.department = cli.NOMECLIENTE.clipped().left(35);
    order.address = cli.ENDERECOR.text().left(35).trimmed();
    order.district = cli.BAIRROR.clipped().left(20);
    order.city = cli.CIDADER.clipped().left(20);
    order.state = cli.ESTADOR.clipped();
    order.cep = cepText(cli.CEP_R.clipped());
    order.phones = cli.TELEFONES.clipped().left(40);
    order.email = cli.EMAIL.clipped().left(30);
    order.mobile = cli.CELULAR.clipped().left(30);
    order.contact = cli.CONTATO.clipped();

    auto &his = HISTORIC.rec();
    his.clear();
    // The key keeps only the low 16 bits of each code, so 65537 would look up 1.
    his.GRUPOHISTORICO = static_cast<quint16>(ven.CODIGOCLIENTE.value() & 0xFFFF);
    his.CODIGOHISTORICO = static_cast<quint16>(ven.CODIGOVENDED.value() & 0xFFFF);
    if (!HISTORIC.get(his.CHAVE_01))
        his.clear();
    order.consumer = his.NOMEHISTORICO.clipped();

    auto &movv = MOVVENDA.rec();
    auto &pro = PRODUTO.rec();
    data::seekItemsOf(ven);
    // Items past the twentieth are skipped and do not enter the sum either.
    while (data::nextItemOf(ven)) {
        // A cancelled item went back to stock: the signed order does not list it.
        if (movv.CANCELADA.clipped() == u"C" || int(order.lines.size()) == slotCount)
            continue;
        pro.clear();
        pro.CODIGOFILIAL = movv.CODIGOFILIAL.value();
        pro.CODIGOPRODUTO = movv.CODIGOPRODUTO.text();
        if (!PRODUTO.get(pro.CHAVE_01))
            pro.clear();
        const rt::Decimal value = movv.VALORTOTAL;
        order.lines << itemLine(pro.NOMEPRODUTO.clipped(), movv.QUANTIDADE, pro.EMBALAGEM.text(),
                                movv.PRECO, value);
        // Added together with its line, so the same index serves both lists.
        order.values.push_back(value);
        order.sum += value;
    }
    // The discount comes off the kept items only: a sum of 120 less 20 gives 100.
    order.total = order.sum - ven.DESCONTO_1.value();
    return order;
}

} // namespace exits
