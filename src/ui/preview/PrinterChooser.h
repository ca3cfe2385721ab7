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

// The printer dialog "Selecione a Impressora", awaited without blocking other windows,
// and the session's printer set-up.
class PrinterChooser
{
public:
    using Hook = std::function<QCoro::Task<std::optional<PrinterTarget>>(QWidget *parent)>;

    // nullopt when the user cancelled, or without a dialog when the session's pages go to
    // a file (report::PrintDestination): there is no printer to choose then.
    static QCoro::Task<std::optional<PrinterTarget>> choose(QWidget *parent);
    // Replaces the dialog (tests, a program-wide printer setting); nullptr restores it.
    static void setHook(Hook hook);

    // The printer set-up: the dialog opens on the session's choice, and what it chose
    // (a printer, or printing to a file) is where every later print goes. Cancel changes
    // nothing.
    static QCoro::Task<> setUp(QWidget *parent);

    // The printer pages go to when nobody chooses one.
    static QString currentPrinter();
    static QString dialogTitle() { return QStringLiteral("Selecione a Impressora"); }
    static QString setUpTitle() { return QStringLiteral("Configuração da Impressora"); }
};

} // namespace ui
