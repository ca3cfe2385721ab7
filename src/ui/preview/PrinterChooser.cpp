#include "ui/preview/PrinterChooser.h"

#include "platform/rt/Context.h"
#include "platform/win/DialogWait.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {

PrinterChooser::Hook &hook()
{
    static PrinterChooser::Hook h;
    return h;
}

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

    QPrinter printer(QPrinter::HighResolution);
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    dialog->setObjectName(QStringLiteral("PrinterDialog"));
    dialog->setWindowTitle(dialogTitle());
    const int result = co_await win::awaitDialog(dialog);
    const bool accepted = dialog && result == QDialog::Accepted;
    delete dialog; // before the printer it points at
    if (!accepted)
        co_return std::nullopt;
    PrinterTarget target;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        target.outputFile = printer.outputFileName();
    else
        target.printerName = printer.printerName();
    co_return target;
}

} // namespace ui
