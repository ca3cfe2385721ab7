#pragma once

#include <QCoro/QCoroTask>
#include <QImage>

namespace abc {

// The chart under the company logo on one landscape A4 page, straight to the printer:
// no question, no output chooser. The chart comes in memory, so a window printing at
// the same moment never puts its chart on this page.
QCoro::Task<> GraficosImprime1(QImage chart);

} // namespace abc
