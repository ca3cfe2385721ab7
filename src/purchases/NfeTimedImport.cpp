/*
 * Reads the clock right before and after awaiting the process, so time spent suspended counts; an
 * exception from it leaves no result.
 */
#include "purchases/NfeTimedImport.h"

#include "ui/TimeDiffClass.h"

namespace purchases {

QCoro::Task<QString> runTimedImport(std::function<int32_t()> clock,
                                    std::function<QCoro::Task<>()> process)
{
    const int32_t start = clock();
    co_await process();
    const int32_t end = clock();
    co_return ui::TimeDiffClass::elapsedTime(start, end, 2).trimmed();
}

} // namespace purchases
