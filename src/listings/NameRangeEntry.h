#pragma once

#include "shell/run/SelectionDeclaration.h"

#include <QString>
#include <functional>

namespace files {
class DataFile;
}

namespace listings {

// An entry of a code range bound to a number global, read by `find` and shown with its
// name beside it (30 characters unless told).
shell::SelectionEntry codeRangeEntry(const QString &control, const QString &prompt,
                                     const QString &tip, int32_t &global, files::DataFile &file,
                                     int codeField, int nameField, std::function<bool()> find,
                                     win::Procedure lookup,
                                     const QString &picture = QStringLiteral("@n06"),
                                     int nameWidth = 30);

} // namespace listings
