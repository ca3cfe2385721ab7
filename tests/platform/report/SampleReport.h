#pragma once

#include "platform/report/PageRecorder.h"

#include <QString>
#include <vector>

// A three-page listing: the standard header with the logo, detail lines, a bar
// code per line, check and option marks, a diagonal rule, and the totals on page 3.
struct SampleReport
{
    struct Word
    {
        QString text;
        int page; // 0-based
        double x; // thousandths of an inch
        double y;
    };

    // Writes LOGO.BMP into `folder` and records the pages into `recorder`.
    static void record(report::PageRecorder &recorder, const QString &folder);
    // Left-aligned single words recorded, to compare with the PDF's word boxes.
    static std::vector<Word> words(const report::PageRecorder &recorder);
};
