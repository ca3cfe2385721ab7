#pragma once

#include <QString>

namespace data {

// The runtime's error state as the numbered warnings read it: the error code and
// text, and the storage's own code and text (the detail behind codes 90 and 100).
struct FileErrorState
{
    int code = 0;
    QString text;
    QString fileCode;
    QString fileText;

    // The current context's error after its last file operation.
    static FileErrorState current();
};

} // namespace data
