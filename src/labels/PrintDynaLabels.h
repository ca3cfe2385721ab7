#pragma once

#include <QCoro/QCoroTask>

namespace labels {

// A label report on the report runner: the definition chosen first, then the
// question, the labels of the report's range after the used positions of the sheet,
// and the preview, the printer or a file.
QCoro::Task<> runLabelReport(int number);

QCoro::Task<> PrintDynaLabels_1(); // manufacturers
QCoro::Task<> PrintDynaLabels_2(); // suppliers
QCoro::Task<> PrintDynaLabels_3(); // products
QCoro::Task<> PrintDynaLabels_4(); // the sender
QCoro::Task<> PrintDynaLabels_5(); // representatives
QCoro::Task<> PrintDynaLabels_6(); // products with bar code

} // namespace labels
