#pragma once

#include <compare>
#include <cstdint>
#include <set>
#include <vector>

namespace epi {

// What tags a delivery: two deliveries of one consumer on the same day with the same
// CA share one tag.
struct DeliveryTag
{
    int department = 0;
    int consumer = 0;
    int32_t date = 0;
    int ca = 0;
    auto operator<=>(const DeliveryTag &) const = default;
};

// The deliveries tagged in one deliveries browse, handed to the supply-form print.
class DeliveryTags
{
public:
    enum class Show
    {
        All,
        Tagged,
        Untagged,
    };

    // The delivery in EPI's record buffer.
    static DeliveryTag ofBuffer();

    bool isEmpty() const { return m_tags.empty(); }
    bool isTagged(const DeliveryTag &tag) const { return m_tags.count(tag) > 0; }
    // Tags an untagged delivery, untags a tagged one; whether it is tagged now.
    bool toggle(const DeliveryTag &tag);
    void clear() { m_tags.clear(); }
    // Exactly these deliveries tagged (a consumer's, cancelled ones too).
    void tagOnly(const std::vector<DeliveryTag> &deliveries);
    // Of these deliveries, exactly those that were not tagged; every other tag goes.
    void reverse(const std::vector<DeliveryTag> &deliveries);
    // Some delivery of this consumer is tagged.
    bool holdsConsumer(int department, int consumer) const;

    // Whether a row shows in a mode; the mode after it ("Mostrar") and its caption.
    static bool shows(Show mode, bool tagged);
    static Show next(Show mode);
    static const char *caption(Show mode);

private:
    std::set<DeliveryTag> m_tags;
};

} // namespace epi
