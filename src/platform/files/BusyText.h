#pragma once

#include <QString>

namespace files {

// What a write that gave up waiting for another station's lock tells the user: which
// file, and that nothing was written.
QString busyText(const QString &fileLabel);

} // namespace files
