#pragma once

#include "platform/report/PageRecorder.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A small listing for the preview tests: each page has a header, "Página: 000n" and
// detail lines; page 2 holds "Total parcial" and the last page "TOTAL GERAL".
struct PreviewFixture
{
    static void record(report::PageRecorder &recorder, int pages = 3);
    static QList<int> allPages(const report::PageRecorder &recorder);

    // The "Página: 000n" numbers of a PDF, in page order.
    static QStringList pdfPageNumbers(const QString &pdf);
    static int pdfPageCount(const QString &pdf);
};
