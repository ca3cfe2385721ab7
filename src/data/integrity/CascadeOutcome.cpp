/*
 * Turns the error saved for the current context into an outcome, so the error must be saved before
 * failedWrite is called.
 */
#include "data/integrity/CascadeOutcome.h"

#include "data/opening/SavedFileError.h"
#include "data/triggers/WriteGuard.h"

namespace data {

CascadeOutcome CascadeOutcome::failedWrite(int warning, QString text1)
{
    const auto &saved = SavedFileError::ofCurrentContext();
    const QString refusal = writeRefusal(saved.code, saved.text);
    return refusal.isEmpty() ? failed(warning, std::move(text1)) : refused(refusal);
}

} // namespace data
