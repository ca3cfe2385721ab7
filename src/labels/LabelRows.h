#pragma once

#include "shell/run/RowSource.h"

#include <functional>
#include <optional>

namespace labels {

// The labels of a run: the positions of the sheet already used come first, as labels
// printed from the cleared record, then the records. A sender run prints its one
// record a number of times instead of reading on.
class LabelRows : public shell::run::RowSource
{
public:
    // `firstPosition` - 1 empty labels (none for 0 or 1), then every record.
    LabelRows(RowSource &records, int firstPosition, std::function<void()> clear);
    // `firstPosition` - 1 empty labels, then the first record `copies` times.
    static LabelRows copies(RowSource &records, int firstPosition, int copies,
                            std::function<void()> clear);

    Read next() override;
    qint64 weight() override;
    int errorCode() const override { return m_records.errorCode(); }
    QString errorText() const override { return m_records.errorText(); }

private:
    RowSource &m_records;
    int m_empty;
    std::function<void()> m_clear;
    std::optional<int> m_copies;
    int m_emptyDone = 0;
    int m_copiesDone = 0;
};

} // namespace labels
