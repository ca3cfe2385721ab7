/*
 * Builds the NF-e texts that the purchase tests work on. nfeText holds the base note; nfeWith
 * swaps a fragment of it, and nfeInvoice keeps its head and tail and writes new items between
 * them. The last two return UTF-8 bytes, while nfeText returns a QString for further editing.
 */
#pragma once

#include <QByteArray>
#include <QString>

// A small, valid NF-e (layout 4.00, two items) that the tests bend into the case they
// need by replacing a fragment of it.
inline QString nfeText()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
        "<NFe><infNFe Id=\"NFe35240311222333000181550010000001231000001234\" versao=\"4.00\">\n"
        "<ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>123</nNF>"
        "<dhEmi>2024-03-15T10:20:30-03:00</dhEmi><tpNF>1</tpNF></ide>\n"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR TESTE LTDA</xNome>"
        "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>"
        "<xMun>CAMPINAS</xMun><UF>SP</UF><CEP>13010000</CEP><fone>1933334444</fone></enderEmit>"
        "<IE>123456789</IE></emit>\n"
        "<dest><CNPJ>99888777000166</CNPJ><xNome>DESTINATARIO</xNome></dest>\n"
        "<det nItem=\"1\"><prod><cProd>A1</cProd><xProd>PARAFUSO</xProd><qCom>10.0000</qCom>"
        "<vUnCom>1.5000</vUnCom><vProd>15.00</vProd></prod></det>\n"
        "<det nItem=\"2\"><prod><cProd>B2</cProd><xProd>PORCA</xProd><qCom>3</qCom>"
        "<vUnCom>2.125</vUnCom><vProd>6.38</vProd></prod></det>\n"
        "</infNFe></NFe></nfeProc>\n");
}

// Changes every occurrence of the fragment, and returns the note unaltered when it does not occur.
// The supplier's CNPJ also stands inside the Id attribute, so a replacement of the bare digits
// would reach both; include the tag to hit one.
inline QByteArray nfeWith(const QString &from, const QString &to)
{
    QString text = nfeText();
    text.replace(from, to);
    return text.toUtf8();
}

// Another invoice of that shape: number `number` of the supplier with the CNPJ given,
// with `items` items coded "<number>-<i>", each 2 at 1.50.
inline QByteArray nfeInvoice(quint32 number, const QString &cnpj, int items)
{
    const QString text = nfeText();
    const qsizetype firstItem = text.indexOf(QStringLiteral("<det "));
    const qsizetype end = text.indexOf(QStringLiteral("</infNFe>"));
    QString out = text.left(firstItem);
    // Number 7 with two items gives the codes 7-1 and 7-2; with 0 items no det element is written.
    // The first arg fills each %1, the second then fills %2.
    for (int i = 1; i <= items; ++i)
        out +=
            QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2-%1</cProd><xProd>ITEM %1</xProd>"
                           "<qCom>2</qCom><vUnCom>1.50</vUnCom><vProd>3.00</vProd></prod></det>\n")
                .arg(i)
                .arg(number);
    out += text.mid(end);
    out.replace(QStringLiteral("<nNF>123</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(number));
    // The emit tag in the pattern keeps the Id attribute out of the replacement, so the Id is the
    // same for all numbers and suppliers.
    out.replace(QStringLiteral("<emit><CNPJ>11222333000181</CNPJ>"),
                QStringLiteral("<emit><CNPJ>%1</CNPJ>").arg(cnpj));
    return out.toUtf8();
}
