/*
 * Checks how the raw bytes of an audited field become readable text, and how an audit entry
 * decides what its detail panel shows. The first test feeds hand-made bytes to FormatFieldBytes
 * for each listed type. The second takes one entry through ShowFieldEntry several times, changing
 * it between calls, so each step starts from what the previous one left in it.
 */
#include "QtPrinters.h"

#include "audit/FieldEntryDisplay.h"
#include "audit/FieldValueText.h"

#include "data/files/Audit.h"
#include "platform/rt/DayDate.h"

#include <QBuffer>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using audit::FieldValueFormat;
using audit::FormatFieldBytes;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Copies the value in the machine's own byte order, so T must be trivially copyable. The cases
// spelled out with bytes() are little-endian, and the two agree only on such a machine.
template <class T> QByteArray raw(T value)
{
    QByteArray b(sizeof(T), '\0');
    std::memcpy(b.data(), &value, sizeof(T));
    return b;
}

TEST(FieldValueTextTest, ValuesByType)
{
    struct Case
    {
        const char *type;
        QByteArray value;
        QString shown;
        int decLength = 0;
        int decPlaces = 0;
    };
    // In the DECIMAL cases each half byte is a digit and the last one is the sign: 12 34 5D with
    // two places reads 12345, minus, hence -123.45. Forty digits, more places than digits, or a
    // half byte above 9 give the invalid text instead of a number.
    const std::vector<Case> cases{
        {"BYTE", bytes({200}), "200"},
        {"SHORT", raw<qint16>(-2), "-2"},
        {"USHORT", raw<quint16>(65535), "65535"},
        {"LONG", raw<qint32>(-123456), "-123456"},
        {"ULONG", raw<quint32>(4000000000u), "4000000000"},
        {"LONG", bytes({0x2C, 0x01}), "300"}, // a short value is zero-padded
        {"REAL", raw<double>(1.5), "1.5"},
        {"SREAL", raw<float>(-0.25f), "-0.25"},
        {"BFLOAT4", bytes({0x00, 0x00, 0x00, 0x81}), "1"},
        {"BFLOAT4", bytes({0x00, 0x00, 0x80, 0x81}), "-1"},
        {"BFLOAT4", bytes({0x00, 0x00, 0x20, 0x84}), "10"},
        {"BFLOAT4", bytes({0x12, 0x34, 0x56, 0x00}), "0"},
        {"BFLOAT8", bytes({0, 0, 0, 0, 0, 0, 0x40, 0x82}), "3"},
        {"DATE", raw<qint32>(rt::makeDate(3, 9, 2024)), "09/03/2024"},
        {"TIME", raw<qint32>(13 * 360000 + 5 * 6000 + 1), "13:05"},
        {"DECIMAL", bytes({0x12, 0x34, 0x5D}), "-123.45", 5, 2},
        {"DECIMAL", bytes({0x00, 0x10, 0x0C}), "1.00", 4, 2},
        {"DECIMAL", bytes({0x12, 0x3C}), "(valor inválido)", 40, 2},
        {"DECIMAL", bytes({0x12, 0x3C}), "(valor inválido)", 1, 2},
        {"DECIMAL", bytes({0xAB, 0x3C}), "(valor inválido)", 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.shown.toStdString());
        // The length is that of the bytes given, so the two-byte LONG 2C 01 is described as two
        // bytes long and still reads as 300.
        const FieldValueFormat format{c.type, int(c.value.size()), c.decLength, c.decPlaces};
        EXPECT_EQ(FormatFieldBytes(format, c.value), c.shown);
    }
}

TEST(FieldValueTextTest, PanelFollowsTheEntryKind)
{
    data::AuditRecord entry;
    // Position 0 marks an entry for the whole record, which can be viewed and restored; a field
    // entry with position 3 turns both off.
    entry.FIELDORDINALPOS = 0;
    auto d = audit::ShowFieldEntry(entry, false);
    EXPECT_FALSE(d.fieldEntry);
    EXPECT_TRUE(d.viewEnabled && d.restoreEnabled);

    entry.FIELDORDINALPOS = 3;
    entry.FIELDTYPE = QStringLiteral("LONG");
    entry.OLDVALUE = raw<qint32>(7);
    entry.NEWVALUE = raw<qint32>(8);
    d = audit::ShowFieldEntry(entry, false);
    EXPECT_TRUE(d.fieldEntry);
    EXPECT_FALSE(d.viewEnabled || d.restoreEnabled);
    EXPECT_EQ(d.oldValue, "7");
    EXPECT_EQ(d.newValue, "8");

    entry.FIELDTYPE = QStringLiteral("STRING");
    // The old value is longer than the panel takes and is cut from 2000 to 1024 characters.
    entry.OLDVALUE = QByteArray(2000, 'a');
    entry.NEWVALUE = QByteArray("novo");
    d = audit::ShowFieldEntry(entry, false);
    EXPECT_EQ(d.oldValue.size(), 1024);
    EXPECT_EQ(d.newValue, "novo");

    QImage big(400, 200, QImage::Format_RGB32);
    big.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    entry.FIELDTYPE = QStringLiteral("BLOB");
    // Only the new value is a picture; the old one still holds the letters from the step above,
    // and the panel shows pictures all the same.
    entry.NEWVALUE = png;
    d = audit::ShowFieldEntry(entry, true);
    EXPECT_TRUE(d.asPictures);
    EXPECT_EQ(d.newPicture.size(), QSize(400, 200));
    // The longer side is brought down to 180 and the other follows in proportion: 400 by 200
    // becomes 180 by 90.
    EXPECT_EQ(audit::fitPicture(d.newPicture, 180).size(), QSize(180, 90));
    d = audit::ShowFieldEntry(entry, false);
    EXPECT_FALSE(d.asPictures);
}

} // namespace
