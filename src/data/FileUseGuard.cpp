/*
 * Takes a list of files in order on construction and releases them in reverse on destruction, in
 * the context remembered at the start.
 */
#include "data/FileUseGuard.h"

namespace data {

FileUseGuard::FileUseGuard(std::initializer_list<files::DataFile *> files)
    : m_context(&rt::Context::current()), m_files(files)
{
    for (files::DataFile *file : m_files)
        FileUse::take(*file);
}

FileUseGuard::FileUseGuard(std::vector<files::DataFile *> files)
    : m_context(&rt::Context::current()), m_files(std::move(files))
{
    for (files::DataFile *file : m_files)
        FileUse::take(*file);
}

FileUseGuard::~FileUseGuard()
{
    // Use counts belong to a context, so releasing in another would lower the wrong ones.
    rt::ContextScope scope(*m_context);
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
        FileUse::release(**it);
}

} // namespace data
