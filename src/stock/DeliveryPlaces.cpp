/*
 * Finds the room and product of the delivery in the EPI buffer, from its own fields or else
 * through an index of the catalogue by CA.
 */
#include "stock/DeliveryPlaces.h"

#include "data/files/EPI.h"
#include "data/files/PRODUTO.h"

namespace stock {

std::optional<DeliveryPlaces::Place> DeliveryPlaces::of()
{
    const auto &epi = data::EPI.rec();
    const QString product = epi.CODIGOPRODUTO.clipped();
    if (!product.isEmpty())
        return Place{quint32(epi.CODIGOFILIAL), product};
    if (!m_loaded)
        load();
    const auto found = m_byCa.constFind(qint64(epi.CA));
    if (found == m_byCa.cend())
        return std::nullopt;
    return *found;
}

void DeliveryPlaces::load()
{
    m_loaded = true;
    auto &pro = data::PRODUTO.rec();
    pro.clear();
    data::PRODUTO.set(pro.CHAVE_01);
    while (data::PRODUTO.next()) {
        const qint64 ca = pro.CA;
        if (ca == 0)
            continue;
        // A repeated CA empties its entry but keeps it, so a third product cannot fill it again
        // and of() answers nothing.
        const auto found = m_byCa.find(ca);
        if (found == m_byCa.end())
            m_byCa.insert(ca, Place{quint32(pro.CODIGOFILIAL), pro.CODIGOPRODUTO.clipped()});
        else
            *found = std::nullopt;
    }
}

} // namespace stock
