#pragma once

#include "platform/report/Page.h"

#include <QStringList>

// A page's text output read against the page it is drawn from, word by word: each
// printed row on a line of its own, in page order, with every text of the page whole
// and in its order (also one that its box clips on paper: the text output never cuts a
// value), a blank or a rule between two texts; every word of a memo, in order;
// and the numbers and dates of one column on paper ending at one column of the text.
// Each fault is one line naming the texts.
struct TextOutputCheck
{
    static QStringList faults(const report::Page &page);
};
