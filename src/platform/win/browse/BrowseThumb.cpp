/*
 * Turns a key value into a scroll bar position by searching a table of 100 key values spread
 * between two ends. build fills the table and keeps the case rule that positionOf compares with; a
 * kind without keys leaves the table empty.
 */
#include "platform/win/browse/BrowseThumb.h"

#include "platform/win/browse/RealSteps.h"
#include "platform/win/browse/StringSteps.h"

#include <cmath>

namespace win {

using files::expr::Value;

void BrowseThumb::build(const Value &first, const Value &last, bool integer, int keyLength,
                        unsigned char flags, bool noCase)
{
    m_steps.clear();
    m_noCase = noCase;
    if (m_kind == ThumbKind::Numeric) {
        RealSteps steps;
        // RealSteps takes the last value before the first, StringSteps the other way round.
        steps.init(last.toNumber().toDouble(), first.toNumber().toDouble());
        for (int i = 0; i < 100; ++i) {
            double v = steps.step();
            if (integer)
                v = std::trunc(v);
            // Text that does not parse counts as zero.
            const auto number = rt::Decimal::parse(QString::number(v, 'f', integer ? 0 : 4));
            m_steps.push_back(Value::number(number.value_or(rt::Decimal())));
        }
    } else if (m_kind == ThumbKind::Text) {
        StringSteps steps;
        steps.init(keyLength, flags, false, first.toText(), last.toText());
        for (int i = 0; i < 100; ++i)
            m_steps.push_back(Value::string(steps.step()));
    }
}

int BrowseThumb::compare(const Value &a, const Value &b) const
{
    if (m_noCase && a.isString() && b.isString())
        return Value::compare(Value::string(a.toText().toUpper()),
                              Value::string(b.toText().toUpper()));
    return Value::compare(a, b);
}

int BrowseThumb::positionOf(const Value &key) const
{
    // The first step (counted from 1) at or above the key; the first shows as 0 and a
    // key above every step as 100.
    if (m_steps.empty())
        return 0;
    // With steps 10, 20, 30 and so on, a key of 20 gives 2 and a key of 10 or less gives 0, so 1
    // is not returned.
    for (int i = 0; i < int(m_steps.size()); ++i)
        if (compare(m_steps[size_t(i)], key) >= 0)
            return i == 0 ? 0 : i + 1;
    return 100;
}

} // namespace win
