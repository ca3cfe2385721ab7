#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Where printed pages go: a printer by device name, or a PDF file when the
// printer dialog was set to print to a file.
struct PrinterTarget
{
    QString printerName;
    QString outputFile;
};

// The printer dialog "Selecione a Impressora", awaited without blocking other windows.
class PrinterChooser
{
public:
    using Hook = std::function<QCoro::Task<std::optional<PrinterTarget>>(QWidget *parent)>;

    // nullopt when the user cancelled.
    static QCoro::Task<std::optional<PrinterTarget>> choose(QWidget *parent);
    // Replaces the dialog (tests, a program-wide printer setting); nullptr restores it.
    static void setHook(Hook hook);

    // The printer pages go to when nobody chooses one.
    static QString currentPrinter();
    static QString dialogTitle() { return QStringLiteral("Selecione a Impressora"); }
};

} // namespace ui
