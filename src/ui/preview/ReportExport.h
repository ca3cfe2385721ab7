#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class QWidget;

namespace report {
class PageRecorder;
class ReportGenerator;
} // namespace report

namespace ui {

// Every save of a report's pages to a file, wherever it is asked (the preview's export
// buttons, the output chosen before the preview, printing to a file): the generator's
// save dialog, then the pages written with the export progress window, then one box
// that says where the report went ("Relatório gravado em …", titled `title`, else the
// generator's name) or why it was not written. `pages` empty: every page. False when
// the dialog was cancelled (nothing written, nothing said) or writing failed.
QCoro::Task<bool> saveReport(const report::PageRecorder &recorder, QList<int> pages,
                             report::ReportGenerator &generator, QWidget *parent = nullptr,
                             QString title = {});

// The box's text for a file written.
QString reportSavedText(const QString &file);

} // namespace ui
