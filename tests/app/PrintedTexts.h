#pragma once

#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PdfGenerator.h"
#include "shell/run/ReportDeclaration.h"

#include <QStringList>
#include <optional>

// The printer of a report run in a test: it keeps the texts of every page printed (the
// page headers' too), trimmed, and the first page.
struct PrintedTexts
{
    QStringList texts;
    std::optional<report::Page> firstPage;

    void install()
    {
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &pages, const report::PrintOptions &) {
                for (int p = 0; p < pages.pageCount(); ++p)
                    if (const std::optional<report::Page> page = pages.page(p)) {
                        if (!firstPage)
                            firstPage = page;
                        for (const report::PageItem &item : page->items)
                            if (const auto *t = std::get_if<report::TextItem>(&item))
                                texts << t->text.trimmed();
                    }
                return true;
            });
    }
    // The first page as a PDF at `path`, for a look at it.
    bool saveFirstPage(const QString &path) const
    {
        if (!firstPage)
            return false;
        report::PageRecorder pages;
        pages.addPage(*firstPage);
        report::PdfGenerator pdf;
        pdf.setOutputFile(path);
        return report::PageExporter::run(pages, {}, pdf);
    }
    void clear()
    {
        texts.clear();
        firstPage.reset();
    }
};
