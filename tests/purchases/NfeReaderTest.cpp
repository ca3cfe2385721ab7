/*
 * Checks the NF-e reader on bytes in memory, without any data files. Each test alters the sample
 * invoice text, passes it to the reader and looks either at the invoices returned or at the
 * refusal, which carries a reason, a place and a mark for input that is not valid XML. For bad
 * encodings and empty files the same bytes also go through the XML tree reader, because both have
 * to name the same place. Many expected lines and columns depend on the exact layout of the sample
 * text, so moving an element there changes them.
 */
#include "NfeText.h"

#include "platform/rt/DayDate.h"
#include "purchases/NfeReader.h"
#include "purchases/XmlTree.h"

#include <gtest/gtest.h>

using purchases::NfeReader;

namespace {

// For texts that must give exactly one invoice. It uses EXPECT because it returns a value, and
// gives back a default invoice when none was read, so the caller's checks fail one by one and
// front() is not called on an empty list.
purchases::NfeInvoice readOne(const QByteArray &xml)
{
    const auto result = NfeReader::readBytes(xml);
    EXPECT_FALSE(result.refusal) << (result.refusal ? result.refusal->reason.toStdString() : "");
    EXPECT_EQ(result.invoices.size(), 1u);
    return result.invoices.empty() ? purchases::NfeInvoice{} : result.invoices.front();
}

TEST(NfeReaderTest, ReadsTheElementsOfEachGroupByLocalName)
{
    const auto nfe = readOne(nfeText().toUtf8());
    EXPECT_EQ(nfe.type, u"1");
    EXPECT_EQ(nfe.series, u"1");
    EXPECT_EQ(nfe.number, 123u);
    EXPECT_EQ(nfe.emissionDate, rt::makeDate(3, 15, 2024));
    EXPECT_EQ(nfe.issuer.taxNumber, u"11222333000181"); // the issuer's, not the recipient's
    EXPECT_EQ(nfe.issuer.name, u"FORNECEDOR TESTE LTDA");
    EXPECT_EQ(nfe.issuer.address, u"RUA DAS FLORES 100");
    EXPECT_EQ(nfe.issuer.district, u"CENTRO");
    EXPECT_EQ(nfe.issuer.city, u"CAMPINAS");
    EXPECT_EQ(nfe.issuer.state, u"SP");
    EXPECT_EQ(nfe.issuer.postalCode, u"13010000");
    EXPECT_EQ(nfe.issuer.phone, u"1933334444");
    EXPECT_EQ(nfe.issuer.stateRegistration, u"123456789");
    ASSERT_EQ(nfe.items.size(), 2u);
    // The index counts from 0 and the item number from 1, so items[1] is number 2.
    EXPECT_EQ(nfe.items[1].number, 2);
    EXPECT_EQ(nfe.items[1].code, u"B2");
    EXPECT_EQ(nfe.items[1].name, u"PORCA");
    EXPECT_EQ(nfe.items[1].quantity, rt::Decimal(3));
    EXPECT_EQ(nfe.items[1].unitPrice, *rt::Decimal::parse(QStringLiteral("2.125")));
    EXPECT_EQ(nfe.items[1].value, *rt::Decimal::parse(QStringLiteral("6.38")));
}

// Only the root and the ide group get the prefix. The elements left without one lose the default
// namespace that the root used to declare, so the text mixes both kinds and can be read only by
// local names.
TEST(NfeReaderTest, PrefixedNamespaceAndAnOlderLayoutReadAlike)
{
    QString text = nfeText();
    text.replace(QStringLiteral("<nfeProc xmlns="), QStringLiteral("<nfe:nfeProc xmlns:nfe="));
    // Opening and closing tags are changed alike, or the text would no longer be well-formed.
    text.replace(QStringLiteral("</nfeProc>"), QStringLiteral("</nfe:nfeProc>"));
    text.replace(QStringLiteral("<ide>"), QStringLiteral("<nfe:ide>"));
    text.replace(QStringLiteral("</ide>"), QStringLiteral("</nfe:ide>"));
    // Layout 3.10: the date alone.
    text.replace(QStringLiteral("<dhEmi>2024-03-15T10:20:30-03:00</dhEmi>"),
                 QStringLiteral("<dEmi>2013-11-05</dEmi>"));
    const auto nfe = readOne(text.toUtf8());
    EXPECT_EQ(nfe.emissionDate, rt::makeDate(11, 5, 2013));
    EXPECT_EQ(nfe.number, 123u);
}

TEST(NfeReaderTest, DateAndTimeWinOverTheDateAndACpfOverTheCnpj)
{
    QString text = nfeText();
    // The older date is put in front of dhEmi, so a reader that took the first date it met would
    // give 2001.
    text.replace(QStringLiteral("<dhEmi>"), QStringLiteral("<dEmi>2001-01-01</dEmi><dhEmi>"));
    // Including the start of the issuer's name in the searched text puts the CPF into the issuer's
    // group and not the recipient's. The CNPJ stays, so the issuer has both.
    text.replace(QStringLiteral("<xNome>FORNECEDOR"),
                 QStringLiteral("<CPF>12345678909</CPF><xNome>FORNECEDOR"));
    const auto nfe = readOne(text.toUtf8());
    EXPECT_EQ(nfe.emissionDate, rt::makeDate(3, 15, 2024));
    EXPECT_EQ(nfe.issuer.taxNumber, u"12345678909");
}

TEST(NfeReaderTest, ValuesLoseLineBreaksAndTrailingBlanksAndAreCutToTheirFields)
{
    // Each field has its own width: 40 for the issuer's name, 2 for the state, 15 for the product
    // code and 50 for the product name. The full code is kept beside the cut one, 18 characters
    // here, so that codes cut alike can still be told apart.
    QString text = nfeText();
    text.replace(QStringLiteral("FORNECEDOR TESTE LTDA"),
                 QStringLiteral("  ABC\r\nDEF &amp; FILHOS COMERCIO DE FERRAGENS E PARAFUSOS   "));
    text.replace(QStringLiteral("<cProd>A1</cProd>"),
                 QStringLiteral("<cProd>0123456789ABCDEFGH</cProd>"));
    // This also hits PARAFUSOS in the issuer's name set above. It does no harm there, since that
    // word begins after the 40 characters kept.
    text.replace(QStringLiteral("PARAFUSO"), QString(60, u'X'));
    text.replace(QStringLiteral("<UF>SP</UF>"), QStringLiteral("<UF>SPX</UF>"));
    const auto nfe = readOne(text.toUtf8());
    // The line break goes without leaving a blank, so ABC and DEF join. The 40th character is then
    // the blank before the E; it is dropped as well, which leaves the 39 characters expected here.
    EXPECT_EQ(nfe.issuer.name,
              u"  ABCDEF & FILHOS COMERCIO DE FERRAGENS"); // 40, leading blanks kept
    EXPECT_EQ(nfe.issuer.state, u"SP");
    EXPECT_EQ(nfe.items[0].code, u"0123456789ABCDE");
    EXPECT_EQ(nfe.items[0].fullCode, u"0123456789ABCDEFGH");
    EXPECT_EQ(nfe.items[0].name, QString(50, u'X'));
}

TEST(NfeReaderTest, EveryInfNFeOfAFileIsAnInvoice)
{
    QString text = nfeText();
    const qsizetype from = text.indexOf(QStringLiteral("<NFe>"));
    // The 6 is the length of the closing tag, so the copied piece includes it, and the second
    // invoice goes in right behind the first.
    const qsizetype to = text.indexOf(QStringLiteral("</NFe>")) + 6;
    QString second = text.mid(from, to - from);
    second.replace(QStringLiteral("<nNF>123</nNF>"), QStringLiteral("<nNF>124</nNF>"));
    text.insert(to, second);
    const auto result = NfeReader::readBytes(text.toUtf8());
    ASSERT_FALSE(result.refusal);
    ASSERT_EQ(result.invoices.size(), 2u);
    // The invoices come in the order of the file.
    EXPECT_EQ(result.invoices[0].number, 123u);
    EXPECT_EQ(result.invoices[1].number, 124u);
}

TEST(NfeReaderTest, AReaderErrorGivesItsPlaceAndAPortugueseReason)
{
    const auto result =
        NfeReader::readBytes(nfeWith(QStringLiteral("</xProd>"), QStringLiteral("</xprod>")));
    ASSERT_TRUE(result.refusal);
    EXPECT_TRUE(result.refusal->notXml);
    EXPECT_EQ(result.refusal->reason, u"marca de fechamento diferente da marca de abertura");
    EXPECT_EQ(result.refusal->where.line, 7);
    EXPECT_GT(result.refusal->where.column, 0);
}

// Items whose codes are cut alike go to one product only when their full codes agree too;
// the refusal names the first item of that cut code, however many agreed with it before.
TEST(NfeReaderTest, CodesCutAlikeAgreeInFullOrTheFirstOfThemIsNamed)
{
    // Exactly 15 characters, the width of a product code, so whatever follows it is lost in the
    // cut.
    const QString cut = QStringLiteral("ABCDEFGHIJKLMNO");
    QByteArray text = nfeInvoice(7, QStringLiteral("11222333000181"), 4);
    // Item 1 contains the same letters but begins with 7-1-, so its cut code is another one, and
    // it must not be named below.
    text.replace("<cProd>7-1<",
                 (QStringLiteral("<cProd>7-1-") + cut + QStringLiteral("-X<")).toUtf8());
    text.replace("<cProd>7-2<", (QStringLiteral("<cProd>") + cut + QStringLiteral("-1<")).toUtf8());
    text.replace("<cProd>7-3<", (QStringLiteral("<cProd>") + cut + QStringLiteral("-1<")).toUtf8());
    const auto agreeing = NfeReader::readBytes(text);
    // The text after the assertion is evaluated only when it fails, which means only when there is
    // a refusal to read the reason from.
    ASSERT_FALSE(agreeing.refusal) << agreeing.refusal->reason.toStdString();
    EXPECT_EQ(agreeing.invoices.front().items[2].code, cut);

    // Items 2 and 3 end in -1 and agree. Item 4 ends in -2 and is cut to the same 15 characters,
    // so the refusal pairs it with item 2, the first of them, and not with its neighbour 3.
    text.replace("<cProd>7-4<", (QStringLiteral("<cProd>") + cut + QStringLiteral("-2<")).toUtf8());
    const auto result = NfeReader::readBytes(text);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->reason,
              u"os itens 2 (\"ABCDEFGHIJKLMNO-1\") e 4 (\"ABCDEFGHIJKLMNO-2\") têm códigos "
              u"diferentes com os mesmos 15 primeiros caracteres e iriam para o mesmo produto");
}

} // namespace

namespace {

// The invoice with `bad` in place of the `nth` occurrence of `at`.
// The same invoice declared as Windows-1252.
QByteArray windows1252(QByteArray text)
{
    // Only the declaration changes. The other bytes stay as they are and are merely decoded
    // differently, so the places in the text shift only on the first line.
    return text.replace("encoding=\"UTF-8\"", "encoding=\"windows-1252\"");
}

// Works on bytes and not on a QString, since the bytes put in are often not valid text. The nth
// occurrence counts from 1, and the text has to hold at least that many.
QByteArray invoiceWithBytes(const QByteArray &at, const QByteArray &bad, int nth = 1)
{
    QByteArray text = nfeText().toUtf8();
    qsizetype where = -1;
    for (int i = 0; i < nth; ++i)
        where = text.indexOf(at, where + 1);
    return text.replace(where, at.size(), bad);
}

} // namespace

// A byte not valid in the declared encoding is named where it stands, counted as the
// reader counts its other places (lines from 1, the column of the character from 1),
// by the import's reader and by the XML viewer alike.
TEST(NfeReaderTest, AByteNotValidInItsEncodingIsNamedByItsOwnLineAndColumn)
{
    struct EncodingCase
    {
        const char *what;
        QByteArray bytes;
        qint64 line, column;
    };
    // Columns count characters, not bytes. PARAFUSO starts at column 46, so in PAR, a two-byte
    // character and FUSO the bad byte is at 46 + 8 = 54, where counting bytes would give 55. A cut
    // sequence is named at its first byte, so after PO from column 46 it is 48. The literal before
    // FUSO is split because F would otherwise be read as a further hex digit of the escape.
    const EncodingCase cases[] = {
        {"a Latin-1 byte in the issuer's name", invoiceWithBytes("TESTE", "T\xC9STE"), 5, 53},
        {"a cut sequence in an item's name", invoiceWithBytes("PORCA", "PO\xE2\x82RCA"), 8, 48},
        {"an overlong form", invoiceWithBytes("PARAFUSO", "\xC0\xAFPARAFUSO"), 7, 46},
        {"after characters of two bytes on its line",
         invoiceWithBytes("PARAFUSO", "PAR\xC3\x81"
                                      "FUSO\xFF"),
         7, 54},
        {"with lines ended by CR LF",
         QByteArray(invoiceWithBytes("PORCA", "PORC\xE9")).replace("\n", "\r\n"), 8, 50},
        {"on the first line, past the declaration",
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>b\xE9</a>"), 1, 43},
        {"without a declaration", QByteArray("<a>\n<b>ok</b>\n<c>x\x80</c></a>"), 3, 5},
    };
    // The fixed array is copied into a vector so that the five cases below can be added to it.
    std::vector<EncodingCase> all(std::begin(cases), std::end(cases));
    // Windows-1252 leaves five bytes undefined; its decoder would take each as an invisible
    // control character in the name.
    for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        all.push_back({"a byte Windows-1252 does not define",
                       windows1252(invoiceWithBytes("PORCA", QByteArray("PORC") + byte)), 8, 50});
    for (const EncodingCase &c : all) {
        SCOPED_TRACE(c.what);
        // The five Windows-1252 cases share one description, so the bytes from PORC onwards tell
        // which of them failed.
        SCOPED_TRACE(c.bytes.mid(c.bytes.indexOf("PORC"), 5).toHex().toStdString());
        const auto result = NfeReader::readBytes(c.bytes);
        ASSERT_TRUE(result.refusal);
        EXPECT_TRUE(result.refusal->notXml);
        EXPECT_EQ(result.refusal->reason, u"codificação de caracteres inválida ou não suportada");
        EXPECT_EQ(result.refusal->where.line, c.line);
        EXPECT_EQ(result.refusal->where.column, c.column);
        // The tree reader gets the same bytes, and its place must match to the column.
        const purchases::XmlTree tree = purchases::XmlTreeReader::readBytes(c.bytes, true);
        ASSERT_TRUE(tree.refusal);
        EXPECT_EQ(tree.refusal->where.line, c.line);
        EXPECT_EQ(tree.refusal->where.column, c.column);
    }
}

// Windows-1252's own characters in the upper half are read as that code page gives them.
TEST(NfeReaderTest, AWindows1252InvoiceReadsItsDefinedCharacters)
{
    // 0x80 and 0x9C are where Windows-1252 differs from Latin-1: they stand for the euro sign and
    // the oe ligature. 0xC7 is the same letter in both.
    const auto result = NfeReader::readBytes(
        windows1252(invoiceWithBytes("PORCA", QByteArray("PORCA \x80\xC7\x9C"))));
    ASSERT_FALSE(result.refusal) << qPrintable(result.refusal->reason);
    ASSERT_FALSE(result.invoices.empty());
    bool found = false;
    for (const auto &item : result.invoices.front().items)
        found = found || item.name.startsWith(QStringLiteral("PORCA \u20AC\u00C7\u0153"));
    EXPECT_TRUE(found);
}

// An empty file (or one of blanks alone) is said to be empty, with no line or column the
// file does not have, by the import's reader and by the XML viewer.
TEST(NfeReaderTest, AnEmptyFileIsSaidToBeEmpty)
{
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray(" \r\n\t\n"), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const auto result = NfeReader::readBytes(bytes);
        ASSERT_TRUE(result.refusal);
        EXPECT_EQ(result.refusal->reason, u"o arquivo está vazio");
        EXPECT_EQ(result.refusal->where.line, 0);
        const purchases::XmlTree tree = purchases::XmlTreeReader::readBytes(bytes, true);
        ASSERT_TRUE(tree.refusal);
        EXPECT_EQ(tree.refusal->reason, u"o arquivo está vazio");
        EXPECT_EQ(tree.refusal->where.line, 0);
    }
}
