/*
 * Opens a file at its first take and closes it at its last release, by a use count kept with the
 * file.
 */
#include "data/FileUse.h"

#include "platform/files/FileErrors.h"

namespace data {

namespace {

void openOrCreate(files::DataFile &file)
{
    if (file.open())
        return;
    if (files::errorCode() == files::FileNotFound && file.createIfMissing())
        file.open();
}

FileUse::Opener &opener()
{
    static FileUse::Opener current = openOrCreate;
    return current;
}

} // namespace

void FileUse::setOpener(Opener newOpener)
{
    opener() = newOpener ? std::move(newOpener) : Opener(openOrCreate);
}

void FileUse::take(files::DataFile &file)
{
    int &count = file.useCount();
    if (count == 0)
        opener()(file);
    // Counted even when the opening failed, so that each take still pairs with one release.
    ++count;
}

void FileUse::release(files::DataFile &file)
{
    int &count = file.useCount();
    if (count <= 0)
        return;
    if (--count == 0)
        file.close();
}

} // namespace data
