#pragma once

#include <QCoro/QCoroTask>

namespace files {
class DataFile;
}

namespace data {

// The checked opening's way to the layout conversion: converts `file` when it is one
// of the files whose layout changed and an older layout is found, then opens it in
// `mode` (files of other kinds are simply opened again). Resumes with false when the
// file is now open, true in every other case.
QCoro::Task<bool> CheckFileConversion(files::DataFile &file, int mode);

} // namespace data
