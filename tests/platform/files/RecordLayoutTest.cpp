/*
 * Pins down how the fields a record declares become bytes in its buffer. One sample record mixes
 * plain, array, group, overlaid and memo fields. The first test reads the computed layout, and the
 * others assign through the fields or clear the record and compare the resulting image or values.
 * The tests work on records in memory alone, so neither a file nor a database has to be opened
 * first.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct SampleRecord : files::Record<SampleRecord>
{
    // A group claims the next two declared fields as its members, here CODIGO and NOME, hence its
    // 4 + 10 = 14 bytes from offset 0. Inserting a field after this line would change what the
    // group covers.
    files::GroupField GRUPO_01{this, "GRUPO_01", 2};
    files::ULongField CODIGO{this, "CODIGO"};
    files::StringField NOME{this, "NOME", 10};
    files::ByteField B{this, "B"};
    files::ShortField S{this, "S"};
    files::UShortField US{this, "US"};
    files::LongField L{this, "L", files::dim(3)};
    // Shares the bytes of the whole array: three longs of 4 bytes fill offsets 19 to 30, so twelve
    // characters fit exactly and VALOR follows at 31.
    files::StringField L_S{this, "L_S", 12, files::over(L)};
    // Eleven digits and a sign take one half-byte each, so twelve halves make 6 bytes.
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::CStringField C{this, "C", 5};
    files::GroupField G2{this, "G2", 2, files::over(NOME)};
    files::StringField G2A{this, "G2A", 4};
    files::StringField G2B{this, "G2B", 6};
    files::MemoField OBS{this, "OBS", 20};
    files::Key CHAVE_01{this, "CHAVE_01", {GRUPO_01}};
    files::Key CHAVE_02{
        this, "CHAVE_02", {NOME, files::descending(VALOR)}, files::Dup | files::NoCase};
};

TEST(RecordLayout, OffsetsAndSizesFollowTheDeclaration)
{
    const auto &l = SampleRecord::recordLayout();
    struct Case
    {
        const char *name;
        int offset;
        int size;
    };
    // The size given for L is that of one element, 4, while the array takes up 12.
    const Case cases[] = {{"GRUPO_01", 0, 14}, {"CODIGO", 0, 4}, {"NOME", 4, 10}, {"B", 14, 1},
                          {"S", 15, 2},        {"US", 17, 2},    {"L", 19, 4},    {"L_S", 19, 12},
                          {"VALOR", 31, 6},    {"C", 37, 5},     {"G2", 4, 10},   {"G2A", 4, 4},
                          {"G2B", 8, 6}};
    for (const auto &c : cases) {
        const int i = l.fieldIndex(QString::fromLatin1(c.name));
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(l.fields[i].offset, c.offset) << c.name;
        EXPECT_EQ(l.fields[i].size, c.size) << c.name;
    }
    // C ends at 37 + 5 = 42. The overlays reuse bytes already counted, and the memo's text is not
    // part of the fixed image.
    EXPECT_EQ(l.recordSize, 42);
    EXPECT_EQ(l.fields[l.fieldIndex(u"G2A")].parent, l.fieldIndex(u"G2"));
    ASSERT_EQ(l.keys.size(), 2u);
    // A key on a group is spread into the group's members, so CHAVE_01 compares by CODIGO and then
    // NOME.
    const auto comps = l.expandedComponents(l.keys[0]);
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[0].field, l.fieldIndex(u"CODIGO"));
    EXPECT_TRUE(l.keys[1].components[1].descending);
    EXPECT_EQ(l.fieldIndex(u"PRE:NOME"), l.fieldIndex(u"NOME"));
}

TEST(RecordLayout, ImageIsByteExact)
{
    SampleRecord r;
    r.CODIGO = 0x01020304;
    r.NOME = u"Água";
    r.B = 300; // wraps as a BYTE
    r.S = -2;
    r.US = 65535;
    r.L[2] = 7;
    r.VALOR = rt::Decimal::parse(std::string_view("-12.345")).value();
    r.C = u"abcdefg";
    r.OBS = u"a memo";

    QByteArray expected;
    expected += QByteArray::fromHex("04030201");
    expected += QByteArray("\xC1gua      ", 10);
    expected += char(300 & 0xFF);
    expected += QByteArray::fromHex("feff") + QByteArray::fromHex("ffff");
    // L[0] and L[1] were not assigned and stay zero; L[2] follows them with its low byte first.
    expected += QByteArray(8, '\0') + QByteArray::fromHex("07000000");
    expected += rt::Decimal::parse(std::string_view("-12.35")).value().toPacked(11, 2);
    // The terminating zero counts among the five bytes, so only four of the seven characters
    // assigned are kept.
    expected += QByteArray("abcd\0", 5);
    EXPECT_EQ(r.image().toHex(), expected.toHex());

    EXPECT_EQ(r.NOME.text(), u"Água      ");
    EXPECT_TRUE(r.NOME == u"Água");
    EXPECT_EQ(r.G2A.text(), u"Água");
    EXPECT_EQ(r.VALOR.value().toString(), u"-12.35");
    EXPECT_EQ(r.C.text(), u"abcd");
    EXPECT_EQ(int(r.L[2]), 7);
    EXPECT_EQ(r.OBS.text(), u"a memo");

    // The image does not cover the memo, so the copy's memo is checked separately.
    SampleRecord copy;
    copy = r;
    EXPECT_EQ(copy.image(), r.image());
    EXPECT_EQ(copy.OBS.text(), u"a memo");

    r.clear();
    EXPECT_EQ(r.NOME.text(), QString(10, u' '));
    EXPECT_EQ(int(r.CODIGO), 0);
    EXPECT_TRUE(r.VALOR.value().isZero());
    EXPECT_EQ(r.OBS.text(), u"");
    r.clear(1);
    EXPECT_EQ(int(r.S), 32767);
    EXPECT_EQ(r.VALOR.value().toString(), u"999999999.99");
}

// CLEAR's outcome is kept after its first use: it must not depend on what the record
// held before, nor on which direction came first.
TEST(RecordLayout, ClearGivesTheSameImageWhateverTheRecordHeld)
{
    const int directions[] = {1, -1, 0, -1, 1, 0};
    for (const int direction : directions) {
        SampleRecord dirty;
        std::memset(dirty.data(), 0xAB, dirty.size());
        dirty.clear(direction);
        SampleRecord reference;
        // For direction 0 the opposite is 0 as well, so there it is the changed NOME that makes
        // the two starting states differ.
        reference.clear(-direction);
        reference.NOME = u"x";
        reference.clear(direction);
        EXPECT_EQ(dirty.image().toHex(), reference.image().toHex()) << direction;
        const auto lowest = direction < 0;
        EXPECT_EQ(int(dirty.S), direction == 0 ? 0 : lowest ? -32768 : 32767) << direction;
        EXPECT_EQ(dirty.VALOR.value().toString(), direction == 0 ? u"0.00"
                                                  : lowest       ? u"-999999999.99"
                                                                 : u"999999999.99")
            << direction;
    }
}

// A value goes into a DECIMAL rounded to its places, half away from zero; one past its
// digits keeps the lowest digits, as the field has room for no more.
TEST(RecordLayout, ADecimalTakesAValueRoundedAndWithinItsDigits)
{
    // Rounding comes before the cut: 999999999.995 becomes 1000000000.00, which needs twelve
    // digits, and losing the first of them leaves 0.00.
    const struct
    {
        const char *assigned;
        const char16_t *stored;
    } cases[] = {
        {"12.345", u"12.35"},
        {"-12.345", u"-12.35"},
        {"0.004", u"0.00"},
        {"999999999.99", u"999999999.99"},
        {"-999999999.99", u"-999999999.99"},
        {"999999999.995", u"0.00"},
        {"1234567890.12", u"234567890.12"},
        {"-1234567890.125", u"-234567890.13"},
    };
    SampleRecord r;
    for (const auto &c : cases) {
        r.clear();
        r.VALOR = rt::Decimal::parse(std::string_view(c.assigned)).value();
        EXPECT_EQ(r.VALOR.value().toString(), QStringView(c.stored)) << c.assigned;
    }
}

} // namespace
