#include "stock/RebuiltProduct.h"

#include "stock/CalculaEstoque.h"
#include "stock/Carry.h"
#include "stock/DayPositionRecord.h"
#include "stock/ProductRebuildGuard.h"
#include "stock/RestOpening.h"

#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/DayDate.h"

#include <limits>
#include <vector>

namespace stock {

namespace {

using data::POSESTOK;
using data::PRODUTO;

bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads the record of `room` and `code` nearest `day`: forward the first at or after it
// (the next() that follow read that product's alone), else the last at or before it;
// false when that product has none.
bool positionNear(quint32 room, const QString &code, int32_t day, bool forward)
{
    auto &pose = POSESTOK.rec();
    pose.clear();
    pose.CODIGOFILIAL = room;
    pose.CODIGOPRODUTO = code;
    pose.ULTIMAATUALIZACAO = day;
    if (forward)
        POSESTOK.setWithin(pose.CHAVEPRODUTO, 2);
    else
        POSESTOK.set(pose.CHAVEPRODUTO);
    return (forward ? POSESTOK.next() : POSESTOK.previous()) && pose.CODIGOFILIAL == room &&
           sameCode(pose.CODIGOPRODUTO.clipped(), code);
}

constexpr bool forward = true, back = false;

bool samePosition(const data::PosestokRecord &pose, const DayBalances::Position &p)
{
    return pose.SALDO.value() == p.balance && pose.PRECOCUSTO.value() == p.cost &&
           pose.PRECOCUSTOMEDIO.value() == p.average && DaySums::of(pose) == p.sums;
}

// false, with the error set, when the day's sums do not fit the position's fields.
bool fill(data::PosestokRecord &pose, const DayBalances::Position &p)
{
    pose.SALDO = p.balance;
    pose.PRECOCUSTO = p.cost;
    pose.PRECOCUSTOMEDIO = p.average;
    if (p.sums.storeInto(pose))
        return true;
    files::setError(files::FileSystemError,
                    QStringLiteral("movimentos do dia %1 além do que a posição guarda")
                        .arg(rt::toQDate(p.day).toString(u"dd/MM/yyyy")));
    return false;
}

QString overflowFailure(const QString &code)
{
    return QStringLiteral("Erro atualizando Saldos: ") + code + QStringLiteral(": ") +
           packageOverflowMessage();
}

QString writeFailure(const QString &file, const QString &code)
{
    return QStringLiteral("Erro gravando %1 (produto %2): %3").arg(file, code, files::error());
}

} // namespace

bool RebuiltProduct::write(QString &failure, QStringList &keptStocks)
{
    auto &pose = POSESTOK.rec();
    auto &pro = PRODUTO.rec();
    // The start: the last position before the period, else the product's own values.
    std::optional<DayStart> before;
    rt::Decimal startCost;
    if (positionNear(room, code, from - 1, back)) {
        before = DayStart{pose.SALDO, pose.PRECOCUSTOMEDIO};
        startCost = pose.PRECOCUSTO;
    }
    pro.clear();
    pro.CODIGOFILIAL = room;
    pro.CODIGOPRODUTO = code;
    const bool known = PRODUTO.get(pro.CHAVE_01);
    const rt::Decimal size =
        known ? rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)) : rt::Decimal(1);
    // Nothing before the period: the figure the product had before its first posting, which
    // its first position kept (else the product's own, with no position at all).
    if (!before) {
        const auto kept = costKeptBeforeEveryMovement(room, code);
        startCost =
            kept ? *kept
                 : days.firstKeptCost().value_or(known ? pro.PRECOCUSTO.value() : rt::Decimal());
    }
    // Nothing before: from nothing (the product's own average is what this run sets).
    const DayStart start = before.value_or(DayStart{});
    if (!days.close(start, startCost)) {
        failure = overflowFailure(code);
        return false;
    }
    // Rebuilt from nothing: stock its movements do not give was there before them, and no
    // record says so (an older folder's, a deleted period's). It becomes an opening before
    // every movement, at the average of the latest position before the first rebuilt day
    // (read before any is replaced), else the product's own; every later run starts there.
    if (!before && known && !days.hasOpening()) {
        const auto rest = restBeforePeriod(size);
        if (!rest) {
            failure = overflowFailure(code);
            return false;
        }
        // Less stock than the movements give is theirs to repair, not an opening.
        if (*rest > rt::Decimal()) {
            keptStocks << QStringLiteral("%1 (estoque %2, movimentos %3)")
                              .arg(code, pro.ESTOQUEATUAL.value().toString(),
                                   days.balance().toString());
            if (!openRest(*rest, startCost, failure))
                return false;
        }
    }
    if (!writePositions()) {
        failure = writeFailure(QStringLiteral("POSESTOK"), code);
        return false;
    }
    if (!carryThrough(room, code, to, size)) {
        failure = writeFailure(QStringLiteral("POSESTOK"), code);
        return false;
    }
    bool productWritten = false;
    if (!takeLatestPosition(room, code, &productWritten)) {
        failure = writeFailure(QStringLiteral("PRODUTO"), code);
        return false;
    }
    changed = changed || productWritten;
    return true;
}

// What the product held before its first rebuilt day that its movements do not give (none
// where a later opening counted the stock afresh): the
// stored balance at the period's end (the position at or before it, else what the first
// later one started from; with no later position, the product's stock) less what the
// rebuilt days end with.
std::optional<rt::Decimal> RebuiltProduct::restBeforePeriod(const rt::Decimal &size)
{
    auto &pose = POSESTOK.rec();
    std::optional<rt::Decimal> stored = PRODUTO.rec().ESTOQUEATUAL.value();
    if (to < std::numeric_limits<int32_t>::max() && positionNear(room, code, to + 1, forward)) {
        // An opening there counts the stock afresh: it tells nothing of what came before.
        if (openingOf(room, code, pose.ULTIMAATUALIZACAO))
            return rt::Decimal();
        const rt::Decimal later = pose.SALDO;
        const DaySums laterSums = DaySums::of(pose);
        stored = positionNear(room, code, to, back) ? std::optional<rt::Decimal>(pose.SALDO.value())
                                                    : balanceBeforeDay(later, laterSums, size);
    }
    if (!stored)
        return std::nullopt;
    return CalculaEstoque(u"-", size, days.balance(), *stored);
}

// The rest's opening, valued at the latest stored position before the first rebuilt day
// (still the one read before this run), else at the product's average; the days closed
// again from it.
bool RebuiltProduct::openRest(const rt::Decimal &rest, const rt::Decimal &cost, QString &failure)
{
    auto &pose = POSESTOK.rec();
    const auto &pro = PRODUTO.rec();
    const int32_t firstRebuilt = days.days().empty() ? to : days.days().front().day - 1;
    const rt::Decimal average = positionNear(room, code, firstRebuilt, back)
                                    ? pose.PRECOCUSTOMEDIO.value()
                                    : pro.PRECOCUSTOMEDIO.value();
    const int32_t day = firstOpeningDay();
    const bool inPeriod = day >= from && day <= to;
    // Within the period its position is one of the rebuilt days; before it, its own.
    const bool written = inPeriod ? writeOpeningRecord(room, code, day, rest, cost, average,
                                                       OpeningOrigin::unexplained())
                                  : writeRestOpening(room, code, rest, cost, average);
    if (!written) {
        failure = writeFailure(QStringLiteral("ABERTURA"), code);
        return false;
    }
    changed = true;
    if (inPeriod)
        days.open(day, rest, cost, average);
    const bool closed =
        inPeriod ? days.close(DayStart{}, cost) : days.close(DayStart{rest, average}, cost);
    if (!closed) {
        failure = overflowFailure(code);
        return false;
    }
    return true;
}

// Each position of the period: kept when it is already right, rewritten, or removed when
// nothing explains it; the days without one are added. The period's records are read
// once, each then taken again by its place in the file: a day's last record is the one
// kept, and one already right is not read again.
bool RebuiltProduct::writePositions()
{
    struct Stored
    {
        int32_t day;
        qint64 at;
        bool same; // holds the rebuilt day already
    };
    auto &pose = POSESTOK.rec();
    const auto &rebuilt = days.days();
    std::vector<Stored> stored;
    auto match = rebuilt.begin();
    for (bool found = positionNear(room, code, from, forward);
         found && pose.ULTIMAATUALIZACAO <= to;
         found = POSESTOK.next() && pose.CODIGOFILIAL == room &&
                 sameCode(pose.CODIGOPRODUTO.clipped(), code)) {
        const int32_t day = pose.ULTIMAATUALIZACAO;
        for (; match != rebuilt.end() && match->day < day; ++match) {
        }
        const bool same = match != rebuilt.end() && match->day == day && samePosition(pose, *match);
        stored.push_back({day, POSESTOK.pointer(), same});
    }
    const auto add = [&](const DayBalances::Position &p) {
        clearPosition(room, code, p.day);
        changed = true;
        return fill(pose, p) && POSESTOK.add();
    };
    auto next = rebuilt.begin();
    for (size_t i = 0; i < stored.size(); ++i) {
        const Stored &record = stored[i];
        for (; next != rebuilt.end() && next->day < record.day; ++next)
            if (!add(*next))
                return false;
        // A day kept once: its extra records go.
        const bool lastOfDay = i + 1 == stored.size() || stored[i + 1].day != record.day;
        const bool keep = lastOfDay && next != rebuilt.end() && next->day == record.day;
        if (keep && record.same) {
            ++next;
            continue;
        }
        if (!POSESTOK.getPosition(record.at))
            return false;
        changed = true;
        if (!keep) {
            if (!POSESTOK.deleteRecord())
                return false;
            continue;
        }
        if (!fill(pose, *next) || !POSESTOK.put())
            return false;
        ++next;
    }
    for (; next != rebuilt.end(); ++next)
        if (!add(*next))
            return false;
    return true;
}

// The product's stock is its latest position's balance, its average and cost price that
// position's.
bool RebuiltProduct::takeLatestPosition(quint32 room, const QString &code, bool *changed)
{
    if (changed)
        *changed = false;
    auto &pose = POSESTOK.rec();
    if (!positionNear(room, code, std::numeric_limits<int32_t>::max(), back))
        return true; // no position: the product keeps what it has
    const rt::Decimal balance = pose.SALDO;
    const rt::Decimal average = pose.PRECOCUSTOMEDIO;
    const rt::Decimal cost = pose.PRECOCUSTO;
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = room;
    pro.CODIGOPRODUTO = code;
    PRODUTO.watch();
    if (!PRODUTO.get(pro.CHAVE_01))
        return true; // gone from the catalogue: passed over
    if (pro.ESTOQUEATUAL.value() == balance && pro.PRECOCUSTOMEDIO.value() == average &&
        pro.PRECOCUSTO.value() == cost)
        return true; // nothing to change: no write, no audit entry
    pro.ESTOQUEATUAL = balance;
    pro.PRECOCUSTOMEDIO = average;
    pro.PRECOCUSTO = cost;
    const RebuildWritesProduct own;
    if (!PRODUTO.put())
        return false;
    if (changed)
        *changed = true;
    return true;
}

} // namespace stock
