#pragma once

#include <QString>
#include <atomic>

namespace stock {

// DataMov: the cancellation date the cancellation-date windows chose, as the digits of
// its day number (STRING(8)); shared by every window, as the windows set it.
QString dataMov();
void setDataMov(const QString &digits); // kept as STRING(8): cut and blank-padded

// GLO:ConfirmaCancelamento: 1 when the user confirmed the cancellation date.
extern std::atomic<int> confirmaCancelamento;

} // namespace stock
