#pragma once

#include "platform/gridlib/CrossTab.h"
#include "platform/gridlib/GridSettings.h"
#include "platform/rt/Decimal.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <vector>

namespace gridlib {

// The library's folder (the program folder's grid-library folder), set at start-up;
// its settings file lives there.
QString &libraryFolder();

// A second grid run may always go on: each run keeps its data of its own.
bool A_DuplThread();

// The grand total a run starts from.
rt::Decimal InitTotal(const GridSettings &settings);

// The settings dialog on a context of its own; the caller waits for its answer: true
// when the user confirmed (the settings are then kept in the folder's file).
QCoro::Task<bool> Ask_RptSettings(GridSettings &settings, QString folder);
using SettingsDialog = std::function<QCoro::Task<bool>(GridSettings &)>;
void setSettingsDialog(SettingsDialog dialog); // tests; empty: the library's own

// Places the columns side by side from 0 within the available width (each at the
// running sum of the widths before it); false when there is no column to place.
bool PosnCols(std::vector<CrossTabColumn> &columns, int available);
// Between fitting passes: the library's scale for the next pass; true stops fitting.
// This library keeps its scale: the grid is fitted by its own column sets.
bool CTFitToPage(int fitPass, bool &sizing);
int CTMax(int a, int b);

// Esc pressed during a run: the new GoOn. Loading (phase 1): 99 abandons, 2 ends the
// loading as complete, 1 goes on; printing (phase 0): anything but 1 abandons.
QCoro::Task<int> User_Interrupt(int goOn, int phase);
using InterruptQuestion = std::function<QCoro::Task<int>(int goOn, int phase)>;
void setUserInterrupt(InterruptQuestion question); // tests; empty: the library's own

} // namespace gridlib
