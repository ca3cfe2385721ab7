#pragma once

#include <QString>

namespace labels {

// The twelve digits a product's bar code label prints: the stored code read as a
// number, zero-filled; a stored thirteen-digit code gives its first twelve (its own
// check digit is computed again). Text that is not a number reads as 0.
QString labelBarCodeDigits(const QString &storedCode);

} // namespace labels
