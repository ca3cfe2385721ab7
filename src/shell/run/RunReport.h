#pragma once

#include "shell/run/ReportDeclaration.h"

#include <QCoro/QCoroTask>

namespace shell::run {

// Runs a report on the caller's context; GLO:Resposta is 1 when it was printed or
// completed, 2 otherwise. The current folder is the same afterwards.
QCoro::Task<> runReport(const ReportDeclaration &report);

// The preview-and-print stage alone, for pages a caller recorded itself (the grids):
// the preview question as declared, then the preview with the printer as the only
// output, or the printer; a note when there is no page. Returns 1 when printed, else 2.
QCoro::Task<int> previewAndPrint(const ReportDeclaration &report,
                                 const report::PageRecorder &pages);

// Says that a page file could not be written (full disk, no temporary folder); the run
// then shows nothing rather than a preview with pages missing. `folderError`: why the
// pages' folder could not be made, when that was the cause.
QCoro::Task<> pagesNotRecorded(QString folderError = {});

} // namespace shell::run
