#pragma once

namespace listings {

// Keeps the run's date (day number) and clock in DataRelatorio and HoraRelatorio, as
// the product listings do before their preview question.
void stampReportRun();

} // namespace listings
