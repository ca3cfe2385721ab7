#pragma once

#include "platform/report/Page.h"

#include <QString>
#include <QStringList>

// What a clerk sees at once on a printed page: texts over each other, texts beyond
// the paper or its margin, fields too narrow for what they hold; and the page's text
// output read against it word by word (TextOutputCheck). Each fault is one line naming
// the texts; an exception is a fault's text (or its start) that a report places so by
// design.
struct PageLayoutCheck
{
    double marginMm = 5;
    QStringList exceptions;

    QStringList faults(const report::Page &page) const;
};
