/*
 * Checks how one CSV line of an export is put together, field by field, with no file or window
 * involved. The cases go through start(), which begins an empty line, then addField() with a
 * value, a header flag and a picture, and then text(), which gives the line so far. The picture
 * decides the form: number pictures give bare values, while texts, dates and patterns go inside
 * double quotes. Fields flagged as header names follow rules of their own, so their quotes are not
 * doubled and array brackets become underscores.
 */
#include "exports/ExportLine.h"

#include "platform/rt/DayDate.h"

#include <gtest/gtest.h>

using exports::ExportLine;
using exports::ExportValue;

namespace {

// One field to write and the exact text expected for it, outer quotes included; what is the
// message printed when the comparison fails.
struct ExportFieldCase
{
    const char *what;
    ExportValue value;
    const char *picture;
    bool header;
    QString expected;
};

ExportValue exportText(const QString &text)
{
    return ExportValue::text(text);
}
// Parses the number from text so that its written places survive: "7.00" has to come out as 7.00,
// not 7. The result is unwrapped unchecked, so the text must be a valid decimal.
ExportValue exportNumber(const char *text)
{
    return ExportValue::number(rt::Decimal::parse(std::string_view(text)).value());
}

// Starts a fresh line for the case, so the result is the lone field with no comma on either side.
QString oneField(const ExportFieldCase &c)
{
    ExportLine line;
    line.start();
    line.addField(c.value, c.header, QString::fromLatin1(c.picture));
    return line.text();
}

} // namespace

TEST(ExportLine, TheDocumentedLineOfFiveFieldsWithItsHeader)
{
    // makeDate takes month, day, year: 11, 10, 2011 is 10 November, written day first as
    // 10/11/2011.
    const int day = rt::makeDate(11, 10, 2011);
    ExportLine line;
    line.start();
    for (const char *name :
         {"CLI:NOMECLIENTE", "CLI:CODIGOCLIENTE", "CLI:NASCIMENTO", "CLI:SALDOATUAL", "CLI:CEP_R"})
        line.addField(exportText(QString::fromLatin1(name)), true, QStringLiteral("@s50"));
    EXPECT_EQ(line.text(), QStringLiteral("\"CLI:NOMECLIENTE\",\"CLI:CODIGOCLIENTE\","
                                          "\"CLI:NASCIMENTO\",\"CLI:SALDOATUAL\",\"CLI:CEP_R\""));

    // The same object is used again: start() drops the header text, or the data would follow it on
    // one line.
    line.start();
    // Padded to 50 characters, as wide as its @s50 picture; the leading blank must survive while
    // the padding goes.
    line.addField(exportText(QStringLiteral(" Casa \"Azul\", Ltda").leftJustified(50)), false,
                  QStringLiteral("@s50"));
    line.addField(ExportValue::number(42), false, QStringLiteral("@n06"));
    line.addField(ExportValue::number(day), false, QStringLiteral("@D06"));
    line.addField(exportNumber("-1234.50"), false, QStringLiteral("@n-15..2"));
    line.addField(exportText(QStringLiteral("12345678")), false, QStringLiteral("@p#####.###p"));
    EXPECT_EQ(
        line.text(),
        QStringLiteral("\" Casa \"\"Azul\"\", Ltda\",42,\"10/11/2011\",-1234.50,\"12345.678\""));
}

TEST(ExportLine, EachKindOfPictureWritesItsField)
{
    const int day = rt::makeDate(11, 10, 2011);
    // The picture, not the kind of value, settles the quoting: the number -3.50 under @s20 comes
    // out quoted, while the text 0042 under @N10 comes out bare with its zeros kept.
    const ExportFieldCase cases[] = {
        {"a quote inside a text is doubled", exportText(QStringLiteral("a\"b")), "@s10", false,
         QStringLiteral("\"a\"\"b\"")},
        {"a text of one quote gives four", exportText(QStringLiteral("\"")), "@s1", false,
         QStringLiteral("\"\"\"\"")},
        {"a comma stays inside the quotes", exportText(QStringLiteral("a,b")), "@s5", false,
         QStringLiteral("\"a,b\"")},
        {"a blank text is two quotes", exportText(QStringLiteral("     ")), "@s5", false,
         QStringLiteral("\"\"")},
        {"leading blanks stay, trailing go", exportText(QStringLiteral("  ab  ")), "@S6", false,
         QStringLiteral("\"  ab\"")},
        {"a memo's line break stays inside", exportText(QStringLiteral("rua 1\r\nfundos")), "@s100",
         false, QStringLiteral("\"rua 1\r\nfundos\"")},
        {"a number under a text picture is its plain text", exportNumber("-3.50"), "@s20", false,
         QStringLiteral("\"-3.50\"")},
        {"a number picture ignores width, grouping and mark", exportNumber("1234567.5"), "@n-14.`2",
         false, QStringLiteral("1234567.5")},
        {"a DECIMAL keeps its places", exportNumber("7.00"), "@n-15..2", false,
         QStringLiteral("7.00")},
        {"a date under a number picture is its day number", ExportValue::number(day), "@n05", false,
         QString::number(day)},
        {"a text under a number picture is trimmed, unquoted",
         exportText(QStringLiteral("  0042  ")), "@N10", false, QStringLiteral("0042")},
        {"a date picture gives DD/MM/AAAA", ExportValue::number(day), "@d06", false,
         QStringLiteral("\"10/11/2011\"")},
        {"a date kept as text is read as its day number",
         exportText(QString::number(day).leftJustified(8)), "@D06", false,
         QStringLiteral("\"10/11/2011\"")},
        {"no date is an empty field", ExportValue::number(0), "@D06", false,
         QStringLiteral("\"\"")},
        {"a pattern keeps its full width", exportText(QStringLiteral("1234")), "@p#####.###p",
         false, QStringLiteral("\"00001.234\"")},
        {"a picture the runtime does not know shows the value", exportText(QStringLiteral("x")),
         "@X9", false, QStringLiteral("\"x\"")},
        {"a header name keeps every character", exportText(QStringLiteral("PRO:Ultima_Compra")),
         "@s50", true, QStringLiteral("\"PRO:Ultima_Compra\"")},
        {"a header name of an array loses its brackets", exportText(QStringLiteral("X:V[2,3]")),
         "@s50", true, QStringLiteral("\"X:V_2_3\"")},
        {"a header name is not quote-doubled", exportText(QStringLiteral("A\"B")), "@s50", true,
         QStringLiteral("\"A\"B\"")},
    };
    for (const ExportFieldCase &c : cases)
        EXPECT_EQ(oneField(c), c.expected) << c.what;
}

TEST(ExportLine, SeparatorsOnlyBetweenFieldsAndTextsCutAtTheWorkArea)
{
    ExportLine line;
    line.start();
    line.addField(ExportValue::number(1), false, QStringLiteral("@n1"));
    EXPECT_EQ(line.text(), QStringLiteral("1"));
    // The comma is written when the second field arrives, so a line never ends in one.
    line.addField(ExportValue::number(2), false, QStringLiteral("@n1"));
    EXPECT_EQ(line.text(), QStringLiteral("1,2"));
    line.start();
    EXPECT_EQ(line.text(), QString());

    // Doubling quotes never makes a field longer than the work area.
    line.addField(exportText(QString(ExportLine::workAreaSize + 10, QLatin1Char('"'))), false,
                  QStringLiteral("@s4000"));
    // The value holds workAreaSize + 10 quotes, which doubling alone would turn into twice that
    // many. The content is cut to workAreaSize characters and the two enclosing quotes come on
    // top, hence + 2.
    EXPECT_EQ(line.text().size(), ExportLine::workAreaSize + 2);
}
