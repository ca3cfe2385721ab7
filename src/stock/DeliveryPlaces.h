#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace stock {

// Where a delivery of protective equipment took its stock from. New deliveries keep
// their stock room and product; an older one counts where its CA names exactly one
// product of exactly one stock room, and nowhere otherwise.
class DeliveryPlaces
{
public:
    struct Place
    {
        quint32 room = 0;
        QString product;
    };

    // The delivery in the EPI buffer. The catalogue is read once, at the first older
    // delivery (PRODUTO taken by the caller; its buffer and position change then).
    std::optional<Place> of();

private:
    void load();

    bool m_loaded = false;
    QHash<qint64, std::optional<Place>> m_byCa; // none: more than one product holds it
};

} // namespace stock
