/*
 * Checks how an XML document is flattened into rows in document order, each with its name, level,
 * own text and path, and how unacceptable input yields a refusal with a reason. The flag passed to
 * the reader decides whether attributes get rows too. The tests compare either whole row lists,
 * through treeRows, or the part around infNFe, through expectInfNFeWithItsId, which serves both a
 * file written here and a sample invoice.
 */
#include "NfeSamples.h"

#include "purchases/XmlTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using purchases::XmlTreeReader;
using purchases::XmlTreeRow;

namespace {

// A row as "name level value path", children marked with "+".
QStringList treeRows(const purchases::XmlTree &tree)
{
    QStringList rows;
    for (const XmlTreeRow &r : tree.rows)
        rows << QStringLiteral("%1%2 %3 '%4' %5")
                    .arg(r.name, r.hasChildren ? QStringLiteral("+") : QString())
                    .arg(r.level)
                    .arg(r.value, r.path);
    return rows;
}

} // namespace

// The index in a path counts only siblings of the same sort: b is the first child element of a
// even when the rows of x and y stand before it. The text of b is joined from both sides of c,
// giving "tu". An attribute's level is one below its element's.
TEST(XmlTreeTest, ElementsAreNumberedAmongElementsAndAttributesAmongAttributes)
{
    const QByteArray xml = R"(<a x="1" y="2"><b>t<c/>u</b><d/></a>)";
    EXPECT_EQ(treeRows(XmlTreeReader::readBytes(xml, false)),
              (QStringList{"a+ 0 '' /child::*[1]", "b+ 1 'tu' /child::*[1]/child::*[1]",
                           "c 2 '' /child::*[1]/child::*[1]/child::*[1]",
                           "d 1 '' /child::*[1]/child::*[2]"}));
    EXPECT_EQ(
        treeRows(XmlTreeReader::readBytes(xml, true)),
        (QStringList{"a+ 0 '' /child::*[1]", "@x 1 '1' /child::*[1]/attribute::*[1]",
                     "@y 1 '2' /child::*[1]/attribute::*[2]", "b+ 1 'tu' /child::*[1]/child::*[1]",
                     "c 2 '' /child::*[1]/child::*[1]/child::*[1]",
                     "d 1 '' /child::*[1]/child::*[2]"}));
}

TEST(XmlTreeTest, OwnTextLeavesIndentationOutAndCutsAt255)
{
    // The rows are r, ide, n and long, in that order, which the indexes below rely on.
    const QByteArray xml = "<r>\n  <ide>\n    <n>  12  </n>\n  </ide>\n  <long>" +
                           QByteArray(300, 'x') + "</long>\n</r>";
    const purchases::XmlTree tree = XmlTreeReader::readBytes(xml, false);
    ASSERT_EQ(tree.rows.size(), 4u);
    EXPECT_EQ(tree.rows[1].value, QString()) << "an element of indented children shows nothing";
    // Only the end is trimmed: the two blanks before 12 are part of the value.
    EXPECT_EQ(tree.rows[2].value, QStringLiteral("  12")) << "trailing blanks cut";
    EXPECT_EQ(tree.rows[3].value.size(), 255);
}

TEST(XmlTreeTest, UntrustedFilesAreRefusedWithAReasonNotACrash)
{
    struct XmlTreeRefusalCase
    {
        const char *what;
        QByteArray xml;
        const char *reason;
    };
    // None of these elements is closed, yet the expected reason is the depth and not the missing
    // end tags, so the limit has to act while the input is still being read.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<n>";
    const XmlTreeRefusalCase cases[] = {
        {"malformed", "<a><b></a>", "marca de fechamento diferente da marca de abertura"},
        {"entity bomb",
         R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;">]><lolz>&lol2;</lolz>)",
         "DOCTYPE não permitido"},
        {"100,000 levels", deep, "o XML tem mais de 1000 níveis de elementos"},
    };
    for (const XmlTreeRefusalCase &c : cases) {
        const purchases::XmlTree tree = XmlTreeReader::readBytes(c.xml, true);
        // This has to stop the test on failure, because the next line dereferences the refusal.
        ASSERT_TRUE(tree.refusal.has_value()) << c.what;
        EXPECT_EQ(tree.refusal->reason, QString::fromUtf8(c.reason)) << c.what;
        EXPECT_TRUE(tree.rows.empty() || tree.refusal) << c.what;
    }
}

namespace {

// infNFe with its Id among its attributes, in an indented file, as invoices are written.
void expectInfNFeWithItsId(const purchases::XmlTree &tree, const QString &id)
{
    // The reason is read only if the check fails, which is when a refusal exists. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_FALSE(tree.refusal.has_value()) << tree.refusal->reason.toStdString();
    // Gives the first row of that name in document order, or end() if there is none, so each
    // result is checked before use.
    const auto find = [&](const QString &name) {
        return std::find_if(tree.rows.begin(), tree.rows.end(),
                            [&](const XmlTreeRow &r) { return r.name == name; });
    };
    const auto infNFe = find(QStringLiteral("infNFe"));
    ASSERT_NE(infNFe, tree.rows.end());
    // Its attributes follow it directly, in their order, before its first child.
    ASSERT_GE(tree.rows.end() - infNFe, 3);
    // The distance check above makes infNFe + 1 and infNFe + 2 valid rows.
    EXPECT_EQ((infNFe + 1)->name, QStringLiteral("@versao"));
    const XmlTreeRow &attribute = *(infNFe + 2);
    EXPECT_EQ(attribute.name, QStringLiteral("@Id"));
    EXPECT_EQ(attribute.level, infNFe->level + 1);
    EXPECT_EQ(attribute.value, id);
    // Id is the second attribute after versao, so its path ends in index 2.
    EXPECT_EQ(attribute.path, infNFe->path + QStringLiteral("/attribute::*[2]"));
    const auto ide = find(QStringLiteral("ide"));
    ASSERT_NE(ide, tree.rows.end());
    EXPECT_EQ(ide->value, QString()) << "the indented file's ide has no text of its own";
}

} // namespace

TEST(XmlTreeTest, AnInvoiceFileShowsInfNFeWithItsId)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("nota.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
        "  <NFe>\n"
        "    <infNFe versao=\"4.00\" Id=\"NFe35240311222333000181550010000001231000001234\">\n"
        "      <ide>\n"
        "        <nNF>123</nNF>\n"
        "      </ide>\n"
        "    </infNFe>\n"
        "  </NFe>\n"
        "</nfeProc>\n");
    // Closing writes out what QFile still buffers; without it readFile could find a file that is
    // incomplete.
    file.close();
    expectInfNFeWithItsId(XmlTreeReader::readFile(path, true),
                          QStringLiteral("NFe35240311222333000181550010000001231000001234"));
}

TEST(XmlTreeTest, ARealInvoiceShowsInfNFeWithItsId)
{
    SKIP_WITHOUT_NFE_SAMPLES();
    // The sample has to meet the same conditions as the file written above: versao first, Id
    // second, and an ide without text of its own.
    expectInfNFeWithItsId(
        XmlTreeReader::readFile(
            nfeSample(QStringLiteral("NFe35200159594315000157550010000000012062777161.xml")), true),
        QStringLiteral("35200159594315000157550010000000012062777161"));
}
