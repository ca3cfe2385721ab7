#pragma once

#include <QCoro/QCoroTask>

namespace gridlib {
class CrossTab;
}

namespace shell::run {
class ProcessWindow;
}

namespace grids {

// Reads the run's WORK_6 in record order into the grid under the progress window
// ("Lendo Arquivo", per cent by bytes, 1000 records a tick), skipping blank row texts.
// Esc asks User_Interrupt. Answers GoOn: 1 loaded (also after a read error, which
// warning 35 names), 2 nothing to read, 99 abandoned. The window stays open.
QCoro::Task<int> loadGridCells(gridlib::CrossTab &tab, shell::run::ProcessWindow &window);

} // namespace grids
