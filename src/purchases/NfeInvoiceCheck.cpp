/*
 * Turns one raw infNFe into a checked invoice, or into the first refusal met. The header is judged
 * first, then the issuer, then the items, so an invoice with several faults is refused for the
 * earliest in that order. The helpers stop by throwing Refused, which check() catches and hands
 * back as a value. Text too long for its field is cut, while a quantity or price that does not fit
 * is refused.
 */
#include "purchases/NfeInvoiceCheck.h"

#include "platform/rt/DayDate.h"

#include <QDate>
#include <QHash>
#include <optional>

namespace purchases {

namespace {

constexpr int codeWidth = 15; // PRO:CODIGOPRODUTO

// Wraps a refusal so that a helper at any depth can end the whole check without passing a result
// up through its callers.
struct Refused
{
    NfeRefusal refusal;
};

// Being noreturn, it lets callers go on as if the tested condition holds: amountOf uses *parsed
// right after refusing an empty one. notXml is false because these rules judge values already read
// out of the XML.
[[noreturn]] void refuse(const QString &reason, NfePlace where)
{
    throw Refused{NfeRefusal{reason, where, false}};
}

// An absent element gives one shared empty value with present false and place 0:0. Callers test
// present to choose between the element's own place and that of its item or invoice.
const NfeRawValue &valueOf(const std::map<QString, NfeRawValue> &group, const char *name)
{
    static const NfeRawValue missing;
    const auto it = group.find(QString::fromLatin1(name));
    return it == group.end() ? missing : it->second;
}

// Width 15 turns "JARDIM AMERICA II" into "JARDIM AMERICA " and the second clean into "JARDIM
// AMERICA". An absent element gives an empty text, so a caller that requires a value must test for
// it.
QString text(const std::map<QString, NfeRawValue> &group, const char *name, int width)
{
    // Cut again after the width: a cut may end on a blank.
    return NfeInvoiceCheck::clean(NfeInvoiceCheck::clean(valueOf(group, name).text).left(width));
}

QString quoted(const QString &s)
{
    return QStringLiteral("\"%1\"").arg(s);
}

// Only the first ten characters count: "2024-03-05T23:50:00-03:00" gives 5 March 2024, the day as
// written, with no shift for the offset. An invalid date gives 0, which checkHeader takes as no
// date.
int32_t dateOf(const QString &text)
{
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? rt::fromQDate(date) : 0;
}

// A quantity or price of an item: present, a plain decimal, not negative, and small
// enough for the field (digits, places) it is stored in. `negative` agrees with `what`.
rt::Decimal amountOf(const NfeRawItem &item, int number, const char *name, const QString &what,
                     const char *negative, int digits, int places)
{
    const NfeRawValue &raw = valueOf(item.prod, name);
    // Only a refusal says it.
    const auto label = [&] {
        return QStringLiteral("%1 (%2) do item %3").arg(what, QLatin1String(name)).arg(number);
    };
    // clean() leaves leading blanks, so trimmed() is needed before the text is parsed and quoted.
    const QString value = NfeInvoiceCheck::clean(raw.text).trimmed();
    // An element that is there but blank is reported at its own place, an absent one at the place
    // of its item.
    if (!raw.present || value.isEmpty())
        refuse(QStringLiteral("falta %1").arg(label()), raw.present ? raw.where : item.where);
    const std::optional<rt::Decimal> parsed = rt::Decimal::parse(value);
    if (!parsed)
        refuse(QStringLiteral("%1 não é um número: %2").arg(label(), quoted(value)), raw.where);
    if (parsed->isNegative())
        refuse(QStringLiteral("%1 é %2: %3").arg(label(), QLatin1String(negative), quoted(value)),
               raw.where);
    if (!parsed->fitsIn(digits, places))
        refuse(QStringLiteral("%1 é grande demais para o campo: %2").arg(label(), quoted(value)),
               raw.where);
    return *parsed;
}

// Only the tax number is required; any other field may end up empty. A CPF wins when both numbers
// are given.
NfeIssuer issuerOf(const NfeRawInvoice &raw)
{
    NfeIssuer issuer;
    const QString cpf = text(raw.issuer, "CPF", 18);
    const QString cnpj = text(raw.issuer, "CNPJ", 18);
    issuer.taxNumber = cpf.isEmpty() ? cnpj : cpf;
    if (issuer.taxNumber.isEmpty())
        refuse(QStringLiteral("o emitente da NF-e não tem CNPJ nem CPF"), raw.where);
    issuer.name = text(raw.issuer, "xNome", 40);
    const QString street = NfeInvoiceCheck::clean(valueOf(raw.issuerAddress, "xLgr").text);
    // Street and number are joined before the cut to 80, so a long street costs the number first:
    // 78 characters of street leave room for the blank and one character of the number.
    issuer.address =
        (street + u' ' + NfeInvoiceCheck::clean(valueOf(raw.issuerAddress, "nro").text)).left(80);
    issuer.district = text(raw.issuerAddress, "xBairro", 15);
    issuer.city = text(raw.issuerAddress, "xMun", 15);
    issuer.state = text(raw.issuerAddress, "UF", 2);
    issuer.postalCode = text(raw.issuerAddress, "CEP", 9);
    issuer.phone = text(raw.issuerAddress, "fone", 30);
    issuer.stateRegistration = text(raw.issuer, "IE", 18);
    return issuer;
}

// Fills the type, number, series and emission date of nfe, and refuses all of them but the series
// when missing or invalid; an empty series passes.
void checkHeader(const NfeRawInvoice &raw, NfeInvoice &nfe)
{
    const NfeRawValue &tpNF = valueOf(raw.ide, "tpNF");
    nfe.type = NfeInvoiceCheck::clean(tpNF.text);
    if (nfe.type != u"0" && nfe.type != u"1")
        refuse(tpNF.present ? QStringLiteral("o tipo da NF-e (tpNF) deve ser 0 ou 1, e não %1")
                                  .arg(quoted(nfe.type))
                            : QStringLiteral("a NF-e não informa o seu tipo (tpNF)"),
               tpNF.present ? tpNF.where : raw.where);

    const NfeRawValue &nNF = valueOf(raw.ide, "nNF");
    const QString number = NfeInvoiceCheck::clean(nNF.text).trimmed();
    bool ok = !number.isEmpty();
    // Testing each character against 0 to 9 refuses signs, inner blanks and digits of other
    // scripts, whatever the conversion below would accept.
    for (const QChar c : number)
        ok = ok && c >= u'0' && c <= u'9';
    // Ten digits fit easily in 64 bits, so the conversion can't overflow before the 32-bit limit
    // is tested: 4294967295 passes and 4294967296 is refused. Leading zeros count towards the ten.
    const qulonglong value = ok && number.size() <= 10 ? number.toULongLong() : 0;
    if (!ok || number.size() > 10 || value > 0xFFFFFFFFull)
        refuse(
            QStringLiteral("o número da NF-e (nNF) não é um número válido: %1").arg(quoted(number)),
            nNF.present ? nNF.where : raw.where);
    nfe.number = static_cast<quint32>(value);

    const NfeRawValue &serie = valueOf(raw.ide, "serie");
    // The purchase keeps two characters of the series: "101" is stored as "10".
    nfe.fileSeries = NfeInvoiceCheck::clean(serie.text);
    nfe.series = nfe.fileSeries.left(2);

    // The date and time of the newer layout wins over the older date alone.
    const NfeRawValue &dhEmi = valueOf(raw.ide, "dhEmi");
    const QString dh = NfeInvoiceCheck::clean(dhEmi.text).left(10);
    // Only a blank or absent dhEmi falls back to dEmi. A dhEmi that is filled but invalid is
    // refused even when dEmi holds a good date.
    const NfeRawValue &used = dh.trimmed().isEmpty() ? valueOf(raw.ide, "dEmi") : dhEmi;
    nfe.emissionDate = dateOf(NfeInvoiceCheck::clean(used.text));
    if (nfe.emissionDate == 0)
        refuse(QStringLiteral("a NF-e não tem data de emissão válida (dhEmi ou dEmi)"),
               used.present ? used.where : raw.where);
}

// Appends the items to nfe in file order. Two items may share a code as long as their full codes
// are equal too.
void checkItems(const NfeRawInvoice &raw, NfeInvoice &nfe)
{
    if (raw.items.empty())
        refuse(QStringLiteral("a NF-e não tem itens (det)"), raw.where);
    const int count = static_cast<int>(raw.items.size());
    // The first item of each cut code: the items cut alike so far all have its full code.
    QHash<QString, int> firstOfCode;
    for (int i = 0; i < count; ++i) {
        const NfeRawItem &r = raw.items[i];
        // The numbers are compared as text, so "01" is refused where "1" is expected, as are gaps,
        // repeats and items out of order.
        if (r.number != QString::number(i + 1))
            refuse(QStringLiteral("os itens da NF-e não estão numerados de 1 a %1: o item %2 tem o "
                                  "número %3")
                       .arg(count)
                       .arg(i + 1)
                       .arg(quoted(r.number)),
                   r.where);
        NfeItem item;
        item.number = i + 1;
        item.where = r.where;
        const NfeRawValue &cProd = valueOf(r.prod, "cProd");
        item.fullCode = NfeInvoiceCheck::clean(cProd.text);
        if (item.fullCode.trimmed().isEmpty())
            refuse(QStringLiteral("o item %1 não tem código do produto (cProd)").arg(item.number),
                   cProd.present ? cProd.where : r.where);
        // The cut can make different codes equal: "ABC-1234567890-A" and "ABC-1234567890-B" both
        // become "ABC-1234567890-", which the test further down refuses.
        item.code = item.fullCode.left(codeWidth);
        item.name = text(r.prod, "xProd", 50);
        item.quantity =
            amountOf(r, item.number, "qCom", QStringLiteral("a quantidade"), "negativa", 11, 4);
        item.unitPrice = amountOf(r, item.number, "vUnCom", QStringLiteral("o valor unitário"),
                                  "negativo", 11, 4);
        item.value =
            amountOf(r, item.number, "vProd", QStringLiteral("o valor"), "negativo", 11, 2);
        // The hash holds indexes and not pointers, since push_back may move the items in memory.
        // Index i is right because each earlier item that passed was pushed exactly once.
        const auto first = firstOfCode.constFind(item.code);
        if (first == firstOfCode.constEnd())
            firstOfCode.insert(item.code, i);
        else if (const NfeItem &earlier = nfe.items[size_t(*first)];
                 earlier.fullCode != item.fullCode)
            refuse(QStringLiteral("os itens %1 (%2) e %3 (%4) têm códigos diferentes com os mesmos "
                                  "%5 primeiros caracteres e iriam para o mesmo produto")
                       .arg(earlier.number)
                       .arg(quoted(earlier.fullCode))
                       .arg(item.number)
                       .arg(quoted(item.fullCode))
                       .arg(codeWidth),
                   r.where);
        nfe.items.push_back(std::move(item));
    }
}

} // namespace

// Line breaks go first, so that blanks standing before them become trailing and are cut too: "AB
// \r\n" gives "AB". They are removed without a replacement, so "AB\nCD" gives "ABCD". Leading
// blanks and tabs stay.
QString NfeInvoiceCheck::clean(const QString &text)
{
    QString s = text;
    s.remove(u'\r');
    s.remove(u'\n');
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == u' ')
        --end;
    s.truncate(end);
    return s;
}

// A half-filled invoice is dropped when a rule throws, so the caller gets either a complete
// invoice or a refusal.
std::variant<NfeInvoice, NfeRefusal> NfeInvoiceCheck::check(const NfeRawInvoice &raw)
{
    try {
        NfeInvoice nfe;
        nfe.where = raw.where;
        checkHeader(raw, nfe);
        nfe.issuer = issuerOf(raw);
        checkItems(raw, nfe);
        return nfe;
    } catch (const Refused &r) {
        return r.refusal;
    }
}

} // namespace purchases
