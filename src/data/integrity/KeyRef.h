#pragma once

#include "platform/files/DataFile.h"
#include "platform/files/Key.h"

#include <functional>

namespace data {

// A key of a file named as data: gives the key object of the current context's
// record buffer, which is what the file operations take.
using KeyRef = std::function<const files::Key &()>;

template <class R> KeyRef keyOf(files::File<R> &file, files::Key R::*key)
{
    return [&file, key]() -> const files::Key & { return file.rec().*key; };
}

} // namespace data
