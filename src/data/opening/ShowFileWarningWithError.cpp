/*
 * Composes a numbered warning, shows it, waits for the answer and halts the program if the warning
 * calls for it.
 */
#include "data/opening/ShowFileWarning.h"

#include "data/opening/FileWarning.h"
#include "data/opening/SavedFileError.h"

#include "platform/win/Termination.h"

namespace data {

QCoro::Task<int> ShowFileWarningWithError(int number, QString text1, QString text2,
                                          FileErrorState current)
{
    auto &saved = SavedFileError::ofCurrentContext();
    const auto error = FileWarningError::from(saved, current);
    // Cleared before the first wait and even for an unknown number, so no later warning repeats
    // it; error holds its own copy.
    saved.clear();

    const auto warning = FileWarning::compose(number, error, text1, text2);
    if (!warning)
        co_return 0;
    win::Message message = warning->message();
    const int answer = co_await win::message(std::move(message));
    if (warning->endsProgram(answer)) {
        QString haltText = warning->haltText;
        co_await win::halt(fileWarningHaltStatus, std::move(haltText));
    }
    co_return answer;
}

} // namespace data
