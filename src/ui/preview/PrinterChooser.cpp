#include "ui/preview/PrinterChooser.h"

#include "platform/report/PrintDestination.h"
#include "platform/rt/Context.h"
#include "platform/win/DialogWait.h"

#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

PrinterChooser::Hook &hook()
{
    static PrinterChooser::Hook h;
    return h;
}

// The dialog over a printer set as the session prints: to a file, or on its printer.
// Answers the target chosen; nullopt when cancelled.
QCoro::Task<std::optional<PrinterTarget>> askPrinter(QWidget *parent, const QString &title,
                                                     const QString &objectName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (report::PrintDestination::fileChosen())
        printer.setOutputFormat(QPrinter::PdfFormat);
    else if (const QString name = report::PrintDestination::currentPrinter(); !name.isEmpty())
        printer.setPrinterName(name);
    // Printing to a file, the dialog offers a file, not its folder (which it refuses).
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        printer.setOutputFileName(QDir::current().filePath(QStringLiteral("Relatorio.pdf")));
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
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

} // namespace

void PrinterChooser::setHook(Hook h)
{
    hook() = std::move(h);
}

QString PrinterChooser::currentPrinter()
{
    return report::PrintDestination::currentPrinter();
}

QCoro::Task<std::optional<PrinterTarget>> PrinterChooser::choose(QWidget *parent)
{
    if (hook())
        co_return co_await hook()(parent);
    if (report::PrintDestination::toFile())
        co_return std::nullopt;
    co_return co_await askPrinter(parent, dialogTitle(), QStringLiteral("PrinterDialog"));
}

QCoro::Task<> PrinterChooser::setUp(QWidget *parent)
{
    const std::optional<PrinterTarget> chosen =
        co_await askPrinter(parent, setUpTitle(), QStringLiteral("PrinterSetUpDialog"));
    if (!chosen)
        co_return;
    if (chosen->printerName.isEmpty())
        report::PrintDestination::chooseFile();
    else
        report::PrintDestination::choosePrinter(chosen->printerName);
}

} // namespace ui
