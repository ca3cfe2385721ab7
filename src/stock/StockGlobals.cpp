/*
 * Keeps the cancellation date text behind a mutex, with an atomic flag beside it; the text is
 * returned by value, so no caller holds the shared string.
 */
#include "stock/StockGlobals.h"

#include "platform/rt/Text.h"

#include <QMutex>

namespace stock {

namespace {
QMutex &lock()
{
    static QMutex m;
    return m;
}
QString &stored()
{
    static QString value = rt::padded(u"", 8);
    return value;
}
} // namespace

std::atomic<int> confirmaCancelamento{0};

QString dataMov()
{
    QMutexLocker hold(&lock());
    return stored();
}

void setDataMov(const QString &digits)
{
    QMutexLocker hold(&lock());
    stored() = rt::padded(digits, 8);
}

} // namespace stock
