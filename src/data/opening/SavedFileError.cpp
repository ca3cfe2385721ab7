/*
 * Stores error copies in a per-context slot, texts cut to 255 characters.
 */
#include "SavedFileError.h"

#include "platform/rt/Context.h"

namespace data {

void SavedFileError::save(const FileErrorState &error)
{
    code = error.code;
    text = error.text.left(255);
    // Blank or non-numeric code text becomes 0.
    fileCode = error.fileCode.trimmed().toInt();
    fileText = error.fileText.left(255);
}

SavedFileError &SavedFileError::ofCurrentContext()
{
    return rt::Context::current().slot<SavedFileError>();
}

} // namespace data
