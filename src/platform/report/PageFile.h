#pragma once

#include "platform/report/Page.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace report {

// The byte form of one recorded page, as kept in a temporary page file: the items in
// drawing order, texts in UTF-8, then the page's fonts and colours, each once.
class PageFile
{
public:
    // Encodes into `buffer`, which keeps its capacity for the next page; the bytes
    // stay valid until the buffer is used again.
    static QByteArrayView encode(const Page &page, QByteArray &buffer);
    static QByteArray encode(const Page &page);
    // nullopt when the bytes are not a whole page of this format.
    static std::optional<Page> decode(QByteArrayView bytes);

    // A temporary page lives as long as its run: written without waiting for the disk
    // (a long report ends thousands of pages); false when any byte could not be written
    // (the recorder then stops the run, and its folder goes with whatever is in it).
    static bool write(const QString &fileName, const Page &page, QByteArray &buffer);
    static std::optional<Page> read(const QString &fileName);
};

} // namespace report
