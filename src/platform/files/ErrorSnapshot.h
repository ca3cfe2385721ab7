#pragma once

#include <QString>

namespace files {

// The whole error state of a context, kept to be given back to it later (a warning
// shown after other file operations have run).
struct ErrorSnapshot
{
    int code = 0;
    QString text;
    QString fileCode;
    QString fileText;
    QString file;
    QString key;
};
ErrorSnapshot takeError();
void restoreError(const ErrorSnapshot &snapshot);

} // namespace files
