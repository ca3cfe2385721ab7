#include "platform/win/browse/HistoryRecords.h"

#include "platform/files/RecordBase.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace win {

namespace {

QHash<QString, QByteArray> &records()
{
    static QHash<QString, QByteArray> all;
    return all;
}

// Forms on several contexts write and read the same record: each copy is whole.
QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

void HistoryRecords::opened(const QString &form)
{
    QMutexLocker locker(&lock());
    if (!records().contains(form))
        records().insert(form, QByteArray()); // empty: a blank record
}

void HistoryRecords::submit(const QString &form, const files::RecordBase &record)
{
    const QByteArray image = record.image();
    QMutexLocker locker(&lock());
    records().insert(form, image);
}

std::optional<QByteArray> HistoryRecords::image(const QString &form)
{
    QMutexLocker locker(&lock());
    const auto it = records().constFind(form);
    if (it == records().constEnd())
        return std::nullopt;
    return *it;
}

void HistoryRecords::forget()
{
    QMutexLocker locker(&lock());
    records().clear();
}

} // namespace win
