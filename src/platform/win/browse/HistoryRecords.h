#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace files {
class RecordBase;
}

namespace win {

// The history record of each form: the record as the user last submitted it, kept
// for the whole run and shared by every context; blank until the first submission.
class HistoryRecords
{
public:
    // The first opening of a form in the run clears its history record.
    static void opened(const QString &form);
    static void submit(const QString &form, const files::RecordBase &record);
    // The history record's image; empty while it is blank.
    static std::optional<QByteArray> image(const QString &form);
    static void forget(); // tests: a new run
};

} // namespace win
