#pragma once

namespace data {

// Keeps the current error in this context's SavedFileError, then rolls back the
// context's transaction, so that the next numbered warning shows the failure that
// caused the rollback.
void SaveErrorAndRollback();

} // namespace data
