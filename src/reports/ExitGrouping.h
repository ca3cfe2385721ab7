#pragma once

namespace reports {

// How the exit reports group the exits of a stock room: by exit date, by department,
// or by consumer (the employee within the department).
enum class ExitGrouping
{
    ByDate,
    ByDepartment,
    ByConsumer
};

} // namespace reports
