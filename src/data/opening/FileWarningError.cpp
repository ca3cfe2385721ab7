/*
 * Chooses between the saved and the current error and renders the choice as one line of text with
 * its code.
 */
#include "FileWarningError.h"

namespace data {

namespace {

bool hasStorageDetail(int code)
{
    return code == 90 || code == 100;
}

QString describe(const QString &text, const QString &code)
{
    // The cut comes after the code is added, so a long text loses the code first: 148 characters
    // plus " (90)" make 153, and the last three are dropped.
    return (clippedText(text) + QStringLiteral(" (") + code + u')')
        .left(FileWarningError::maxLength);
}

} // namespace

QString clippedText(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

FileWarningError FileWarningError::from(const SavedFileError &saved, const FileErrorState &current)
{
    if (saved.isSet()) {
        if (hasStorageDetail(saved.code))
            return {saved.code, describe(saved.fileText, QString::number(saved.fileCode))};
        return {saved.code, describe(saved.text, QString::number(saved.code))};
    }
    if (hasStorageDetail(current.code))
        return {current.code, describe(current.fileText, clippedText(current.fileCode))};
    return {current.code, describe(current.text, QString::number(current.code))};
}

} // namespace data
