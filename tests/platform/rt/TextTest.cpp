/*
 * Checks the conversion between QString and Windows-1252 bytes, and the upper-casing, accent
 * removal, comparison and fixed-width helpers built around it. The common rule is that text
 * behaves like a blank-padded record image with one byte per character: comparison follows byte
 * order, trailing blanks do not count, and upper-casing stays within the code page. Conversions
 * that can fail return a testable result, which the tests check before dereferencing it, except
 * where the input is known to be encodable.
 */
#include "platform/rt/Text.h"

#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Comparison functions and memcmp promise only the sign of their result, so values are reduced to
// -1, 0 or 1 before they are compared.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Prints QStrings readably in failure messages.
std::string show(const QString &s)
{
    return s.toStdString();
}

} // namespace

TEST(Cp1252, PortugueseLettersRoundTripOneByteEach)
{
    // For these letters the byte equals the Unicode code point, for example Á is U+00C1 and C1h.
    const QString text = QStringLiteral("ÁÉÍÓÚÇÃÕáéíóúçãõ");
    const auto bytes = encodeCp1252(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              QByteArray("\xC1\xC9\xCD\xD3\xDA\xC7\xC3\xD5\xE1\xE9\xED\xF3\xFA\xE7\xE3\xF5"));
    EXPECT_EQ(decodeCp1252(*bytes), text);
}

TEST(Cp1252, HighBlockCharactersHaveTheirWindowsBytes)
{
    const QString text = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    // In the 80h to 9Fh block byte and code point differ, for example € is U+20AC but 80h. The
    // bytes 81h, 8Dh, 8Fh, 90h and 9Dh are left out because the code page assigns them no
    // character.
    const QByteArray expected("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93"
                              "\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    const auto bytes = encodeCp1252(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(decodeCp1252(expected), text);
}

TEST(Cp1252, EveryByteDecodesAndEncodesBackUnchanged)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    // Byte 0 is among the input, so the size also proves that decoding does not stop at a NUL. The
    // ASSERT guards the indexing below.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x81], QChar(0x81)); // unassigned bytes stand for themselves
    EXPECT_EQ(text[0x9D], QChar(0x9D));
    EXPECT_EQ(encodeCp1252(text), all);
}

TEST(Cp1252, FieldsOfARecordImageAreCutAndBlankPadded)
{
    // The field is the six bytes from offset 1; the "#" at each end shows any write outside it. No
    // terminating NUL is written.
    char image[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    ASSERT_TRUE(writeCp1252Field(QStringLiteral("Ação"), image + 1, 6));
    EXPECT_EQ(QByteArray(image, 8), QByteArray("#A\xE7\xE3o  #"));
    EXPECT_EQ(decodeCp1252(image + 1, 6), QStringLiteral("Ação  "));
    ASSERT_TRUE(writeCp1252Field(QStringLiteral("ABCDEFGH"), image + 1, 6));
    // Eight letters are cut to the six that fit, and the call still succeeds; only a character
    // without a byte makes it fail.
    EXPECT_EQ(QByteArray(image, 8), QByteArray("#ABCDEF#"));
    EXPECT_FALSE(writeCp1252Field(QStringLiteral("→"), image + 1, 6));
}

TEST(Cp1252, CharactersWithoutAByteAreRefusedNotDropped)
{
    struct Case
    {
        QString text;
        QChar offending;
        qsizetype index;
    };
    // Index and offending character are counted in 16-bit units, so a character beyond them is
    // reported by its first surrogate, D83Dh. U+0080 is refused although U+0081 is accepted,
    // because byte 80h already belongs to the euro sign.
    const Case cases[] = {
        {QStringLiteral("漢"), QChar(0x6F22), 0},
        {QStringLiteral("A→B"), QChar(0x2192), 1},
        {QStringLiteral("ok \u0080"), QChar(0x80), 3}, // 80h is the euro sign, not U+0080
        {QStringLiteral("açã\u0100"), QChar(0x100), 3},
        {QString::fromUtf8("x\xF0\x9F\x98\x80"), QChar(0xD83D), 1}, // beyond 16 bits
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(encodeCp1252(c.text)) << show(c.text);
        EXPECT_EQ(firstNonCp1252(c.text), c.offending) << show(c.text);
        EXPECT_EQ(indexOfNonCp1252(c.text), c.index) << show(c.text);
        EXPECT_FALSE(isCp1252(c.offending));
    }
    EXPECT_TRUE(firstNonCp1252(QStringLiteral("São Paulo – €5")).isNull());
    // When everything fits, the answers are a null QChar and -1.
    EXPECT_EQ(indexOfNonCp1252(QStringLiteral("São Paulo – €5")), -1);
}

TEST(TextUpper, FoldsAccentedLettersWithinWindows1252)
{
    // The mapping is one character to one character. ß would grow to SS and µ would become a Greek
    // letter outside the code page, so both stay; ÿ does change, since Ÿ has a byte of its own,
    // 9Fh.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ímpares"), QStringLiteral("ÍMPARES")},
        {QStringLiteral("ação e coração"), QStringLiteral("AÇÃO E CORAÇÃO")},
        {QStringLiteral("àáâãäåæèéêëìíîïðñòóôõöøùúûüýþ"),
         QStringLiteral("ÀÁÂÃÄÅÆÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ")},
        {QStringLiteral("šœžÿ"), QStringLiteral("ŠŒŽŸ")},
        {QStringLiteral("straße µ ÷ 1,5"), QStringLiteral("STRAßE µ ÷ 1,5")}, // no longer, no Greek
        {QStringLiteral("ÁGUA já"), QStringLiteral("ÁGUA JÁ")},
    };
    for (const auto &[in, out] : cases) {
        EXPECT_EQ(upper(in), out) << show(in);
        // The result must still fit a record, so it has to be encodable too.
        ASSERT_TRUE(encodeCp1252(upper(in))) << show(in);
    }
    EXPECT_EQ(upper(QChar(u'ç')), QChar(u'Ç'));
}

TEST(TextBaseLetters, AccentedLettersBecomeTheirBaseLettersInTheirCase)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ÁGUIA \"AZUL\" REPRESENTAÇÕES"),
         QStringLiteral("AGUIA \"AZUL\" REPRESENTACOES")},
        {QStringLiteral("ZÉ é Ç ç"), QStringLiteral("ZE e C c")},
        {QStringLiteral("ÀÁÂÃÄÅÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝŸŠŽ"),
         QStringLiteral("AAAAAAEEEEIIIINOOOOOUUUUYYSZ")},
        {QStringLiteral("àáâãäåèéêëìíîïñòóôõöùúûüýÿšž"),
         QStringLiteral("aaaaaaeeeeiiiinooooouuuuyysz")},
        // Letters without a base letter, and signs, stay.
        {QStringLiteral("ÆØÐÞßŒ æøðþœ µ ÷ × € 1,5"), QStringLiteral("ÆØÐÞßŒ æøðþœ µ ÷ × € 1,5")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(baseLetters(in), out) << show(in);
    // Ranges: Á falls between A and B, no longer above Z.
    EXPECT_LT(compareText(baseLetters(u"ÁGUA"), u"B"), 0);
    // Without the accent removed, Á compares as C1h and lands after Z, which is 5Ah.
    EXPECT_GT(compareText(u"ÁGUA", u"ZZZ"), 0);
}

TEST(TextCompare, NoCaseKeepsAccentsAndIgnoresTrailingBlanks)
{
    struct Case
    {
        QString a, b;
        int expected;
    };
    // The shorter text is compared as if filled with blanks, so "ab" beats "ab" plus U+0001
    // because 20h is above 01h. Case is folded first: é counts as É, C9h, still after Z.
    const Case cases[] = {
        {QStringLiteral("ÁGUA"), QStringLiteral("água"), 0},
        {QStringLiteral("ÁGUA"), QStringLiteral("AGUA"), 1}, // Á is C1h, after A
        {QStringLiteral("ação  "), QStringLiteral("AÇÃO"), 0},
        {QStringLiteral("abc"), QStringLiteral("ABD"), -1},
        {QStringLiteral("ab"), QStringLiteral("ab\u0001"), 1}, // "ab" reads as "ab "
        {QStringLiteral(""), QStringLiteral("   "), 0},
        {QStringLiteral("œ"), QStringLiteral("Œ"), 0},
        {QStringLiteral("Z"), QStringLiteral("é"), -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sign(compareNoCase(c.a, c.b)), c.expected) << show(c.a) << " vs " << show(c.b);
        // Swapping the arguments must flip the sign, which sorting relies on.
        EXPECT_EQ(sign(compareNoCase(c.b, c.a)), -c.expected) << show(c.b) << " vs " << show(c.a);
    }
}

TEST(TextCompare, TextComparisonIsCaseSensitiveWithTrailingBlanksIgnored)
{
    EXPECT_EQ(compareText(QStringLiteral("abc"), QStringLiteral("abc   ")), 0);
    EXPECT_GT(compareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_GT(compareText(QStringLiteral("água"), QStringLiteral("ÁGUA")), 0);
    // Code point order would say the opposite, as U+20AC is above U+00A1.
    EXPECT_LT(compareText(QStringLiteral("€"), QStringLiteral("¡")), 0); // 80h before A1h
}

// Sorting texts must give the order of their blank-padded record images, byte by byte.
TEST(TextCompare, OrdersAsWindows1252RecordImages)
{
    const QStringList texts = {
        QStringLiteral("€"),    QStringLiteral("¡"),    QStringLiteral("~"),
        QStringLiteral("Ž"),    QStringLiteral("ž"),    QStringLiteral("Ÿ"),
        QStringLiteral("ÿ"),    QStringLiteral("a"),    QStringLiteral("A"),
        QStringLiteral("á"),    QStringLiteral("ab"),   QStringLiteral("a b"),
        QStringLiteral("a\t"),  QStringLiteral("a  "),  QStringLiteral(""),
        QStringLiteral("ação"), QStringLiteral("AÇÃO"), QStringLiteral("acao"),
        QStringLiteral("‰"),    QStringLiteral("–"),    QStringLiteral("\u0081"),
    };
    // Wider than the longest text, so padding never cuts one and makes two different texts look
    // equal.
    const int width = 6;
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            // The dereference relies on each listed text being encodable; U+0081 qualifies because
            // it stands for its own byte.
            const QByteArray ia = *encodeCp1252(padded(a, width));
            const QByteArray ib = *encodeCp1252(padded(b, width));
            // memcmp compares bytes as unsigned, so accented letters sort after ASCII even where
            // char is signed.
            const int imageOrder = sign(std::memcmp(ia.constData(), ib.constData(), width));
            EXPECT_EQ(sign(compareText(a, b)), imageOrder) << show(a) << " vs " << show(b);
            // Upper-casing comes before encoding, because it works on QString characters rather
            // than bytes.
            const QByteArray ua = *encodeCp1252(upper(padded(a, width)));
            const QByteArray ub = *encodeCp1252(upper(padded(b, width)));
            EXPECT_EQ(sign(compareNoCase(a, b)),
                      sign(std::memcmp(ua.constData(), ub.constData(), width)))
                << show(a) << " vs " << show(b);
        }
    }
}

TEST(TextFixedWidth, ClipTrimSubAndPad)
{
    // clip removes blanks only at the end and leftTrim only at the start.
    EXPECT_EQ(clip(QStringLiteral("  São Paulo   ")), QStringLiteral("  São Paulo"));
    EXPECT_EQ(clip(QStringLiteral("    ")), QString());
    EXPECT_EQ(leftTrim(QStringLiteral("   a b  ")), QStringLiteral("a b  "));
    // Positions start at 1, so position 2 with length 3 gives "bcd". A length past the end is
    // shortened, and a start past the end gives an empty text.
    EXPECT_EQ(sub(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(sub(QStringLiteral("abc"), 3, 5), QStringLiteral("c"));
    EXPECT_EQ(sub(QStringLiteral("abc"), 4, 1), QString());
    EXPECT_EQ(sub(QStringLiteral("abc"), 1, 0), QString());
    EXPECT_EQ(padded(QStringLiteral("ção"), 5), QStringLiteral("ção  "));
    // padded also cuts, so its result has exactly the requested width.
    EXPECT_EQ(padded(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(padded(QStringLiteral("abc"), 0), QString());
}
