/*
 * Shorter forms that pass empty strings for missing texts and read the current context's error at
 * the call, before the returned task is awaited.
 */
#include "ShowFileWarning.h"

namespace data {

QCoro::Task<int> ShowFileWarning(int number, QString text1, QString text2)
{
    return ShowFileWarningWithError(number, std::move(text1), std::move(text2),
                                    FileErrorState::current());
}

QCoro::Task<int> ShowFileWarningText(int number, QString text1)
{
    return ShowFileWarning(number, std::move(text1), QString());
}

QCoro::Task<int> ShowFileWarningNoText(int number)
{
    return ShowFileWarning(number, QString(), QString());
}

} // namespace data
