#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace data {

// zlib streams of the audit images: compress2 at level 9, at most `limit` bytes out.
std::optional<QByteArray> compressAuditImage(QByteArrayView bytes, int limit);

// The bytes back from a stream; nullopt when it is not a whole zlib stream or would
// inflate beyond `limit` bytes.
std::optional<QByteArray> inflateAuditImage(QByteArrayView stream, int limit);

} // namespace data
