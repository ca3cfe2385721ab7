#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Some text fields hold a date as the decimal digits of its day number ("81234"):
// the cancellation date `DataMov`, PRO:ULTIMAATUALIZA, the registration dates.
namespace rt {

// The digits of the day number, no padding ("0" for no date).
QString dayToDigits(int32_t day);

// The numeric value of such a text, as the runtime converts a string to a number:
// blanks around it are ignored; text that is not a whole number gives 0.
int32_t dayFromDigits(QStringView text);

} // namespace rt
