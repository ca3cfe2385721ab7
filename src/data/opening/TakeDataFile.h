#pragma once

#include "data/opening/OpenDataFile.h"

#include <QCoro/QCoroTask>

namespace files {
class DataFile;
}

namespace data {

// Takes a data file for a procedure as FileUse::take does, but opens it through the
// checked opening when this context's use counter is 0. Resumes with false, counting
// nothing, when the file could not be opened (the warning has been shown).
QCoro::Task<bool> TakeDataFile(files::DataFile &file);
QCoro::Task<bool> TakeDataFile(files::DataFile &file, OpenOptions options);

} // namespace data
