#pragma once

#include "platform/report/PageSetup.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

namespace abc {

// Where the chart print goes: what the chart window's page set-up chose.
struct ChartPrinter
{
    QString name; // the device; empty: the default printer
    report::PageSetup page{report::paper::A4, 0, 0, true, report::Unit::Millimetres};
};

// The chart under the company logo on one page (landscape A4 unless the page set-up
// chose otherwise), straight to the printer: no question, no output chooser. The chart
// comes in memory, so a window printing at the same moment never puts its chart on
// this page.
QCoro::Task<> GraficosImprime1(QImage chart, ChartPrinter printer = {});

} // namespace abc
