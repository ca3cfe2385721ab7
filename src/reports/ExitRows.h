#pragma once

#include "reports/ExitGrouping.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/RowSource.h"

namespace reports {

// The exits an exit report takes, in its run-time index from the ranges' first values:
// in the ranges, not cancelled, and with an item not cancelled or no item at all. Read
// by key (and each exit's items by theirs), so the indexes carry the run on large files.
class ExitRows : public shell::run::RowSource
{
public:
    ExitRows(ExitGrouping grouping, const shell::SelectionCopy &ranges);

    Read next() override;
    int errorCode() const override { return m_error; }
    QString errorText() const override { return m_errorText; }

private:
    bool inRanges() const;
    bool hasPrintableItem() const;

    ExitGrouping m_grouping;
    shell::SelectionCopy m_ranges;
    bool m_started = false;
    int m_error = 0;
    QString m_errorText;
};

} // namespace reports
