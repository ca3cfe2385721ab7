/*
 * Presents a data file as a target for the general open routine: the steps forward to the file,
 * and those that return a number give 0 for success or the file error code.
 */
#include "DataFileOpenTarget.h"

#include "data/conversion/CheckFileConversion.h"
#include "data/opening/OpenDataFile.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

namespace data {

namespace {
// Reads the code right after the failed call, before another file operation can replace it.
int result(bool ok)
{
    return ok ? 0 : files::errorCode();
}
} // namespace

int DataFileOpenTarget::open(int mode)
{
    return result(m_file.open(mode));
}

void DataFileOpenTarget::recover()
{
    m_file.send(QStringLiteral("Recover=10"));
}

int DataFileOpenTarget::create()
{
    return result(m_file.createIfMissing());
}

int DataFileOpenTarget::buildKeys()
{
    return result(m_file.buildKeys());
}

QCoro::Task<bool> DataFileOpenTarget::convert(int mode)
{
    return CheckFileConversion(m_file, mode);
}

QString DataFileOpenTarget::name() const
{
    // A name that is empty or only blanks gives way to the label.
    const QString name = m_file.name().trimmed();
    return name.isEmpty() ? m_file.label() : name;
}

FileErrorState DataFileOpenTarget::error() const
{
    return FileErrorState::current();
}

QCoro::Task<bool> OpenDataFile(files::DataFile &file, OpenOptions options)
{
    // The target lives in this coroutine's frame, so it outlasts the awaited call; the file is
    // held by reference and must outlive the task.
    DataFileOpenTarget target(file);
    const bool open = co_await OpenDataFile(target, options);
    co_return open;
}

} // namespace data
