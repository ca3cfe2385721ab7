#pragma once

namespace win {

// The 100 evenly spread values of a numeric key between its first and last record,
// that place a keyed browse's scroll-bar thumb. Each browse keeps its own generator.
class RealSteps
{
public:
    void init(double high, double low);
    double step(); // the next value: 1st low, 100th high, then on beyond high

private:
    double m_low = 0;
    double m_high = 0;
    double m_width = 0;
    long m_counter = 0;
};

} // namespace win
