/*
 * Holds the audit compressor to zlib's own output, byte for byte, and to its size limit. Both
 * tests compress several images in a row, so anything left over from one image would spoil a later
 * one.
 */
#include "data/audit/AuditCompression.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray compressedByZlib(const QByteArray &bytes)
{
    // compressBound gives the worst case, so the buffer always suffices; compress2 then sets size
    // to the length really written.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), 9);
    out.truncate(qsizetype(size));
    return out;
}

// Stored entries must stay readable by any zlib: the streams are those of compress2 at
// level 9, one image after another.
TEST(AuditCompressionTest, EachImageGivesTheStreamOfCompress2AndInflatesBack)
{
    QByteArray record(2000, ' ');
    for (int i = 0; i < record.size(); i += 7)
        record[i] = char('A' + i % 26);
    // The record comes first and last: its stream must be the same after other images, the empty
    // one among them.
    for (const QByteArray &image :
         {record, QByteArray(), QByteArray("PRODUTO"), QByteArray(4000, '\0'), record}) {
        const std::optional<QByteArray> stream = data::compressAuditImage(image, 8000);
        ASSERT_TRUE(stream.has_value());
        EXPECT_EQ(*stream, compressedByZlib(image));
        EXPECT_EQ(data::inflateAuditImage(*stream, 8000), image);
    }
}

TEST(AuditCompressionTest, AStreamLongerThanTheLimitFailsAndTheNextImageIsWhole)
{
    QByteArray noise(3000, '\0');
    // A fixed seed gives the same bytes on every run, and they are too irregular for 3000 of them
    // to fit in 100.
    quint32 seed = 7;
    for (char &c : noise) {
        seed = seed * 1103515245 + 12345;
        c = char(seed >> 16);
    }
    EXPECT_EQ(data::compressAuditImage(noise, 100), std::nullopt);
    const std::optional<QByteArray> next = data::compressAuditImage("DEPARTAMENTO", 100);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(data::inflateAuditImage(*next, 100), QByteArray("DEPARTAMENTO"));
}

} // namespace
