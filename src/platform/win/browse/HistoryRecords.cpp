#include "platform/win/browse/HistoryRecords.h"

#include "platform/files/RecordBase.h"

#include <QHash>

namespace win {

namespace {

QHash<QString, QByteArray> &records()
{
    static QHash<QString, QByteArray> all;
    return all;
}

} // namespace

void HistoryRecords::opened(const QString &form)
{
    if (!records().contains(form))
        records().insert(form, QByteArray()); // empty: a blank record
}

void HistoryRecords::submit(const QString &form, const files::RecordBase &record)
{
    records().insert(form, record.image());
}

std::optional<QByteArray> HistoryRecords::image(const QString &form)
{
    const auto it = records().constFind(form);
    if (it == records().constEnd())
        return std::nullopt;
    return *it;
}

void HistoryRecords::forget()
{
    records().clear();
}

} // namespace win
