#pragma once

#include "shell/run/SelectionDeclaration.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace files {
class DataFile;
}

namespace listings {

// Calls a browse registered by name (a lookup of another folder) with the request the
// caller set; nothing when none is registered.
QCoro::Task<> callNamed(QString procedure);

// An entry of a name range bound to a text global: a blank entry is not looked up;
// another name is read by the file's name key (its own case rules), and one that is
// not there calls the lookup, whose choice the global takes. Values typed earlier
// come back (six of them).
shell::SelectionEntry nameRangeEntry(const QString &control, const QString &prompt, QString &global,
                                     files::DataFile &file, int nameField,
                                     std::function<bool()> find, win::Procedure lookup);

// An entry of a code range bound to a number global, read by `find` and shown with its
// name beside it (30 characters).
shell::SelectionEntry codeRangeEntry(const QString &control, const QString &prompt,
                                     const QString &tip, int32_t &global, files::DataFile &file,
                                     int codeField, int nameField, std::function<bool()> find,
                                     win::Procedure lookup);

} // namespace listings
