#pragma once

#include "platform/report/PageRecorder.h"
#include "ui/preview/PreviewOptions.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace ui {

// A report's page queue as the preview takes and gives it back.
struct PreviewQueue
{
    // Recorded pages (0-based indexes of the recorder), in page order. On return:
    // the pages to print, the marked ones in page order repeated once per copy, or
    // empty when the user did not choose to print.
    QList<int> pages;
    // Where to print when the user chose another printer than the one at opening (or
    // a PDF file) in "Selecione a Impressora"; both empty keep the current printer.
    // The preview never prints itself: the caller prints the queue, once.
    QString printerName;
    QString outputFile;
};

// The print preview. Returns 1 when the user chose to print (the caller then prints
// `queue.pages`), 0 otherwise. An empty queue returns 0 without a window. Runs on
// the caller's context; the caller's windows wait until it closes.
QCoro::Task<int> ITPreviewer1(const report::PageRecorder &recorder, PreviewQueue &queue,
                              PreviewOptions options = {});

} // namespace ui
