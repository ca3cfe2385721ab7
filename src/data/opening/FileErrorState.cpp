/*
 * Copies the runtime's four error values by position, in field order.
 */
#include "FileErrorState.h"

#include "platform/files/FileErrors.h"

namespace data {

FileErrorState FileErrorState::current()
{
    return {files::errorCode(), files::error(), files::fileErrorCode(), files::fileError()};
}

} // namespace data
