/*
 * Checks the 20-character text by which audit entries are looked up, built from a file's name and
 * the raw bytes of a record image. It is a blank, the zero-filled code and, for products, another
 * blank and the product code, with blanks up to the full length. No file is opened: the images
 * come from records held in memory.
 */
#include "data/audit/AuditSearchKey.h"
#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"

#include <gtest/gtest.h>

namespace {

using namespace data;

// The name is filled in so that the bytes after the key are not blank and would show if the key
// read too far.
QByteArray product(int filial, const char *codigo)
{
    ProdutoRecord pro;
    pro.clear();
    pro.CODIGOFILIAL = filial;
    pro.CODIGOPRODUTO = codigo;
    pro.NOMEPRODUTO = "QUALQUER";
    return pro.image();
}

struct KeyCase
{
    const char *label;
    QByteArray image;
    const char16_t *key;
};

TEST(AuditSearchKeyTest, KeysOfEachAuditedFile)
{
    ForneceRecord forn;
    forn.clear();
    forn.CODIGOFORNE = 35;
    EmpresasRecord emp;
    emp.clear();
    emp.CODIGOEMPRESA = 2;
    ClientesRecord cli;
    cli.clear();
    cli.CODIGOCLIENTE = 140;
    // The file name matches in either case and with blanks after it. GRUPO and the empty name give
    // 20 blanks even though the image passed with them holds a code. Room 1234 takes one more
    // place, and the padding gives up one.
    const KeyCase cases[] = {
        {"PRODUTO", product(1, "ABC12"), u" 001 ABC12          "},
        {"produto", product(1, "ABC12"), u" 001 ABC12          "},
        {"Produto  ", product(7, "X-9"), u" 007 X-9            "},
        {"PRODUTO", product(12, "123456789012345"), u" 012 123456789012345"},
        {"PRODUTO", product(1234, "A"), u" 1234 A             "}, // wider than the picture
        {"FORNECE", forn.image(), u" 000035             "},
        {"EMPRESAS", emp.image(), u" 002                "},
        {"clientes", cli.image(), u" 000140             "},
        {"GRUPO", cli.image(), u"                    "},
        {"", cli.image(), u"                    "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuditSearchKey(c.image, QString::fromLatin1(c.label)), QStringView(c.key))
            << c.label;
}

// A code wider than its picture keeps its digits: a "#" would stand for every such record,
// and the trail could no longer find the entries of one of them.
TEST(AuditSearchKeyTest, ACodeWiderThanItsPictureKeepsItsDigits)
{
    // 999999 is the last code to fit six digits and 1000000 the first that does not. The largest
    // 32-bit value would come out as -1 if the code were read as signed.
    const struct
    {
        quint32 code;
        const char16_t *key;
    } cases[] = {{999999, u" 999999             "},
                 {1000000, u" 1000000            "},
                 {4294967295u, u" 4294967295         "}};
    for (const auto &c : cases) {
        ForneceRecord forn;
        forn.clear();
        forn.CODIGOFORNE = c.code;
        EXPECT_EQ(AuditSearchKey(forn.image(), u"FORNECE"), QStringView(c.key)) << c.code;
        ClientesRecord cli;
        cli.clear();
        cli.CODIGOCLIENTE = c.code;
        EXPECT_EQ(AuditSearchKey(cli.image(), u"CLIENTES"), QStringView(c.key)) << c.code;
    }
}

TEST(AuditSearchKeyTest, AShortImageIsPaddedWithBlanks)
{
    // Only the stock room's 4 bytes: the product code reads as blanks.
    const QByteArray image = product(3, "ZZZ").left(4);
    // A blank, three digits and 16 blanks: the length stays 20 although the image ends early.
    EXPECT_EQ(AuditSearchKey(image, u"PRODUTO"), u" 003                ");
}

} // namespace
