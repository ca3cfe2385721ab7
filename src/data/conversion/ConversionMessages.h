#pragma once

#include "data/opening/FileErrorState.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace data {

// The conversion error: "Conversão Impossível !" and what went wrong, with only an
// Abort button.
QCoro::Task<> showConversionError(QString detail);
// The detail for an error: its text (the storage's own for code 90) and the file.
QString conversionErrorDetail(const FileErrorState &error, const QString &file);
QString layoutMismatchDetail(const QString &file);

// The question for a file another station holds: true for Retry, false for Abort.
QCoro::Task<bool> askRetryFileInUse(QString file);

} // namespace data
