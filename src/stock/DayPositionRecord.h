#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace files {
class DataFile;
class Key;
} // namespace files

namespace stock {

// Reads the record whose key `setKey` puts into the cleared buffer. True when found; false
// when there is none, the buffer cleared again with that key, ready to add; nothing when the
// read failed (the error current). A watch() just before applies to its read.
std::optional<bool> getOrClear(files::DataFile &file, const files::Key &key,
                               const std::function<void()> &setKey);

// The room and product's position of `day` in the POSESTOK buffer, by the same rule.
std::optional<bool> getOrClearPosition(quint32 room, const QString &product, int32_t day);
// The POSESTOK buffer cleared to that position's key, ready to add.
void clearPosition(quint32 room, const QString &product, int32_t day);

} // namespace stock
