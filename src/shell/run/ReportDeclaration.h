#pragma once

#include "shell/run/RowSource.h"

#include "platform/report/LabelSheet.h"
#include "platform/report/PageSetup.h"
#include "platform/report/StandardPageHeader.h"
#include "platform/win/Message.h"

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace files {
class DataFile;
class View;
} // namespace files

namespace report {
class PageRecorder;
class ReportGenerator;
struct PrintOptions;
} // namespace report

namespace shell::run {

class ReportSink;

// What one report declares; the runner asks, reads, previews and prints.
struct ReportDeclaration
{
    enum class Preview
    {
        Ask,    // the preview question
        Always, // the caller chose the preview
        Never   // straight to the printer
    };

    QString name;         // procedure, job and document name
    QString documentName; // the PDF's and HTML's document name when not `name`
    QString userText;
    // The preview question and its title ("Deseja uma PREVISÃO deste relatório ?").
    QString question;
    QString questionTitle;
    win::Icon questionIcon = win::Icon::Warning;
    win::Icon notesIcon = win::Icon::Information; // "Sem Previsão." and "Nada a Imprimir."
    std::vector<files::DataFile *> files;
    files::DataFile *primary = nullptr;
    // Work files (WORK_6, WORK_3) live in a folder of the run's own, removed at its end.
    std::vector<files::DataFile *> workFiles;
    Preview preview = Preview::Ask;
    // What the output chooser before the preview offers.
    enum class Outputs
    {
        Files,       // text, HTML and PDF besides the printer
        PrinterOnly, // the chooser with the printer alone
        None         // no chooser: the preview only
    };
    Outputs outputs = Outputs::Files;
    // The PDF's own file name ("ListagemClienteComple.PDF"), also proposed when the pages
    // print to a file; empty: the report's name with ".PDF".
    QString pdfFile;
    QString pdfCreator; // the PDF's creator; empty: the generator's own
    // The company name in NOMEUSUARIO is read from the company profile first.
    bool readsProfile = false;
    // Steps before the question (dates of the run, a label definition); false ends the
    // run with answer 2.
    std::function<QCoro::Task<bool>()> prepare;
    std::function<void(files::View &)> view;
    std::function<QString()> buildIndex; // error text, empty when built
    bool countBytes = false;
    QString fileLabel; // named by warning 35
    // Rows besides the view's (empty label positions, repeated records): given the
    // view's rows, what the run reads instead. Empty: the view's rows.
    std::function<std::unique_ptr<RowSource>(RowSource &viewRows)> rows;

    // The layout the runner prints on: pages of `page` (its unit: thousandths of an
    // inch or millimetres), bands flowing in `body`, the listings' page header.
    report::PageSetup page;
    QRectF body{0, 0, 8000, 10000};
    std::optional<report::StandardPageHeader> header; // title, date, time and company filled
    QPointF headerAt;
    // Label sheets in place of the band layout (the definition chosen in `prepare`).
    std::function<std::optional<report::LabelSheet>()> labels;
    // At the first record, before the sink opens (a label definition applied to the
    // printer, the paper and the typeface), given the file output the user chose
    // (nullptr: the printer): false ends the run at once, nothing printed and no note.
    std::function<QCoro::Task<bool>(const report::ReportGenerator *output)> first;
    // The printer the pages go to (a label definition's); empty: the default one.
    std::function<QString()> printerName;
    bool draft = false; // printed in the printer's draft mode
    // A report with rights of its own: Ctrl+F8 in its progress window declares them.
    QString accessName;
    QString rightsTemplate;

    // Copies of the report (the label runs' copies); collated sets or each page n times.
    std::function<int()> copies;
    bool collate = false;
    // The printer's paper source for this job (PrintOptions::paperBin); none: its own.
    std::function<int()> paperBin;

    // The hooks print through the sink: once when the first record has been read,
    // for every record, and at the end of a run whose pages are shown (totals).
    std::function<void(ReportSink &)> opened;
    std::function<void(ReportSink &)> record;
    std::function<void(ReportSink &)> end;
    // Nothing was printed: the printer refused the pages (the user was told why), or the
    // save dialog of a print to a file was cancelled.
    std::function<void()> printFailed;
};

// The report windows' tick (milliseconds) and where pages are printed (tests replace it).
inline int reportTickInterval = 50;
using ReportPrinter =
    std::function<bool(const report::PageRecorder &, const report::PrintOptions &)>;
void setReportPrinter(ReportPrinter printer); // empty: the real printer

} // namespace shell::run
