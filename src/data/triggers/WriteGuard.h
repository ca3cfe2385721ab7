#pragma once

#include "platform/files/FileErrors.h"

#include <QString>
#include <functional>

namespace files {
class DataFile;
class RecordBase;
} // namespace files

namespace data {

// What a layer above the data files lets refuse a file's updates and deletes, checked by
// the file's trigger inside the writer's transaction (so every path that writes the file
// is covered). Returns the refusal's text, empty to let the write go on; `changed` is
// nullptr for a delete.
using WriteGuard =
    std::function<QString(const files::RecordBase &stored, const files::RecordBase *changed)>;

// A refused write fails with this error ("the record is held") and the guard's text.
constexpr int writeRefused = files::RecordLocked;

// One guard a file; an empty guard removes it.
void setWriteGuard(const files::DataFile &file, WriteGuard guard);
bool hasWriteGuard(const files::DataFile &file);
// false, with the error set, when the file's guard refuses.
bool writeAllowed(const files::DataFile &file, const files::RecordBase &stored,
                  const files::RecordBase *changed);

// The guard's text when an error saved from this context is its guard's last refusal
// (not a record another station holds), else empty.
QString writeRefusal(int code, const QString &text);

} // namespace data
