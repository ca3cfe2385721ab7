#pragma once

#include "platform/report/PdfDocumentInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

// Appends an incremental update to a finished PDF: a new document information
// dictionary, and (when `pageTitles` is not empty) an outline with one parent item
// titled `parentTitle` and one item per page under it, pointing at the pages in
// order. The original bytes stay untouched. Returns false with an empty `pdf` left
// as it was when the file's structure cannot be read.
class PdfUpdate
{
public:
    static bool append(QByteArray &pdf, const PdfDocumentInfo &info, const QString &parentTitle,
                       const QStringList &pageTitles);

    // A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
    static QByteArray textString(const QString &text);
};

} // namespace report
