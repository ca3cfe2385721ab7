#include "shell/run/RunReport.h"

#include "shell/DialogWindow.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/profile/CompanyProfile.h"

#include "shell/run/IndexWindow.h"
#include "shell/run/ProcessWindow.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RunEngine.h"
#include "shell/run/ViewRowSource.h"
#include "shell/run/WorkFolder.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include "data/FileUseGuard.h"
#include "data/files/USUARIO.h"
#include "data/opening/ShowFileWarning.h"
#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/HtmlGenerator.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/PrintDestination.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/ReportOutputChooser.h"
#include "platform/report/TextGenerator.h"
#include "platform/rt/Context.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"
#include "ui/ReportTexts.h"
#include "ui/preview/ITPreviewer1.h"
#include "ui/preview/ReportExport.h"

#include <QDir>

#include <optional>

TREV_COROUTINE_FRAMES_BEGIN

namespace shell::run {

namespace {

ReportPrinter &installedPrinter()
{
    static ReportPrinter printer;
    return printer;
}

QString documentName(const ReportDeclaration &report)
{
    return report.documentName.isEmpty() ? report.name : report.documentName;
}

// The report's own PDF: its file name and document information.
void setUpPdf(report::PdfGenerator &pdf, const ReportDeclaration &report)
{
    report::PdfDocumentInfo info;
    info.subject = documentName(report);
    info.producer = info.subject;
    if (!report.pdfCreator.isEmpty())
        info.creator = report.pdfCreator;
    pdf.setDocumentInfo(info);
    pdf.setDefaultFileName(report.pdfFile.isEmpty() ? report.name + QStringLiteral(".PDF")
                                                    : report.pdfFile);
}

// Printing where the pages go to a file (no printer on the station, or the printer set-up
// chose one): the report's PDF, named by the clerk in the save dialog; one box then says
// where it is.
QCoro::Task<bool> printToPdf(const ReportDeclaration &report, const report::PageRecorder &pages,
                             const QList<int> &order)
{
    report::PdfGenerator pdf;
    setUpPdf(pdf, report);
    const bool written =
        co_await ui::saveReport(pages, order, pdf, nullptr, QStringLiteral("Impressão"));
    co_return written;
}

// Prints the queue once with the report's copies: the printer makes them when its
// driver can, otherwise the queue repeats its pages. A failure is said, not swallowed.
QCoro::Task<bool> printQueue(const ReportDeclaration &report, const report::PageRecorder &pages,
                             report::PrintOptions options)
{
    if (options.pages.isEmpty())
        for (int i = 0; i < pages.pageCount(); ++i)
            options.pages << i;
    // A file named in a print dialog is printed as such; otherwise the session decides.
    if (!installedPrinter() && options.outputFile.isEmpty() && report::PrintDestination::toFile()) {
        const bool written = co_await printToPdf(report, pages, options.pages);
        if (!written && report.printFailed)
            report.printFailed();
        co_return written;
    }
    if (options.printerName.isEmpty() && options.outputFile.isEmpty() && report.printerName)
        options.printerName = report.printerName();
    options.draft = report.draft;
    if (report.paperBin)
        options.paperBin = report.paperBin();
    const int copies = report.copies ? report.copies() : 1;
    const bool driverCopies =
        options.outputFile.isEmpty() &&
        printlib::SUPPORTED(printlib::PrinterProperty::Copies, options.printerName) == 1;
    const printlib::CopiesPlan plan =
        printlib::HANDLECOPIES(options.pages, copies, report.collate, driverCopies);
    options.pages = plan.pages;
    options.copies = plan.printerCopies;
    options.collate = report.collate;
    QString error;
    const bool printed = installedPrinter() ? installedPrinter()(pages, options)
                                            : report::PrinterOutput::print(pages, options, &error);
    if (!printed) {
        const QString text =
            error.isEmpty() ? QStringLiteral("Não foi possível imprimir o relatório.") : error;
        co_await win::message(text, QStringLiteral("Impressão"), win::Icon::Warning);
        if (report.printFailed)
            report.printFailed();
    }
    co_return printed;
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

QCoro::Task<> reportNote(const ReportDeclaration &report, const QString &text, const QString &title,
                         const QString &button)
{
    co_await win::message(text, title, report.notesIcon, button, 1);
}

void addGenerators(report::ReportOutputChooser &chooser, const ReportDeclaration &report)
{
    if (report.outputs != ReportDeclaration::Outputs::Files)
        return;
    chooser.add(std::make_unique<report::TextGenerator>());
    chooser.add(std::make_unique<report::HtmlGenerator>()).setDocumentName(documentName(report));
    setUpPdf(chooser.add(std::make_unique<report::PdfGenerator>()), report);
}

// "Selecione uma Saída" before the preview; nullopt when cancelled, a null
// generator for the printer.
QCoro::Task<std::optional<report::ReportGenerator *>>
chooseOutput(const report::ReportOutputChooser &chooser)
{
    auto choice = std::make_shared<report::OutputChoice>();
    auto *list = new report::OutputChooserWindow(chooser, true);
    DialogWindow window(list); // over the window that asked, as the toolkit's dialogs
    // Esc is its Cancela; Return in the list chooses the highlighted output (Ok).
    window.setDialogKeys(list->cancelButton());
    QObject::connect(list, &report::OutputChooserWindow::chosen, &window,
                     [choice, &window](report::OutputChoice c) {
                         *choice = c;
                         window.close();
                     });
    window.open();
    co_await window.closed();
    if (choice->kind == report::OutputChoice::Kind::Cancelled)
        co_return std::nullopt;
    co_return choice->generator;
}

ui::ReportTexts loadTexts(const ReportDeclaration &report)
{
    const QString question =
        report.question.isEmpty() ? ui::reportPreviewQuestion : report.question;
    const QString title =
        report.questionTitle.isEmpty() ? ui::reportPreviewTitle : report.questionTitle;
    return ui::LoadReportTexts(question, title, report.userText, ui::reportTextsIni);
}

// The preview question as declared; nullopt when it was cancelled.
QCoro::Task<std::optional<bool>> askPreview(const ReportDeclaration &report,
                                            const ui::ReportTexts &texts)
{
    if (report.preview != ReportDeclaration::Preview::Ask)
        co_return report.preview == ReportDeclaration::Preview::Always;
    const int answer = co_await win::message(texts.askPrvwDialogText, texts.askPrvwDialogTitle,
                                             report.questionIcon, texts.buttonYesNoCancel, 1);
    if (answer != 1 && answer != 2)
        co_return std::nullopt;
    co_return answer == 1;
}

// The pages previewed (the chosen file written after the preview, whatever the user did
// there) or printed; a note when there is none. Returns the answer.
QCoro::Task<int> presentPages(const ReportDeclaration &report, const ui::ReportTexts &texts,
                              const report::PageRecorder &pages, bool preview,
                              report::ReportOutputChooser *chooser,
                              report::ReportGenerator *exportTo)
{
    if (pages.pageCount() == 0) {
        const QString &text = preview ? texts.nothingToPrvwText : texts.nothingToPrntText;
        const QString &title = preview ? texts.nothingToPrvwTitle : texts.nothingToPrntTitle;
        co_await reportNote(report, text, title, texts.buttonOk);
        co_return 2;
    }
    if (!preview) {
        const report::PrintOptions everyPage;
        const bool printed = co_await printQueue(report, pages, everyPage);
        co_return printed ? 1 : 2;
    }
    ui::PreviewQueue queue;
    for (int i = 0; i < pages.pageCount(); ++i)
        queue.pages << i;
    ui::PreviewOptions previewOptions;
    previewOptions.chooser = chooser;
    const int print = co_await ui::ITPreviewer1(pages, queue, previewOptions);
    // The preview's answer stands while the chosen file is being written.
    rt::Context::current().resposta = print ? 1 : 2;
    if (exportTo)
        co_await ui::saveReport(pages, {}, *exportTo);
    if (!print)
        co_return 2;
    report::PrintOptions options;
    options.pages = queue.pages;
    options.printerName = queue.printerName;
    options.outputFile = queue.outputFile;
    const bool printed = co_await printQueue(report, pages, options);
    co_return printed ? 1 : 2;
}

} // namespace

QCoro::Task<> pagesNotRecorded(QString folderError)
{
    const QString text =
        folderError.isEmpty()
            ? QStringLiteral("Não foi possível gravar as páginas do relatório na pasta "
                             "temporária. Verifique o espaço livre em disco.")
            : QStringLiteral("Não foi possível gravar as páginas do relatório: ") + folderError;
    co_await win::message(text, QStringLiteral("Relatório"), win::Icon::Warning);
}

void setReportPrinter(ReportPrinter printer)
{
    installedPrinter() = std::move(printer);
}

QCoro::Task<int> previewAndPrint(const ReportDeclaration &report, const report::PageRecorder &pages)
{
    ReportFolderGuard folder;
    const ui::ReportTexts texts = loadTexts(report);
    const std::optional<bool> preview = co_await askPreview(report, texts);
    if (!preview)
        co_return 2;
    report::ReportOutputChooser chooser; // the printer alone
    const int answer = co_await presentPages(report, texts, pages, *preview, &chooser, nullptr);
    co_return answer;
}

QCoro::Task<> runReport(const ReportDeclaration &report)
{
    win::ProcedureScope scope(report.name); // a report has no queue entry of its own
    files::expr::BindScope names;
    SelectionCopy ranges; // taken at the start: other windows may change the shared ones
    ranges.bindInCurrentScope();
    ReportFolderGuard folder;
    WorkFolder work(report.workFiles); // outlives the files' use below
    if (!co_await work.ready()) {
        scope.response = 2;
        co_return;
    }
    const ui::ReportTexts texts = loadTexts(report);
    if (report.prepare) {
        const bool prepared = co_await report.prepare();
        if (!prepared)
            co_return;
    }

    const std::optional<bool> asked = co_await askPreview(report, texts);
    if (!asked)
        co_return;
    const bool preview = *asked;

    std::vector<files::DataFile *> used = report.files;
    if (report.readsProfile && std::find(used.begin(), used.end(), &data::USUARIO) == used.end())
        used.push_back(&data::USUARIO);
    data::FileUseGuard files(used);
    if (report.readsProfile)
        CompanyProfile::toReportHeader();
    const QString indexError = co_await buildRunIndex(report.name, report.buildIndex);
    if (!indexError.isEmpty()) {
        // Read in no order, the report would print wrong groups and totals.
        co_await indexNotBuilt(report.primary->label(), indexError,
                               QStringLiteral("Nada foi impresso: é preciso emitir o relatório "
                                              "novamente."));
        scope.response = 2;
        co_return;
    }

    report::ReportOutputChooser chooser;
    addGenerators(chooser, report);
    report::ReportGenerator *exportTo = nullptr;
    if (preview && report.outputs != ReportDeclaration::Outputs::None) {
        const std::optional<report::ReportGenerator *> chosen = co_await chooseOutput(chooser);
        if (!chosen)
            co_return;
        exportTo = *chosen;
    }

    ViewRowSource source(*report.primary, report.countBytes);
    std::unique_ptr<RowSource> declaredRows = report.rows ? report.rows(source) : nullptr;
    RunEngine engine(declaredRows ? *declaredRows : source, source.total());
    // Each page goes to a page file as it ends: a long report's memory stays flat.
    report::PageRecorder pages(report::PageRecorder::Storage::TemporaryFiles);
    std::unique_ptr<ReportSink> sink; // opened with the first record
    bool partial = false;
    bool stopped = false;    // the first record's step ended the run
    bool unrecorded = false; // a page file could not be written

    ProcessWindow window(preview ? texts.progWinTitlePrvw : texts.progWinTitlePrnt,
                         ProcessWindow::Look{});
    window.setObjectName(report.name);
    window.setPercentText(texts.progWinPctText);
    window.setUserText(texts.progWinUsrText);
    engine.percentChanged = [&](int percent) {
        window.setPercent(percent);
        window.setPercentText(ProcessWindow::percentLine(percent, texts.progWinPctText));
    };
    if (!report.accessName.isEmpty())
        seclib::installAccessKey(
            &window, [] { return ShellGlobals::loginHandle; }, report.accessName,
            report.rightsTemplate);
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
            if (report.record)
                report.record(*sink);
            return RowStep::Next;
        };
        const Outcome outcome = engine.tick(step);
        if (sink->recordFailed()) {
            // Going on would only fill the preview with gaps.
            unrecorded = true;
            engine.cancel();
            window.setTimer(0);
            window.close();
            co_return;
        }
        if (outcome != Outcome::Running)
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
        if (preview && sink && pages.pageCount() > 0) {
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
        if (report.first) {
            const bool goesOn = co_await report.first(exportTo);
            if (!goesOn) {
                stopped = true;
                engine.cancel();
                window.close();
                co_return;
            }
        }
        sink = std::make_unique<ReportSink>(pages, report);
        if (report.opened)
            report.opened(*sink);
        window.setTimer(reportTickInterval);
    });
    co_await window.closed();
    report.primary->send(QStringLiteral("QUICKSCAN=off"));
    source.view().close();

    if (stopped)
        co_return; // told by the step itself
    if (unrecorded) {
        co_await pagesNotRecorded(pages.folderError());
        co_return;
    }
    // A run ends by its outcome: completed pages show even after a cancel was refused.
    const bool show = engine.outcome() == Outcome::Completed || partial;
    if (!sink || !show) {
        // Nothing read, or a cancel that asked for nothing: the note only when no
        // record was ever found.
        if (!sink) {
            const QString &text = preview ? texts.nothingToPrvwText : texts.nothingToPrntText;
            const QString &title = preview ? texts.nothingToPrvwTitle : texts.nothingToPrntTitle;
            co_await reportNote(report, text, title, texts.buttonOk);
        }
        co_return;
    }
    if (report.end)
        report.end(*sink);
    if (!sink->finish()) {
        co_await pagesNotRecorded(pages.folderError());
        co_return;
    }
    scope.response = co_await presentPages(report, texts, pages, preview, &chooser, exportTo);
}

} // namespace shell::run

TREV_COROUTINE_FRAMES_END
