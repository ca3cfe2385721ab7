#include "shell/run/RunReport.h"

#include "shell/run/IndexWindow.h"
#include "shell/run/ProcessWindow.h"
#include "shell/run/RunEngine.h"
#include "shell/run/ViewRowSource.h"

#include "shell/ProgramGlobals.h"

#include "data/FileUseGuard.h"
#include "data/opening/ShowFileWarning.h"
#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/report/HtmlGenerator.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/ReportOutputChooser.h"
#include "platform/report/TextGenerator.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"
#include "ui/ReportTexts.h"
#include "ui/preview/ITPreviewer1.h"

#include <QDir>

#include <optional>

namespace shell::run {

namespace {

ReportPrinter &installedPrinter()
{
    static ReportPrinter printer;
    return printer;
}

bool printPages(const report::PageRecorder &pages, const report::PrintOptions &options)
{
    if (installedPrinter())
        return installedPrinter()(pages, options);
    return report::PrinterOutput::print(pages, options);
}

// Puts the current folder back when a generator's file dialog moved it.
struct ReportFolderGuard
{
    QString folder = QDir::currentPath();
    ~ReportFolderGuard()
    {
        if (QDir::currentPath() != folder)
            QDir::setCurrent(folder);
    }
};

QCoro::Task<> reportNote(const QString &text, const QString &title, const QString &button)
{
    co_await win::message(text, title, win::Icon::Information, button, 1);
}

void addGenerators(report::ReportOutputChooser &chooser, const ReportDeclaration &report)
{
    if (report.outputs != ReportDeclaration::Outputs::Files)
        return;
    chooser.add(std::make_unique<report::TextGenerator>());
    chooser.add(std::make_unique<report::HtmlGenerator>()).setDocumentName(report.name);
    auto &pdf = chooser.add(std::make_unique<report::PdfGenerator>());
    report::PdfDocumentInfo info;
    info.subject = report.name;
    info.producer = report.name;
    pdf.setDocumentInfo(info);
    pdf.setDefaultFileName(report.pdfFile);
}

// "Selecione uma Saída" before the preview; nullopt when cancelled, a null
// generator for the printer.
QCoro::Task<std::optional<report::ReportGenerator *>>
chooseOutput(const report::ReportOutputChooser &chooser)
{
    auto answered = std::make_shared<win::Latch>();
    auto choice = std::make_shared<report::OutputChoice>();
    auto done = [answered, choice](report::OutputChoice c) {
        *choice = c;
        answered->open();
    };
    report::OutputChooserWindow::ask(chooser, true, nullptr, done);
    co_await answered->wait();
    if (choice->kind == report::OutputChoice::Kind::Cancelled)
        co_return std::nullopt;
    co_return choice->generator;
}

// Writes every recorded page through the generator once its save dialog is answered.
QCoro::Task<> exportPages(const report::PageRecorder &pages, report::ReportGenerator &generator)
{
    auto answered = std::make_shared<win::Latch>();
    auto ready = std::make_shared<bool>(false);
    auto done = [answered, ready](bool r) {
        *ready = r;
        answered->open();
    };
    QObject::connect(&generator, &report::ReportGenerator::propertiesAnswered, &generator, done,
                     Qt::SingleShotConnection);
    generator.askProperties();
    co_await answered->wait();
    if (!*ready)
        co_return;
    if (!report::PageExporter::run(pages, {}, generator)) {
        const QString text = generator.errorText().isEmpty() ? QStringLiteral("Erro ao exportar.")
                                                             : generator.errorText();
        const QString title = generator.displayName();
        co_await win::message(text, title, win::Icon::Warning);
    }
}

} // namespace

void setReportPrinter(ReportPrinter printer)
{
    installedPrinter() = std::move(printer);
}

QCoro::Task<> runReport(const ReportDeclaration &report)
{
    win::ProcedureScope scope(report.name); // a report has no queue entry of its own
    files::expr::BindScope names;
    SelectionCopy ranges; // taken at the start: other windows may change the shared ones
    ranges.bindInCurrentScope();
    ReportFolderGuard folder;
    const ui::ReportTexts texts = ui::LoadReportTexts(
        ui::reportPreviewQuestion, ui::reportPreviewTitle, report.userText, ui::reportTextsIni);
    if (report.prepare)
        report.prepare();

    bool preview = report.preview == ReportDeclaration::Preview::Always;
    if (report.preview == ReportDeclaration::Preview::Ask) {
        const int answer = co_await win::message(texts.askPrvwDialogText, texts.askPrvwDialogTitle,
                                                 win::Icon::Warning, texts.buttonYesNoCancel, 1);
        if (answer != 1 && answer != 2)
            co_return;
        preview = answer == 1;
    }

    data::FileUseGuard files(report.files);
    co_await buildRunIndex(report.buildIndex);

    report::ReportOutputChooser chooser;
    addGenerators(chooser, report);
    report::ReportGenerator *exportTo = nullptr;
    if (preview && report.outputs != ReportDeclaration::Outputs::None) {
        const std::optional<report::ReportGenerator *> chosen = co_await chooseOutput(chooser);
        if (!chosen) {
            scope.response = 2;
            co_return;
        }
        exportTo = *chosen;
    }

    ViewRowSource source(*report.primary, report.countBytes);
    RunEngine engine(source, source.total());
    report::PageRecorder pages;
    bool opened = false;
    bool partial = false;

    ProcessWindow window(preview ? texts.progWinTitlePrvw : texts.progWinTitlePrnt,
                         ProcessWindow::Look{});
    window.setObjectName(report.name);
    window.setPercentText(texts.progWinPctText);
    window.setUserText(texts.progWinUsrText);
    engine.percentChanged = [&](int percent) {
        window.setPercent(percent);
        window.setPercentText(ProcessWindow::percentLine(percent, texts.progWinPctText));
    };
    report.primary->send(QStringLiteral("QUICKSCAN=on"));

    auto end = [&]() -> QCoro::Task<> {
        window.setTimer(0);
        if (engine.readFailed())
            co_await data::ShowFileWarningText(35, report.fileLabel);
        window.close();
    };
    window.on(&window, &win::Window::timer, [&]() -> QCoro::Task<> {
        if (engine.outcome() != Outcome::Running)
            co_return;
        auto step = [&] {
            report.record();
            return RowStep::Next;
        };
        if (engine.tick(step) != Outcome::Running)
            co_await end();
    });
    window.on(&window, &ProcessWindow::cancelRequested, [&]() -> QCoro::Task<> {
        if (engine.outcome() != Outcome::Running)
            co_return;
        window.setTimer(0); // nothing prints while the question is open
        const int sure =
            co_await win::message(texts.cancelAreYouSureText, texts.cancelAreYouSureTitle,
                                  win::Icon::Warning, texts.buttonYesNo, 2);
        if (sure != 1) {
            window.setTimer(reportTickInterval);
            co_return;
        }
        engine.slowDown();
        if (preview && opened && pages.pageCount() > 0) {
            const int partialAnswer =
                co_await win::message(texts.cancelPrvwPartialText, texts.cancelPrvwPartialTitle,
                                      win::Icon::Warning, texts.buttonYesNoIgnore, 1);
            if (partialAnswer == 3) {
                window.setTimer(reportTickInterval);
                co_return;
            }
            partial = partialAnswer == 1;
        }
        engine.cancel();
        window.close();
    });
    window.open();
    window.run([&]() -> QCoro::Task<> {
        if (report.view)
            report.view(source.view());
        if (!source.view().open())
            co_await data::ShowFileWarningNoText(36);
        if (engine.start() == Outcome::Empty) {
            co_await end();
            co_return;
        }
        report.open(pages);
        opened = true;
        window.setTimer(reportTickInterval);
    });
    co_await window.closed();
    report.primary->send(QStringLiteral("QUICKSCAN=off"));
    source.view().close();

    // A run ends by its outcome: completed pages show even after a cancel was refused.
    const bool show = engine.outcome() == Outcome::Completed || partial;
    if (opened && show)
        report.close();
    if (preview) {
        if (!show || pages.pageCount() == 0) {
            if (show || !opened)
                co_await reportNote(texts.nothingToPrvwText, texts.nothingToPrvwTitle,
                                    texts.buttonOk);
            scope.response = 2;
            co_return;
        }
        ui::PreviewQueue queue;
        for (int i = 0; i < pages.pageCount(); ++i)
            queue.pages << i;
        ui::PreviewOptions previewOptions;
        previewOptions.chooser = &chooser;
        const int print = co_await ui::ITPreviewer1(pages, queue, previewOptions);
        scope.response = print ? 1 : 2;
        // The chosen file is written whatever the user did in the preview.
        if (exportTo)
            co_await exportPages(pages, *exportTo);
        if (print) {
            report::PrintOptions options;
            options.pages = queue.pages;
            options.printerName = queue.printerName;
            options.outputFile = queue.outputFile;
            printPages(pages, options);
        }
        co_return;
    }
    if (!show) {
        scope.response = 2; // a cancelled print prints nothing
        if (!opened)
            co_await reportNote(texts.nothingToPrntText, texts.nothingToPrntTitle, texts.buttonOk);
        co_return;
    }
    if (pages.pageCount() == 0) {
        co_await reportNote(texts.nothingToPrntText, texts.nothingToPrntTitle, texts.buttonOk);
        co_return;
    }
    report::PrintOptions options;
    scope.response = printPages(pages, options) ? 1 : 2;
}

} // namespace shell::run
