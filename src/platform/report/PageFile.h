#pragma once

#include "platform/report/Page.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace report {

// The byte form of one recorded page, as kept in a temporary page file.
class PageFile
{
public:
    static QByteArray encode(const Page &page);
    // nullopt when the bytes are not a page of this format.
    static std::optional<Page> decode(const QByteArray &bytes);

    // A temporary page lives as long as its run: written without waiting for the disk
    // (a long report ends thousands of pages); false when any byte could not be written
    // (the recorder then stops the run, and its folder goes with whatever is in it).
    static bool write(const QString &fileName, const Page &page);
    static std::optional<Page> read(const QString &fileName);
};

} // namespace report
