#pragma once

#include "data/FileUse.h"

#include "platform/rt/Context.h"

#include <initializer_list>
#include <vector>

namespace data {

// Takes files for as long as a procedure lives and releases them in its own context,
// whichever context is current when the procedure ends.
class FileUseGuard
{
public:
    FileUseGuard(std::initializer_list<files::DataFile *> files);
    explicit FileUseGuard(std::vector<files::DataFile *> files); // a declared list
    ~FileUseGuard();
    FileUseGuard(const FileUseGuard &) = delete;
    FileUseGuard &operator=(const FileUseGuard &) = delete;

private:
    rt::Context *m_context;
    std::vector<files::DataFile *> m_files;
};

} // namespace data
