#pragma once

#include "platform/report/Page.h"

#include <QStringList>
#include <vector>

// The HTML and PDF outputs of recorded pages read against the pages, text by text: every
// text and check-box caption of a page stands whole in the HTML (one text of its own, at
// most narrowed to its room, never cut) and in the PDF's text layer as pdftotext reads
// it (as far as the page reaches: it leaves out what runs past its edge). Each fault is
// one line naming the page and the text.
struct GeneratedOutputCheck
{
    // The outputs are written into `folder`, named after `name`.
    static QStringList htmlFaults(const std::vector<report::Page> &pages, const QString &folder,
                                  const QString &name);
    static QStringList pdfFaults(const std::vector<report::Page> &pages, const QString &folder,
                                 const QString &name);
};
