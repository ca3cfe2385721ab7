#include "data/audit/AuditCompression.h"

#include <zlib.h>

namespace data {

std::optional<QByteArray> compressAuditImage(QByteArrayView bytes, int limit)
{
    QByteArray out(limit, '\0');
    uLongf size = uLongf(limit);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(bytes.data()), uLong(bytes.size()), 9) != Z_OK)
        return std::nullopt;
    out.truncate(qsizetype(size));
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
