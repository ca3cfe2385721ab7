/*
 * Loads a keyed record into its file's buffer, or leaves the buffer cleared to that key so the
 * caller can add it.
 */
#include "stock/DayPositionRecord.h"

#include "data/files/POSESTOK.h"

#include "platform/files/FileErrors.h"

namespace stock {

std::optional<bool> getOrClear(files::DataFile &file, const files::Key &key,
                               const std::function<void()> &setKey)
{
    setKey();
    if (file.get(key))
        return true;
    // Only a missing record counts as absent; after any other error, adding could duplicate a
    // record that exists.
    if (files::errorCode() != files::RecordNotFound)
        return std::nullopt;
    setKey(); // a failed read leaves the buffer as it found it, or not
    return false;
}

void clearPosition(quint32 room, const QString &product, int32_t day)
{
    // A reference to the file's own buffer, so these values form the key the read uses.
    auto &pose = data::POSESTOK.rec();
    pose.clear();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    pose.ULTIMAATUALIZACAO = day;
}

std::optional<bool> getOrClearPosition(quint32 room, const QString &product, int32_t day)
{
    auto &pose = data::POSESTOK.rec();
    return getOrClear(data::POSESTOK, pose.CHAVEPRODUTO,
                      [&] { clearPosition(room, product, day); });
}

} // namespace stock
