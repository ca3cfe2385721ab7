#pragma once

#include "platform/report/PageSetup.h"

#include <QCoro/QCoroTask>
#include <QImage>

namespace abc {

// The paper of the chart print: what the chart window's page set-up chose.
struct ChartPrinter
{
    report::PageSetup page{report::paper::A4, 0, 0, true, report::Unit::Millimetres};
};

// The chart under the company logo on one page (landscape A4 unless the page set-up
// chose otherwise), straight to the session's printer (or to "GraficosImprime1.PDF" where
// the pages go to a file): no question, no output chooser. The chart
// comes in memory, so a window printing at the same moment never puts its chart on
// this page.
QCoro::Task<> GraficosImprime1(QImage chart, ChartPrinter printer = {});

} // namespace abc
