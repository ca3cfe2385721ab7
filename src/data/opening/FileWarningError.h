#pragma once

#include "data/opening/FileErrorState.h"
#include "data/opening/SavedFileError.h"

#include <QString>

namespace data {

// The error a numbered warning reports: the saved one when a code is saved, else the
// current one; codes 90 and 100 give the storage's own text and code.
struct FileWarningError
{
    int code = 0;
    QString text; // "Arquivo não encontrado (2)", at most 150 characters

    static constexpr int maxLength = 150;
    static FileWarningError from(const SavedFileError &saved, const FileErrorState &current);
};

// Text without its trailing blanks.
QString clippedText(const QString &text);

} // namespace data
