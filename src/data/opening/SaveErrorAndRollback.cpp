/*
 * Saves the error before rolling back, since the rollback can overwrite it.
 */
#include "SaveErrorAndRollback.h"

#include "data/opening/SavedFileError.h"

#include "platform/files/Transaction.h"

namespace data {

void SaveErrorAndRollback()
{
    SavedFileError::ofCurrentContext().save(FileErrorState::current());
    files::rollback();
}

} // namespace data
