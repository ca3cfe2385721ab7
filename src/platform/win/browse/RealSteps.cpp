/*
 * Steps evenly from low to high: after init(), call 1 of step() gives low and call 100 exactly
 * high.
 */
#include "platform/win/browse/RealSteps.h"

namespace win {

void RealSteps::init(double high, double low)
{
    m_low = low;
    m_high = high;
    m_width = (high - low) / 99.0;
    m_counter = 0;
}

double RealSteps::step()
{
    ++m_counter;
    if (m_counter == 1)
        return m_low;
    if (m_counter == 100)
        return m_high;
    return m_low + m_width * double(m_counter - 1);
}

} // namespace win
