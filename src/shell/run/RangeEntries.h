#pragma once

#include "shell/run/SelectionDeclaration.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>

namespace files {
class DataFile;
}

namespace shell {

// Calls a procedure registered by name (a lookup of another folder) with the request
// the caller set; nothing when none is registered.
QCoro::Task<> callNamed(QString procedure);

// An entry of a range of texts bound to a text global of `width` characters: a blank
// entry is not looked up; another is read by `find` (the file's key, with its own case
// rules) and kept as typed when found; one that is not there calls the lookup, whose
// choice the global takes, marked as picked in `file` (PickedBounds). Values typed before
// come back (six of them).
SelectionEntry textRangeEntry(const QString &control, const QString &prompt, QString &global,
                              int width, files::DataFile &file, int keyField,
                              std::function<bool()> find, win::Procedure lookup);

// A stock-room code entry ("@n03") bound to `global`, checked on OK, with its "..."
// lookup through PesquisaTrevolandimes and the room's name beside it.
SelectionEntry roomRangeEntry(const char *control, const char *prompt, const char *tip,
                              int32_t &global, const char *button, const char *nameControl);
// A date entry ("@d06") bound to `global`.
SelectionEntry dateRangeEntry(const char *control, const char *prompt, int32_t &global);

} // namespace shell
