#pragma once

#include "data/opening/FileErrorState.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace data {

// Shows numbered warning `number` (1 to 38) with two texts and resumes with the
// answer code. The error it reports is this context's saved error when one is saved,
// else the current one; the saved error is cleared whatever the number. A warning
// that ends the program halts (through the halt hook) after its box closes; the
// caller then just returns. Any other number shows nothing and answers 0.
QCoro::Task<int> ShowFileWarning(int number, QString text1, QString text2);
QCoro::Task<int> ShowFileWarningText(int number, QString text1);
QCoro::Task<int> ShowFileWarningNoText(int number);

// The same, reporting `current` as the current error (for callers that hold it).
QCoro::Task<int> ShowFileWarningWithError(int number, QString text1, QString text2,
                                          FileErrorState current);

// Status the program ends with after a warning that ends it.
constexpr int fileWarningHaltStatus = 1;

} // namespace data
