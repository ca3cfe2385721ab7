/*
 * Shows the queued pages in a preview window, suspends until it closes and rewrites the queue with
 * the pages to print. Recorder and queue are held by reference across the wait, so both must
 * outlive the coroutine.
 */
#include "ui/preview/ITPreviewer1.h"

#include "platform/rt/Context.h"
#include "platform/rt/Text.h"
#include "ui/preview/PreviewPages.h"
#include "ui/preview/PreviewWindow.h"
#include "ui/preview/PrinterChooser.h"

namespace ui {

QCoro::Task<int> ITPreviewer1(const report::PageRecorder &recorder, PreviewQueue &queue,
                              PreviewOptions options)
{
    queue.printerName.clear();
    queue.outputFile.clear();
    if (queue.pages.isEmpty())
        co_return 0;

    const PreviewPages pages(recorder, queue.pages);
    // Taken before the window opens, as the printer chosen there is compared with it afterwards.
    const QString openingPrinter = PrinterChooser::currentPrinter();
    rt::Context &context = rt::Context::current();

    PreviewWindow window(pages, options);
    window.open();
    if (options.maximised)
        window.showMaximized();
    context.pushProcedure(PreviewWindow::procedureName);
    window.start();
    co_await window.closed();
    context.popProcedure();

    // Emptied before the choice is tested, so a cancelled preview leaves nothing to print.
    queue.pages.clear();
    if (!window.printChosen())
        co_return 0;
    for (int position : window.marks().printOrder(window.copies()))
        queue.pages << pages.recorded(position);
    if (const auto &chosen = window.chosenPrinter()) {
        // A file wins over a printer name, so at most one of the two fields is filled.
        if (!chosen->outputFile.isEmpty())
            queue.outputFile = chosen->outputFile;
        else if (rt::compareNoCase(chosen->printerName, openingPrinter) != 0)
            queue.printerName = chosen->printerName;
    }
    co_return 1;
}

} // namespace ui
