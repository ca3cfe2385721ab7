/*
 * Imports a series of bad files and checks that each is refused with the right words and leaves
 * the data as it was. A table pairs a file name with a function that builds its bytes and the text
 * expected in the message, and one parameterized test runs over all its rows. Most rows change a
 * single thing in the sample invoice, so the refusal can come from that alone. A separate test
 * covers a path where no file exists.
 */
#include "NfeFixture.h"
#include "NfeText.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace {

// A crafted bad file, the words its message must hold, and whether the reader
// reports it as XML that is not valid.
struct BadFile
{
    // Used both as the name of the file written and, up to the dot, as the name of the test. That
    // part has to be unique in the table and made of letters, digits or underscores, as gtest
    // demands.
    const char *name;
    // A function and not the bytes themselves, so the large file is built only when its own test
    // runs.
    std::function<QByteArray()> bytes;
    // A part of the message and not the whole of it; the test checks the opening and the ending
    // itself.
    const char *reason;
    bool notXml = false;
};

// Replaces every occurrence, so a caller that means one place has to pass text found only there.
// Renaming infNFe relies on this: opening and closing tags change together and the XML stays
// well-formed.
QByteArray replaced(const char *from, const char *to)
{
    return nfeWith(QString::fromUtf8(from), QString::fromUtf8(to));
}

// Ends the file just before the second item's unit price, with that item and all the elements
// around it still open.
QByteArray cutInsideSecondItem()
{
    const QByteArray all = nfeText().toUtf8();
    return all.left(all.indexOf("<vUnCom>2.125"));
}

QByteArray latin1InUtf8()
{
    // 0xC7 opens a two-byte sequence in UTF-8, and the A after it cannot continue one. The literal
    // is split there because A is also a hex digit and would be read into the escape.
    QByteArray all = nfeText().toUtf8();
    return all.replace("PARAFUSO", "CAL\xC7"
                                   "ADO"); // a Latin-1 byte, declared UTF-8
}

QByteArray withDoctype(const char *doctype)
{
    QByteArray all = nfeText().toUtf8();
    const int at = all.indexOf('\n') + 1;
    return all.insert(at, doctype);
}

// Each entity holds ten of the one before: a is 10 characters, b 100, c 1,000 and d 10,000, so the
// name would grow to 100,000. The expected message is about the DOCTYPE itself, not about the size
// of the result.
QByteArray entityBomb()
{
    return withDoctype("<!DOCTYPE nfeProc [<!ENTITY a \"aaaaaaaaaa\">"
                       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>\n")
        .replace("FORNECEDOR TESTE LTDA", "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;");
}

// The entity points to a file outside the XML. The refusal has to name the DOCTYPE, as above.
QByteArray externalEntity()
{
    return withDoctype("<!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n")
        .replace("FORNECEDOR TESTE LTDA", "&x;");
}

QByteArray over20MB()
{
    // A comment after the root element is allowed in XML, so the file stays well-formed and its
    // size is the only ground for refusing it.
    QByteArray all = nfeText().toUtf8();
    return all + "<!--" + QByteArray(21 * 1024 * 1024, 'x') + "-->";
}

QByteArray withoutItems()
{
    QString text = nfeText();
    // The dot does not match a line end, so each match covers one item, provided an item stands on
    // a line of its own in the sample.
    text.remove(QRegularExpression(QStringLiteral("<det .*</det>\\n")));
    return text.toUtf8();
}

// The rows go from files that cannot be read as XML, through the DOCTYPE and size limits, to
// single values of the invoice. Some values sit just past a limit: 4294967296 is 2^32, one more
// than 32 bits hold, and 30 February is no date. The two empty files expect the reason right after
// the path and are not marked as invalid XML. Where a second item is at fault, the message must
// give its number.
const BadFile badFiles[] = {
    {"cortado.xml", cutInsideSecondItem, "não é um XML válido: o arquivo termina antes do fim",
     true},
    {"malformado.xml", [] { return replaced("</xNome>", "</xnome>"); },
     "não é um XML válido: marca de fechamento", true},
    {"codificacao.xml", latin1InUtf8, "não é um XML válido: codificação de caracteres inválida",
     true},
    {"entidade.xml", [] { return replaced("TESTE LTDA", "&teste;"); },
     "não é um XML válido: referência a uma entidade", true},
    {"vazio.xml", [] { return QByteArray(); }, ": o arquivo está vazio. Nada foi importado."},
    {"embranco.xml", [] { return QByteArray("\n  \n"); },
     ": o arquivo está vazio. Nada foi importado."},
    {"bomba.xml", entityBomb, "DOCTYPE não permitido (linha 2, coluna"},
    {"externa.xml", externalEntity, "DOCTYPE não permitido"},
    {"grande.xml", over20MB, "arquivo maior que 20 MB"},
    {"seminfnfe.xml", [] { return replaced("infNFe", "infNFx"); },
     "não contém nenhuma NF-e (infNFe)"},
    {"semitens.xml", withoutItems, "a NF-e não tem itens (det)"},
    {"tipo2.xml", [] { return replaced("<tpNF>1</tpNF>", "<tpNF>2</tpNF>"); },
     "tpNF) deve ser 0 ou 1, e não \"2\""},
    {"semtipo.xml", [] { return replaced("<tpNF>1</tpNF>", ""); }, "não informa o seu tipo (tpNF)"},
    {"numero.xml", [] { return replaced("<nNF>123</nNF>", "<nNF>12A</nNF>"); },
     "número da NF-e (nNF) não é um número válido: \"12A\""},
    {"numerogrande.xml", [] { return replaced("<nNF>123</nNF>", "<nNF>4294967296</nNF>"); },
     "(nNF) não é um número válido"},
    {"semdata.xml", [] { return replaced("<dhEmi>2024-03-15T10:20:30-03:00</dhEmi>", ""); },
     "não tem data de emissão válida"},
    {"data.xml", [] { return replaced("2024-03-15T", "2024-02-30T"); },
     "não tem data de emissão válida"},
    {"semcnpj.xml", [] { return replaced("<CNPJ>11222333000181</CNPJ>", ""); },
     "não tem CNPJ nem CPF"},
    {"numeracao.xml", [] { return replaced("nItem=\"2\"", "nItem=\"3\""); },
     "não estão numerados de 1 a 2: o item 2 tem o número \"3\""},
    {"semcodigo.xml", [] { return replaced("<cProd>B2</cProd>", "<cProd>   </cProd>"); },
     "o item 2 não tem código do produto (cProd)"},
    {"semqtd.xml", [] { return replaced("<qCom>3</qCom>", ""); },
     "falta a quantidade (qCom) do item 2"},
    {"qtdtexto.xml", [] { return replaced("<qCom>3</qCom>", "<qCom>3,5</qCom>"); },
     "a quantidade (qCom) do item 2 não é um número: \"3,5\""},
    {"qtdnegativa.xml", [] { return replaced("<qCom>3</qCom>", "<qCom>-3</qCom>"); },
     "a quantidade (qCom) do item 2 é negativa: \"-3\""},
    {"qtdgrande.xml", [] { return replaced("<qCom>3</qCom>", "<qCom>12345678</qCom>"); },
     "a quantidade (qCom) do item 2 é grande demais"},
    {"preco.xml", [] { return replaced("<vUnCom>2.125</vUnCom>", "<vUnCom>-0.01</vUnCom>"); },
     "o valor unitário (vUnCom) do item 2 é negativo: \"-0.01\""},
    {"valornegativo.xml", [] { return replaced("<vProd>6.38</vProd>", "<vProd>-6.38</vProd>"); },
     "o valor (vProd) do item 2 é negativo: \"-6.38\""},
    {"semvalor.xml", [] { return replaced("<vProd>6.38</vProd>", "<vProd></vProd>"); },
     "falta o valor (vProd) do item 2"},
    {"valorgrande.xml",
     [] { return replaced("<vProd>6.38</vProd>", "<vProd>1234567890.00</vProd>"); },
     "o valor (vProd) do item 2 é grande demais"},
    {"codigos15.xml",
     [] {
         // Both codes share their first 15 characters, the width of a stored code, and differ only
         // after them, so the two items would end in one product.
         QString text = nfeText();
         text.replace(QStringLiteral("<cProd>A1<"), QStringLiteral("<cProd>ABCDEFGHIJKLMNO-1<"));
         text.replace(QStringLiteral("<cProd>B2<"), QStringLiteral("<cProd>ABCDEFGHIJKLMNO-2<"));
         return text.toUtf8();
     },
     "os itens 1 (\"ABCDEFGHIJKLMNO-1\") e 2 (\"ABCDEFGHIJKLMNO-2\") têm códigos diferentes"},
};

// Joins the data files of the import tests with one row of the table as the parameter.
class NfeRefusalTest : public NfeFixture, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(NfeRefusalTest, NamesTheFileAndChangesNothing)
{
    // A good invoice goes in first, so that the files are not empty and a refusal that damaged
    // older records would show.
    ASSERT_TRUE(import(write(QStringLiteral("anterior.xml"),
                             nfeInvoice(26, QStringLiteral("06929383000163"), 1)))
                    .imported());
    const BadFile &bad = GetParam();
    const QString path = write(QString::fromUtf8(bad.name), bad.bytes());
    // Taken after the bad file is written and right before its import, so the import is the only
    // thing between the two dumps.
    const QString before = dump();

    const auto result = import(path);
    EXPECT_EQ(result.outcome, purchases::NfeImportResult::Refused);
    const QString name = QDir::toNativeSeparators(path);
    // Text that is not valid XML has an opening of its own. Every other refusal shares the general
    // one, and both name the full path in the system's own notation.
    const QString start =
        bad.notXml ? QStringLiteral("O arquivo %1 não é um XML válido: ").arg(name)
                   : QStringLiteral("Não foi possível importar o arquivo %1: ").arg(name);
    EXPECT_TRUE(result.message.startsWith(start)) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(bad.reason)))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(". Nada foi importado.")))
        << result.message.toStdString();
    // A file that cannot be parsed has to say where it broke. The other rows may do without a
    // place, and those that need one have it in their own expected text.
    if (bad.notXml) {
        EXPECT_TRUE(result.message.contains(QStringLiteral("(linha ")))
            << result.message.toStdString();
    }
    EXPECT_EQ(dump(), before);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, NfeRefusalTest, ::testing::ValuesIn(badFiles),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // Cuts the name at the dot, which gtest does not accept in a test
                             // name: cortado.xml becomes cortado.
                             return name.substr(0, name.find('.'));
                         });

TEST_F(NfeFixture, AMissingFileIsRefusedAndNotCreated)
{
    const QString before = dump();
    // Only forms the path; unlike write(), it must leave no file there.
    const QString path = pathOf(QStringLiteral("nao-existe.xml"));
    const auto result = import(path);
    EXPECT_EQ(result.message, QStringLiteral("Não foi possível importar o arquivo %1: arquivo não "
                                             "encontrado. Nada foi importado.")
                                  .arg(QDir::toNativeSeparators(path)));
    // Opening a missing file in a writing mode would create it, so the test makes sure that the
    // attempt left none.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(dump(), before);
}

} // namespace
