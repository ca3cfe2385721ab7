#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace files {
class DataFile;
class View;
} // namespace files

namespace report {
class PageRecorder;
struct PrintOptions;
} // namespace report

namespace shell::run {

// What one report declares; the runner asks, reads, previews and prints.
struct ReportDeclaration
{
    enum class Preview
    {
        Ask,    // the preview question
        Always, // the caller chose the preview
        Never   // straight to the printer
    };

    QString name; // procedure, job and document name
    QString userText;
    std::vector<files::DataFile *> files;
    files::DataFile *primary = nullptr;
    Preview preview = Preview::Ask;
    // What the output chooser before the preview offers.
    enum class Outputs
    {
        Files,       // text, HTML and PDF besides the printer
        PrinterOnly, // the chooser with the printer alone
        None         // no chooser: the preview only
    };
    Outputs outputs = Outputs::Files;
    QString pdfFile; // the PDF's own file name ("ListagemClienteComple.PDF")
    // Steps before the question (dates of the run, the company profile).
    std::function<void()> prepare;
    std::function<void(files::View &)> view;
    std::function<QString()> buildIndex; // error text, empty when built
    bool countBytes = false;
    QString fileLabel; // named by warning 35

    // The sink: opened with the first record, given every record, closed at the end
    // (closing a page in progress); it records into the runner's pages.
    std::function<void(report::PageRecorder &)> open;
    std::function<void()> record;
    std::function<void()> close;
};

// The report windows' tick (milliseconds) and where pages are printed (tests replace it).
inline int reportTickInterval = 50;
using ReportPrinter =
    std::function<bool(const report::PageRecorder &, const report::PrintOptions &)>;
void setReportPrinter(ReportPrinter printer); // empty: the real printer

} // namespace shell::run
