#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>

namespace purchases {

// "Importa NF-e" of the imported NF-e list: runs the batch import and gives the time it
// took as hours, minutes and seconds, right for a run that passes midnight. The clock
// (hundredths of a second since midnight) is given so that such a run can be tested.
QCoro::Task<QString> runTimedImport(std::function<int32_t()> clock,
                                    std::function<QCoro::Task<>()> process);

} // namespace purchases
