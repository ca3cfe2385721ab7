/*
 * Prints the six kinds of label through one routine that fills a ReportDeclaration and hands it to
 * the report runner. The callbacks share the layout and the sheet: `prepare` checks the layout
 * against the chosen definition, `first` sets its typeface and makes the sheet, and `record` fills
 * and prints it for each label. What differs between the kinds comes from the LabelReport of the
 * given number.
 */
#include "labels/PrintDynaLabels.h"

#include "labels/LabelLayouts.h"
#include "labels/LabelReports.h"
#include "labels/LabelRows.h"
#include "labels/LabelRun.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

#include "platform/files/DataFile.h"
#include "platform/report/PrintDestination.h"
#include "platform/win/Message.h"

#include <memory>

namespace labels {

QCoro::Task<> runLabelReport(int number)
{
    const LabelReport &declared = labelReport(number);
    LabelLayout layout = labelLayout(number);
    // The callbacks refer to these locals. That holds because runReport() is awaited below, so
    // this frame is alive until the run ends.
    std::optional<report::LabelSheet> sheet;

    shell::run::ReportDeclaration d;
    d.name = declared.name;
    d.questionIcon = win::Icon::Question;
    d.notesIcon = win::Icon::Warning;
    d.files = declared.files;
    d.primary = declared.primary;
    d.pdfFile = declared.pdfFile;
    d.fileLabel = declared.primary->label();
    d.countBytes = declared.sender;
    d.prepare = [&declared, &layout]() -> QCoro::Task<bool> {
        // Giving up the choice ends the run, while a definition that is too narrow leads back to
        // the browse. The sender's right is asked for only once a definition has been accepted.
        do {
            if (!co_await LabelRun::chooseDefinition())
                co_return false;
        } while (!co_await LabelRun::wideEnough(layout, declared.labelsOf));
        if (declared.sender)
            co_return co_await LabelRun::senderAllowed();
        co_return true;
    };
    d.view = [&declared](files::View &view) { declared.setUp(view); };
    d.rows = [&declared](shell::run::RowSource &records) -> std::unique_ptr<shell::run::RowSource> {
        files::DataFile *primary = declared.primary;
        const auto clear = [primary] { primary->record().clear(); };
        // Read when the rows are made. With a start of 3 and 4 copies the sender gets two empty
        // labels and then four printed ones.
        const int first = shell::SelectionRanges::Etiqueta;
        if (declared.sender)
            return std::make_unique<LabelRows>(
                LabelRows::copies(records, first, shell::SelectionRanges::Copias, clear));
        return std::make_unique<LabelRows>(records, first, clear);
    };
    d.first = [&declared, &layout,
               &sheet](const report::ReportGenerator *output) -> QCoro::Task<bool> {
        // A PDF takes any paper: only a printer is asked for the definition's.
        const bool toPrinter = output == nullptr && !report::PrintDestination::toFile();
        sheet = co_await LabelRun::apply(layout, declared.typeface, toPrinter);
        // An empty sheet means the paper was refused or the font choice given up, and false stops
        // the run.
        co_return sheet.has_value();
    };
    // Empty until `first` has made the sheet.
    d.labels = [&sheet] { return sheet; };
    d.printerName = [] { return LabelRun::printer(); };
    d.draft = true;
    if (declared.sender) {
        d.accessName = declared.name;
        d.rightsTemplate = QStringLiteral("Access") + QString(31, u'|');
    }
    d.record = [&layout](shell::run::ReportSink &sink) {
        // The band is filled before it is printed, so that it carries the current record.
        layout.fill();
        sink.print(layout.band());
    };
    co_await shell::run::runReport(d);
}

QCoro::Task<> PrintDynaLabels_1()
{
    co_await runLabelReport(1);
}

QCoro::Task<> PrintDynaLabels_2()
{
    co_await runLabelReport(2);
}

QCoro::Task<> PrintDynaLabels_3()
{
    co_await runLabelReport(3);
}

QCoro::Task<> PrintDynaLabels_4()
{
    co_await runLabelReport(4);
}

QCoro::Task<> PrintDynaLabels_5()
{
    co_await runLabelReport(5);
}

QCoro::Task<> PrintDynaLabels_6()
{
    co_await runLabelReport(6);
}

} // namespace labels
