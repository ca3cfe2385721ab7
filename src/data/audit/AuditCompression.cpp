#include "data/audit/AuditCompression.h"

#include <zlib.h>

namespace data {

namespace {

// One deflate state a thread, reset for each image: setting one up and freeing its
// window for every entry cost more than compressing the record.
struct AuditDeflater
{
    z_stream stream{};
    bool ready = false;
    AuditDeflater() { ready = deflateInit(&stream, 9) == Z_OK; }
    ~AuditDeflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
    AuditDeflater(const AuditDeflater &) = delete;
    AuditDeflater &operator=(const AuditDeflater &) = delete;
};

} // namespace

std::optional<QByteArray> compressAuditImage(QByteArrayView bytes, int limit)
{
    thread_local AuditDeflater deflater;
    z_stream &z = deflater.stream;
    if (!deflater.ready || deflateReset(&z) != Z_OK)
        return std::nullopt;
    QByteArray out(limit, Qt::Uninitialized);
    z.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(limit);
    // The same stream as compress2 at level 9; an image that does not fit fails.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return std::nullopt;
    out.truncate(qsizetype(z.total_out));
    return out;
}

std::optional<QByteArray> inflateAuditImage(QByteArrayView stream, int limit)
{
    QByteArray out(limit, '\0');
    uLongf size = uLongf(limit);
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                   reinterpret_cast<const Bytef *>(stream.data()), uLong(stream.size())) != Z_OK)
        return std::nullopt;
    out.truncate(qsizetype(size));
    return out;
}

} // namespace data
