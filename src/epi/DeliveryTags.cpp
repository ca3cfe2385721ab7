/*
 * Keeps a sorted set of tagged deliveries and tells which rows a browse shows in each of its three
 * modes, which follow one another in a ring.
 */
#include "epi/DeliveryTags.h"

#include "data/files/EPI.h"

namespace epi {

DeliveryTag DeliveryTags::ofBuffer()
{
    const auto &epi = data::EPI.rec();
    return {int(epi.CODIGOEMPRESA.value()), int(epi.MATRICULA.value()),
            int32_t(epi.DATAENTREGA.value()), int(epi.CA.value())};
}

bool DeliveryTags::toggle(const DeliveryTag &tag)
{
    if (m_tags.erase(tag) > 0)
        return false;
    m_tags.insert(tag);
    return true;
}

void DeliveryTags::tagOnly(const std::vector<DeliveryTag> &deliveries)
{
    m_tags = std::set<DeliveryTag>(deliveries.begin(), deliveries.end());
}

// Each delivery is looked up in the old set while the new one fills, so two deliveries that share
// a tag flip together instead of undoing each other.
void DeliveryTags::reverse(const std::vector<DeliveryTag> &deliveries)
{
    std::set<DeliveryTag> reversed;
    for (const DeliveryTag &tag : deliveries)
        if (!isTagged(tag))
            reversed.insert(tag);
    m_tags = std::move(reversed);
}

bool DeliveryTags::holdsConsumer(int department, int consumer) const
{
    // Tags sort by department, then consumer, so the lowest date and CA land on the consumer's
    // first tag. Asked for consumer 6 with tags of 5 and 7, it lands on 7 and answers false.
    const auto from = m_tags.lower_bound(DeliveryTag{department, consumer, INT32_MIN, INT32_MIN});
    return from != m_tags.end() && from->department == department && from->consumer == consumer;
}

bool DeliveryTags::shows(Show mode, bool tagged)
{
    switch (mode) {
    case Show::Tagged:
        return tagged;
    case Show::Untagged:
        return !tagged;
    case Show::All:
        break;
    }
    return true;
}

DeliveryTags::Show DeliveryTags::next(Show mode)
{
    switch (mode) {
    case Show::All:
        return Show::Tagged;
    case Show::Tagged:
        return Show::Untagged;
    case Show::Untagged:
        break;
    }
    return Show::All;
}

const char *DeliveryTags::caption(Show mode)
{
    switch (mode) {
    case Show::Tagged:
        return "Mostra Marcados";
    case Show::Untagged:
        return "Mostra Desmarcados";
    case Show::All:
        break;
    }
    return "Mostra Todos";
}

} // namespace epi
