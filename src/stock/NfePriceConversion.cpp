/*
 * Finds, one product of a room at a time, the stored days whose values differ from what the
 * gathered movements sum to while the quantities agree, and puts them right. writeProduct drives
 * it: misvaluedDays only reads and collects the days, and realign, called when there are some,
 * rewrites their sums, closes the earliest again, carries the later days and hands the latest
 * position to the product. The steps share the POSESTOK record buffer, so a day must be read again
 * before it is changed.
 */
#include "stock/NfePriceConversion.h"

#include "stock/Carry.h"
#include "stock/DayPositionRecord.h"
#include "stock/RebuiltProduct.h"
#include "stock/RestOpeningConversion.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

#include <limits>
#include <vector>

namespace stock {

namespace {

using data::POSESTOK;

// The same movements, valued otherwise.
bool onlyValuesDiffer(const DaySums &stored, const DaySums &moved)
{
    // All three quantities must agree, or the day is left alone. A day with 10 entered worth
    // 100.04 against 10 worth 100.00 is picked; one with 12 entered against 10 is not, whatever
    // its values.
    return stored.entered == moved.entered && stored.left == moved.left &&
           stored.atAverage == moved.atAverage &&
           (stored.enteredValue != moved.enteredValue || stored.leftValue != moved.leftValue);
}

// Reads the current file error, so it must be called before another file operation can replace it.
QString failed(const QString &file, const QString &code)
{
    return QStringLiteral("Erro gravando %1 (produto %2): %3").arg(file, code, files::error());
}

// The days of the product whose values its movements do not give.
std::vector<int32_t> misvaluedDays(quint32 room, const QString &code, const DayBalances &days)
{
    std::vector<int32_t> misvalued;
    auto &pose = POSESTOK.rec();
    // Only the room and product are filled in after the clear, so the scan begins at the product's
    // first day and collects the days in date order, which realign relies on.
    pose.clear();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = code;
    POSESTOK.setWithin(pose.CHAVEPRODUTO, productComponents);
    // Ends at the first record of another room or product. The code is compared without padding
    // and without regard to case, so a difference in letter case does not cut the scan short.
    while (POSESTOK.next() && pose.CODIGOFILIAL == room &&
           pose.CODIGOPRODUTO.clipped().compare(code, Qt::CaseInsensitive) == 0)
        if (onlyValuesDiffer(DaySums::of(pose), days.sumsOf(pose.ULTIMAATUALIZACAO)))
            misvalued.push_back(pose.ULTIMAATUALIZACAO);
    return misvalued;
}

// Each such day takes its movements' values; the first is closed again from its start and
// the later days carried; the product holds the latest.
bool realign(quint32 room, const QString &code, const DayBalances &days,
             const std::vector<int32_t> &misvalued, QString &failure)
{
    auto &pose = POSESTOK.rec();
    // All the sums are stored before any day is closed, so that one carry from the earliest day
    // covers every day corrected here.
    for (const int32_t day : misvalued) {
        // The day was read a moment ago, so an absent record counts as a failure just as a read
        // error does: put() needs the existing record.
        if (!getOrClearPosition(room, code, day).value_or(false) ||
            !days.sumsOf(day).storeInto(pose) || !POSESTOK.put()) {
            failure = failed(QStringLiteral("POSESTOK"), code);
            return false;
        }
    }
    // The list is in date order and writeProduct never passes an empty one, so its front is the
    // earliest day.
    const int32_t first = misvalued.front();
    const auto before = positionAtOrBefore(room, code, first - 1);
    const DayStart start = before ? DayStart{before->end.balance, before->end.average}
                                  : openingOf(room, code, first).value_or(DayStart{});
    const auto closed = closeDay(start, days.sumsOf(first), days.packageSize());
    // The buffer still holds a later day when several were corrected (with days 5 and 9, day 9),
    // so the first is read again before its average is set.
    if (!closed || !getOrClearPosition(room, code, first).value_or(false)) {
        failure = failed(QStringLiteral("POSESTOK"), code);
        return false;
    }
    // The quantities already agreed with the movements, so only the average is taken from the
    // closing and the stored balance stays.
    pose.PRECOCUSTOMEDIO = closed->average;
    if (!POSESTOK.put() || !carryThrough(room, code, first, days.packageSize())) {
        failure = failed(QStringLiteral("POSESTOK"), code);
        return false;
    }
    // Comes last, because the latest position is final only once the carry has reached it.
    if (!RebuiltProduct::takeLatestPosition(room, code)) {
        failure = failed(QStringLiteral("PRODUTO"), code);
        return false;
    }
    return true;
}

} // namespace

NfePriceConversion::NfePriceConversion()
    : ProductByProductConversion(conversionName(), QStringLiteral("dias"),
                                 std::numeric_limits<int32_t>::max() - 1)
{}

// Static, so that another conversion can name this one in its buildsOn() without creating it.
QString NfePriceConversion::conversionName()
{
    return QStringLiteral("Preço das NF-e nas posições do dia");
}

std::vector<files::DataFile *> NfePriceConversion::files() const
{
    return {&data::POSESTOK, &data::ABERTURA, &data::PRODUTO};
}

QStringList NfePriceConversion::buildsOn() const
{
    return {RestOpeningConversion::conversionName()}; // it closes days from the openings
}

bool NfePriceConversion::writeProduct(quint32 room, const QString &code,
                                      const DayBalances &gathered, QString &failure)
{
    // Every product counts as looked at; its days and the product itself count as changed only
    // after all the writes succeeded.
    countLooked();
    const std::vector<int32_t> misvalued = misvaluedDays(room, code, gathered);
    if (misvalued.empty())
        return true;
    if (!realign(room, code, gathered, misvalued, failure))
        return false;
    countDetail(qint64(misvalued.size()));
    countChanged(room, code);
    return true;
}

void registerNfePriceConversion()
{
    data::addOnceConversion([] { return std::make_unique<NfePriceConversion>(); });
}

} // namespace stock
