/*
 * Reads an XML file into checked invoices in two passes: a streaming parse gathers the raw values
 * of each infNFe, and NfeInvoiceCheck then judges them in file order. The rules run only after the
 * whole document has parsed, so an XML error near the end wins over a broken rule in an earlier
 * invoice. One refused invoice refuses the file, and the result holds either invoices or a
 * refusal, not both.
 */
#include "purchases/NfeReader.h"

#include "purchases/NfeInvoiceCheck.h"
#include "purchases/NfeRawInvoice.h"
#include "purchases/XmlErrorPlace.h"
#include "purchases/XmlErrorReason.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>
#include <variant>

namespace purchases {

namespace {

NfeReadResult refused(const QString &reason, NfePlace where = {}, bool notXml = false)
{
    NfeReadResult result;
    result.refusal = NfeRefusal{reason, where, notXml};
    return result;
}

NfePlace placeOf(const QXmlStreamReader &xml)
{
    return {xml.lineNumber(), xml.columnNumber()};
}

// The group that an element read inside an infNFe belongs to, by its path there.
class InvoiceCollector
{
public:
    explicit InvoiceCollector(QXmlStreamReader &xml) : m_xml(xml) {}

    // Called on each start element; returns true when it consumed the element whole.
    bool start(const QStringList &path, qsizetype invoiceDepth, NfeRawInvoice &nfe)
    {
        const QString name = m_xml.name().toString();
        // path holds the ancestors of the current element, not the element itself. For
        // nfeProc/NFe/infNFe/ide/nNF it is nfeProc, NFe, infNFe, ide with invoiceDepth 2, which
        // leaves just "ide" here.
        const QStringList inside = path.mid(invoiceDepth + 1);
        // Returning false keeps det on the path, so that its prod children are recognised later
        // and land in the item just added.
        if (inside.isEmpty() && name == u"det") {
            NfeRawItem item;
            item.number = m_xml.attributes().value(QLatin1String("nItem")).toString();
            item.where = placeOf(m_xml);
            nfe.items.push_back(std::move(item));
            return false;
        }
        // The whole path below infNFe must match, which keeps out elements of the same name in
        // other groups, such as the CNPJ of another party.
        if (inside == QStringList{QStringLiteral("ide")})
            return take(name, {"tpNF", "serie", "nNF", "dEmi", "dhEmi"}, nfe.ide);
        if (inside == QStringList{QStringLiteral("emit")})
            return take(name, {"CNPJ", "CPF", "xNome", "IE"}, nfe.issuer);
        if (inside == QStringList{QStringLiteral("emit"), QStringLiteral("enderEmit")})
            return take(name, {"xLgr", "nro", "xBairro", "xMun", "UF", "CEP", "fone"},
                        nfe.issuerAddress);
        // back() is the det now open, since an item is added at its start tag, before its children
        // are read.
        if (inside == QStringList{QStringLiteral("det"), QStringLiteral("prod")} &&
            !nfe.items.empty())
            return take(name, {"cProd", "xProd", "qCom", "vUnCom", "vProd"}, nfe.items.back().prod);
        return false;
    }

private:
    bool take(const QString &name, std::initializer_list<const char *> wanted,
              std::map<QString, NfeRawValue> &group)
    {
        for (const char *w : wanted) {
            if (name != QLatin1String(w))
                continue;
            NfeRawValue value;
            // Taken before readElementText, which moves the reader on to the end tag.
            value.where = placeOf(m_xml);
            // A child element inside a wanted value makes the reader raise an error, which ends
            // the parse loop and refuses the file.
            value.text = m_xml.readElementText();
            value.present = true;
            group.try_emplace(name, std::move(value)); // the first one counts
            return true;
        }
        return false;
    }

    QXmlStreamReader &m_xml;
};

} // namespace

// Tests path and size before opening, so a missing or oversized file is refused without being
// read.
NfeReadResult NfeReader::readFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists() || !info.isFile())
        return refused(QStringLiteral("arquivo não encontrado"));
    if (info.size() > maxFileSize)
        return refused(QStringLiteral("arquivo maior que 20 MB"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("o arquivo não pode ser aberto para leitura (sem permissão "
                                      "ou em uso por outro programa)"));
    // One byte more than the limit is asked for, so a file that grew after the size test is still
    // noticed without loading all of it.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("erro de leitura do arquivo"));
    if (bytes.size() > maxFileSize)
        return refused(QStringLiteral("arquivo maior que 20 MB"));
    return readBytes(bytes);
}

NfeReadResult NfeReader::readBytes(const QByteArray &bytes)
{
    if (std::optional<NfeRefusal> refusal = xmlBytesRefusal(bytes)) {
        NfeReadResult result;
        result.refusal = std::move(refusal);
        return result;
    }
    QXmlStreamReader xml(bytes);
    std::vector<NfeRawInvoice> raws;
    QStringList path;
    qsizetype invoiceDepth = -1; // depth of the open infNFe, -1 outside one
    InvoiceCollector collector(xml);

    // atEnd() is also true after an error, so hasError() must be asked once the loop is over.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return refused(QStringLiteral("DOCTYPE não permitido"), placeOf(xml));
        case QXmlStreamReader::StartElement:
            // An infNFe inside an open one starts no new invoice. The depth is taken before the
            // name is appended, so it is the index infNFe gets in path.
            if (invoiceDepth < 0 && xml.name() == u"infNFe") {
                invoiceDepth = path.size();
                raws.emplace_back().where = placeOf(xml);
            } else if (invoiceDepth >= 0 && collector.start(path, invoiceDepth, raws.back())) {
                // Nothing is appended to path because the element's end was already consumed;
                // appending would leave path one level too deep for the rest of the file.
                break; // read whole, end element included
            }
            path.append(xml.name().toString());
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            // The sizes are equal only when infNFe itself closes. Outside an invoice the depth is
            // -1, which no size can match.
            if (path.size() == invoiceDepth)
                invoiceDepth = -1;
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return refused(xmlErrorReason(xml), xmlErrorPlace(xml, bytes), true);
    if (raws.empty())
        return refused(QStringLiteral("o arquivo não contém nenhuma NF-e (infNFe)"));

    NfeReadResult result;
    for (const NfeRawInvoice &raw : raws) {
        auto checked = NfeInvoiceCheck::check(raw);
        if (auto *refusal = std::get_if<NfeRefusal>(&checked)) {
            // Drops the invoices that had already passed, so a caller can't import part of a
            // refused file.
            result.invoices.clear();
            result.refusal = *refusal;
            return result;
        }
        result.invoices.push_back(std::get<NfeInvoice>(std::move(checked)));
    }
    return result;
}

} // namespace purchases
