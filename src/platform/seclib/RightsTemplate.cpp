/*
 * Splits a template at "|" into right names, where the position of a name is its bit in the rights
 * word.
 */
#include "platform/seclib/RightsTemplate.h"

namespace seclib {

RightsTemplate::RightsTemplate(const QString &text) : m_text(text)
{
    m_names = text.split(u'|');
    // The word has 32 bits, so a 33rd field and later ones are dropped.
    while (m_names.size() > bits)
        m_names.removeLast();
    for (QString &n : m_names)
        n = n.trimmed();
}

QString RightsTemplate::name(int bit) const
{
    return bit >= 0 && bit < m_names.size() ? m_names[bit] : QString();
}

QList<int> RightsTemplate::namedBits() const
{
    QList<int> result;
    for (int i = 0; i < m_names.size(); ++i)
        if (!m_names[i].isEmpty())
            result.append(i);
    return result;
}

int32_t RightsTemplate::namedMask() const
{
    // Unsigned, so that bit 31 can be set by a shift. "Access|Insert||Delete" names bits 0, 1 and
    // 3, giving 1 + 2 + 8 = 11.
    uint32_t mask = 0;
    for (int bit : namedBits())
        mask |= 1u << bit;
    return static_cast<int32_t>(mask);
}

} // namespace seclib
