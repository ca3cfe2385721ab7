#include "ui/preview/PrinterChooser.h"

#include "platform/rt/Context.h"
#include "platform/win/Latch.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace ui {

namespace {

PrinterChooser::Hook &hook()
{
    static PrinterChooser::Hook h;
    return h;
}

struct DialogAnswer
{
    win::Latch done;
    std::optional<PrinterTarget> target;
};

} // namespace

void PrinterChooser::setHook(Hook h)
{
    hook() = std::move(h);
}

QString PrinterChooser::currentPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

QCoro::Task<std::optional<PrinterTarget>> PrinterChooser::choose(QWidget *parent)
{
    if (hook())
        co_return co_await hook()(parent);

    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto answer = std::make_shared<DialogAnswer>();
    auto *dialog = new QPrintDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("PrinterDialog"));
    dialog->setWindowTitle(dialogTitle());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [printer, answer](int result) {
        if (result == QDialog::Accepted) {
            PrinterTarget target;
            if (printer->outputFormat() == QPrinter::PdfFormat)
                target.outputFile = printer->outputFileName();
            else
                target.printerName = printer->printerName();
            answer->target = target;
        }
        answer->done.open();
    });
    dialog->show();
    co_await answer->done.wait();
    co_return answer->target;
}

} // namespace ui
