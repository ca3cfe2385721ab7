#pragma once

#include "BenchSupport.h"
#include "stock/RestOpening.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <vector>

// The ledger's day rule by hand, on plain statements and scaled integers as the fields
// store them: quantities in units of 0,0001 (DECIMAL(11,4)), costs and averages of 0,01,
// values of 0,00000001 (DECIMAL(19,8), kept as text). What the twins of the posting
// benchmarks share: a movement into its day's sums, the day closed again from what it
// starts from, every later position of the room and product carried up to the next
// opening. Stock that no opening or position explains is recorded once as an opening of the
// first day a date holds, with that day's position, as the engine records it.
namespace bench {

constexpr int64_t quantityScale = 10000;                        // 4 places
constexpr int64_t averageScale = 100;                           // 2 places
constexpr int64_t valueScale = 100000000;                       // 8 places
constexpr int64_t fieldLimit = 100000000000LL * quantityScale;  // DECIMAL(11,4)
constexpr int64_t averageLimit = 100000000000LL * averageScale; // DECIMAL(11,2)

// A DECIMAL(19,8) column's text as units of its last place (0 for an empty column).
inline __int128 storedValue(sqlite3_stmt *s, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    if (!text)
        return 0;
    const bool negative = *text == '-';
    if (negative)
        ++text;
    __int128 units = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        units = units * 10 + (*text - '0');
    int places = 0;
    if (*text == '.')
        for (++text; *text >= '0' && *text <= '9' && places < 8; ++text, ++places)
            units = units * 10 + (*text - '0');
    for (; places < 8; ++places)
        units *= 10;
    return negative ? -units : units;
}

// The text a DECIMAL(19,8) column is written with: sign, whole digits, eight places.
inline QByteArray valueText(__int128 units)
{
    const bool negative = units < 0;
    unsigned __int128 magnitude = negative ? -(unsigned __int128)units : units;
    char digits[48];
    int n = 0;
    while (magnitude != 0 || n < 9) {
        digits[n++] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    }
    QByteArray text;
    if (negative)
        text += '-';
    for (int i = n - 1; i >= 0; --i) {
        text += digits[i];
        if (i == 8)
            text += '.';
    }
    return text;
}

// Stock arithmetic in a package of `size` units: a quantity's fraction counts loose
// units (0,06 of a box of 12 is six), and a sum carries whole packages.
struct PackageSum
{
    explicit PackageSum(int64_t size) : size(size <= 1 ? 1 : size)
    {
        for (int64_t limit = 10; places < 4 && this->size >= limit; limit *= 10)
            ++places;
        for (int i = 0; i < places; ++i)
            looseScale *= 10;
    }
    // a + sign × b; nothing when the result cannot be written as packages and loose units.
    std::optional<int64_t> add(int64_t a, int64_t b, int sign) const
    {
        if (size == 1)
            return a + sign * b;
        const __int128 total = units(a) + sign * units(b);
        const __int128 packages = total / (__int128(size) * quantityScale);
        const __int128 loose = total - packages * size * quantityScale;
        if (loose >= __int128(10000) * quantityScale || loose <= -__int128(10000) * quantityScale)
            return std::nullopt;
        return int64_t(packages * quantityScale + loose / looseScale);
    }
    // Units of the package, times 10^4.
    __int128 units(int64_t q) const
    {
        return __int128(q / quantityScale) * size * quantityScale +
               __int128(q % quantityScale) * looseScale;
    }
    int64_t size;
    int places = 1;
    int64_t looseScale = 1;
};

struct TwinDayEnd
{
    int64_t balance = 0; // 4 places
    int64_t average = 0; // 2 places
};

struct TwinDaySums
{
    int64_t entered = 0, left = 0, atAverage = 0; // 4 places
    __int128 enteredValue = 0, leftValue = 0;     // 8 places
};

// The day rule: the priced balance = start + entered − left in the package's arithmetic;
// average = value ÷ priced balance to two places (half away from zero), the start's average
// kept where the priced balance ends at 0 or less or the value would be negative; the
// deliveries then leave at that average: balance = priced − at average.
inline std::optional<TwinDayEnd> closeTwinDay(const TwinDayEnd &start, const TwinDaySums &sums,
                                              const PackageSum &package)
{
    auto priced = package.add(start.balance, sums.entered, 1);
    if (priced)
        priced = package.add(*priced, sums.left, -1);
    if (!priced)
        return std::nullopt;
    const auto balance = package.add(*priced, sums.atAverage, -1);
    if (!balance)
        return std::nullopt;
    const int64_t average = start.average < 0 ? 0 : start.average;
    // 10^-4 × 10^-2 is 10^-6: a hundred times that is the values' 10^-8.
    const __int128 value =
        __int128(start.balance) * average * 100 + sums.enteredValue - sums.leftValue;
    if (*priced <= 0 || value < 0)
        return TwinDayEnd{*balance, average};
    // value / priced is in 10^-4 of a unit: 100 × priced divides it into 10^-2.
    const __int128 divisor = __int128(*priced) * 100;
    return TwinDayEnd{*balance, int64_t((value * 2 + divisor) / (divisor * 2))};
}

// A movement as the day's position sees it, with the product as it stands after it.
struct TwinMovement
{
    enum Kind
    {
        In,
        Out,
        AtAverage
    };
    int room = 1;
    QByteArray product;
    int32_t day = 0;
    Kind kind = In;
    int64_t quantity = 0; // 4 places
    __int128 value = 0;   // 8 places: quantity × unit price
    int64_t packageSize = 1;
    int64_t stockAfter = 0;     // the product's stock after the movement, 4 places
    int64_t productAverage = 0; // its stored average, 2 places
    int64_t costPrice = 0;      // the cost price its day ends with, 2 places
    int64_t costBefore = 0;     // the product's stored cost price before it, 2 places
    bool setsCost = false;      // an NF-e item (sets the day's cost price), else a typed one
};

// The position statements, prepared once on the twin's connection. Inside the caller's
// transaction.
class LedgerTwin
{
public:
    explicit LedgerTwin(sqlite3 *db) : m_db(db)
    {
        // The position keys are optional ones: each read states their condition so that
        // SQLite seeks on them, as the engine's reads do.
        const char *positionKey = "CODIGOFILIAL = ?1 AND CODIGOPRODUTO = ?2 COLLATE TREV_NOCASE "
                                  "AND (CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'' OR "
                                  "ULTIMAATUALIZACAO<>0)";
        const QByteArray sums = "ENTRADAS, SAIDAS, SAIDASMEDIO, VALORENTRADAS, VALORSAIDAS";
        m_opening =
            prepared(db, "SELECT QUANTIDADE, PRECOCUSTOMEDIO, PRECOCUSTO FROM ABERTURA WHERE "
                         "CODIGOFILIAL = ?1 AND CODIGOPRODUTO = ?2 COLLATE TREV_NOCASE "
                         "AND DATA = ?3");
        m_nextOpening = prepared(db, "SELECT DATA FROM ABERTURA WHERE CODIGOFILIAL = ?1 AND "
                                     "CODIGOPRODUTO = ?2 COLLATE TREV_NOCASE AND DATA > ?3 "
                                     "ORDER BY DATA LIMIT 1");
        m_before = prepared(db, "SELECT SALDO, PRECOCUSTOMEDIO, PRECOCUSTO FROM POSESTOK WHERE " +
                                    QByteArray(positionKey) +
                                    " AND ULTIMAATUALIZACAO < ?3 ORDER BY ULTIMAATUALIZACAO "
                                    "DESC, _position DESC LIMIT 1");
        m_first = prepared(db, "SELECT ULTIMAATUALIZACAO, SALDO, " + sums +
                                   ", PRECOCUSTOMEDIO, PRECOCUSTO" + " FROM POSESTOK WHERE " +
                                   positionKey +
                                   " AND ULTIMAATUALIZACAO >= ?3 ORDER BY ULTIMAATUALIZACAO, "
                                   "_position LIMIT 1");
        m_day = prepared(db, "SELECT _position, " + sums + ", PRECOCUSTO FROM POSESTOK WHERE " +
                                 positionKey +
                                 " AND ULTIMAATUALIZACAO = ?3 ORDER BY _position LIMIT 1");
        m_later = prepared(db, "SELECT _position, ULTIMAATUALIZACAO, SALDO, PRECOCUSTOMEDIO, " +
                                   sums + ", PRECOCUSTO FROM POSESTOK WHERE " + positionKey +
                                   " AND ULTIMAATUALIZACAO > ?3 ORDER BY ULTIMAATUALIZACAO, "
                                   "_position");
        m_putDay = prepared(db, "UPDATE POSESTOK SET SALDO = ?2, PRECOCUSTOMEDIO = ?3, "
                                "PRECOCUSTO = ?4, ENTRADAS = ?5, SAIDAS = ?6, SAIDASMEDIO = ?7, "
                                "VALORENTRADAS = ?8, VALORSAIDAS = ?9, _changes = _changes + 1 "
                                "WHERE _position = ?1");
        m_addDay = prepared(db, "INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, "
                                "ULTIMAATUALIZACAO, SALDO, PRECOCUSTOMEDIO, PRECOCUSTO, ENTRADAS, "
                                "SAIDAS, SAIDASMEDIO, VALORENTRADAS, VALORSAIDAS) "
                                "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        m_putLater = prepared(db, "UPDATE POSESTOK SET SALDO = ?2, PRECOCUSTOMEDIO = ?3, "
                                  "PRECOCUSTO = ?4, _changes = _changes + 1 WHERE _position = ?1");
        m_items =
            prepared(db, "SELECT FORNECEDOR, NUMERONOTAF, SERIE, PRECOCUSTO, DATAMOVIMENTO, "
                         "CANCELADA, DATACANCELA FROM MOVENTRA WHERE CODIGOFILIAL = ?1 AND "
                         "CODIGOPRODUTO = ?2 COLLATE TREV_NOCASE AND (CODIGOFILIAL<>0 OR "
                         "CODIGOPRODUTO<>'' OR PRECOCUSTO<>0) ORDER BY PRECOCUSTO, _position");
        m_document = prepared(db, "SELECT DATAMOVIMENTO, CANCELADA, DATACANCELA FROM COMPRAS "
                                  "WHERE CODIGOFILIAL = ?1 AND FORNECE = ?2 AND NUMERONOTAF = ?3 "
                                  "AND SERIE COLLATE TREV_NOCASE = ?4 AND (CODIGOFILIAL<>0 OR "
                                  "FORNECE<>0 OR NUMERONOTAF<>0 OR SERIE<>'') LIMIT 1");
        m_addOpening = prepared(db, "INSERT INTO ABERTURA(CODIGOFILIAL, CODIGOPRODUTO, DATA, "
                                    "QUANTIDADE, PRECOCUSTO, PRECOCUSTOMEDIO) "
                                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    }
    ~LedgerTwin()
    {
        for (auto *s : {m_opening, m_nextOpening, m_before, m_first, m_day, m_later, m_putDay,
                        m_addDay, m_putLater, m_addOpening, m_items, m_document})
            sqlite3_finalize(s);
    }
    LedgerTwin(const LedgerTwin &) = delete;
    LedgerTwin &operator=(const LedgerTwin &) = delete;

    // The movement into its day, the day closed, the later days carried: what the latest
    // position ends with. Nothing on a failed write or a balance no field holds.
    std::optional<TwinDayEnd> post(const TwinMovement &m)
    {
        const PackageSum package(m.packageSize);
        const auto start = dayStart(m, package);
        if (!start)
            return std::nullopt;
        // The product's newest day (no position on or after it) is added without a look-up.
        bool sameDay = false;
        if (!m_newestDay) {
            bindKey(m_day, m, m.day);
            sameDay = sqlite3_step(m_day) == SQLITE_ROW;
        }
        const int64_t dayAt = sameDay ? sqlite3_column_int64(m_day, 0) : 0;
        TwinDaySums sums = sameDay ? sumsOf(m_day, 1) : TwinDaySums{};
        // The cost price the day ended with before, and with this item (an invoice's own
        // price on the day's first purchase; a typed one raises it).
        const int64_t costWas = sameDay ? sqlite3_column_int64(m_day, 6) : m_startCost;
        if (!m_newestDay)
            sqlite3_reset(m_day);
        const int64_t dayCost = m.setsCost ? m.costPrice : std::max(costWas, m.costPrice);
        int64_t &sum = m.kind == TwinMovement::In    ? sums.entered
                       : m.kind == TwinMovement::Out ? sums.left
                                                     : sums.atAverage;
        const auto moved = package.add(sum, m.quantity, 1);
        if (!moved)
            return std::nullopt;
        sum = *moved;
        if (m.kind == TwinMovement::In)
            sums.enteredValue += m.value;
        else if (m.kind == TwinMovement::Out)
            sums.leftValue += m.value;
        const auto end = closeTwinDay(*start, sums, package);
        if (!end || !fits(*end))
            return std::nullopt;
        if (!writeDay(m, sameDay, dayAt, *end, sums, dayCost))
            return std::nullopt;
        if (m_newestDay)
            return end; // nothing later to carry through
        return carry(m, *end, package, costWas, dayCost);
    }

private:
    void bindKey(sqlite3_stmt *s, const TwinMovement &m, int32_t day)
    {
        sqlite3_bind_int(s, 1, m.room);
        sqlite3_bind_text(s, 2, m.product.constData(), int(m.product.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 3, day);
    }
    static TwinDaySums sumsOf(sqlite3_stmt *s, int first)
    {
        return {sqlite3_column_int64(s, first), sqlite3_column_int64(s, first + 1),
                sqlite3_column_int64(s, first + 2), storedValue(s, first + 3),
                storedValue(s, first + 4)};
    }
    static bool fits(const TwinDayEnd &end)
    {
        return end.balance < fieldLimit && end.balance > -fieldLimit &&
               end.average < averageLimit && end.average > -averageLimit;
    }
    static bool done(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    }
    static void bindValue(sqlite3_stmt *s, int parameter, __int128 value)
    {
        const QByteArray text = valueText(value);
        sqlite3_bind_text(s, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }

    // The day's opening, else the position before the day, else what the product's first
    // position started from (at the average its day started from), else the product's stock
    // before the movement (at the product's average); a rest above nothing that no record
    // explains becomes the opening of the first day a date holds, with its position.
    std::optional<TwinDayEnd> dayStart(const TwinMovement &m, const PackageSum &package)
    {
        m_newestDay = false;
        if (const auto opening = openingOf(m, m.day)) {
            m_startCost = m_openingCost;
            return opening;
        }
        bindKey(m_before, m, m.day);
        if (sqlite3_step(m_before) == SQLITE_ROW) {
            const TwinDayEnd before{sqlite3_column_int64(m_before, 0),
                                    sqlite3_column_int64(m_before, 1)};
            m_startCost = sqlite3_column_int64(m_before, 2);
            sqlite3_reset(m_before);
            return before;
        }
        m_startCost = m.costBefore;
        sqlite3_reset(m_before);
        const auto rest = [&](int64_t balance, int64_t average,
                              int64_t cost) -> std::optional<TwinDayEnd> {
            if (balance == 0)
                return TwinDayEnd{};
            const TwinDayEnd start{balance, average};
            if (balance < 0 || m.day <= stock::firstOpeningDay())
                return start;
            if (!restOpening(m, start, cost))
                return std::nullopt;
            return start;
        };
        bindKey(m_first, m, m.day);
        const int firstRc = sqlite3_step(m_first);
        if (firstRc == SQLITE_ROW) {
            const int32_t firstDay = sqlite3_column_int(m_first, 0);
            const int64_t balance = sqlite3_column_int64(m_first, 1);
            const TwinDaySums first = sumsOf(m_first, 2);
            const int64_t firstAverage = sqlite3_column_int64(m_first, 7);
            const int64_t firstCost = sqlite3_column_int64(m_first, 8);
            sqlite3_reset(m_first);
            if (openingOf(m, firstDay))
                return TwinDayEnd{};
            // The cost price the product had before its first posting: an opening of
            // nothing kept it, else its first position did.
            const int64_t costBefore =
                openingOf(m, stock::firstOpeningDay()) ? m_openingCost : firstCost;
            m_startCost = costBefore;
            auto before = package.add(balance, first.entered, -1);
            if (before)
                before = package.add(*before, first.left, 1);
            if (before)
                before = package.add(*before, first.atAverage, 1);
            if (!before)
                return std::nullopt;
            return rest(*before,
                        averageBefore(*before, balance, firstAverage, first, package)
                            .value_or(m.productAverage),
                        costBefore);
        }
        sqlite3_reset(m_first);
        m_newestDay = firstRc == SQLITE_DONE;
        const auto before =
            package.add(m.stockAfter, m.quantity, m.kind == TwinMovement::In ? -1 : 1);
        if (!before)
            return std::nullopt;
        return rest(*before, m.productAverage, m.costBefore);
    }

    // The average a day started from, taken back from its end: (priced balance × average −
    // entered value + left value) ÷ the start, to two places; nothing where either is not
    // above nothing.
    static std::optional<int64_t> averageBefore(int64_t start, int64_t balance, int64_t average,
                                                const TwinDaySums &sums, const PackageSum &package)
    {
        const auto priced = package.add(balance, sums.atAverage, 1);
        if (start <= 0 || !priced || *priced <= 0)
            return std::nullopt;
        const __int128 value =
            __int128(*priced) * average * 100 - sums.enteredValue + sums.leftValue;
        if (value <= 0)
            return std::nullopt;
        const __int128 divisor = __int128(start) * 100;
        return int64_t((value * 2 + divisor) / (divisor * 2));
    }

    // The rest's opening record and its day's position, at the cost price the product had
    // before the movement.
    bool restOpening(const TwinMovement &m, const TwinDayEnd &start, int64_t cost)
    {
        const int32_t day = stock::firstOpeningDay();
        bindKey(m_addOpening, m, day);
        sqlite3_bind_int64(m_addOpening, 4, start.balance);
        sqlite3_bind_int64(m_addOpening, 5, cost);
        sqlite3_bind_int64(m_addOpening, 6, start.average);
        if (!done(m_addOpening))
            return false;
        bindKey(m_addDay, m, day);
        int p = 4;
        sqlite3_bind_int64(m_addDay, p++, start.balance);
        sqlite3_bind_int64(m_addDay, p++, start.average);
        sqlite3_bind_int64(m_addDay, p++, cost);
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_int64(m_addDay, p++, 0);
        bindValue(m_addDay, p++, 0);
        bindValue(m_addDay, p++, 0);
        return done(m_addDay);
    }

    std::optional<TwinDayEnd> openingOf(const TwinMovement &m, int32_t day)
    {
        bindKey(m_opening, m, day);
        std::optional<TwinDayEnd> opening;
        if (sqlite3_step(m_opening) == SQLITE_ROW) {
            opening =
                TwinDayEnd{sqlite3_column_int64(m_opening, 0), sqlite3_column_int64(m_opening, 1)};
            m_openingCost = sqlite3_column_int64(m_opening, 2);
        }
        sqlite3_reset(m_opening);
        return opening;
    }

    bool writeDay(const TwinMovement &m, bool sameDay, int64_t dayAt, const TwinDayEnd &end,
                  const TwinDaySums &sums, int64_t cost)
    {
        sqlite3_stmt *s = sameDay ? m_putDay : m_addDay;
        int p = 1;
        if (sameDay) {
            sqlite3_bind_int64(s, p++, dayAt);
        } else {
            bindKey(s, m, m.day);
            p = 4;
        }
        sqlite3_bind_int64(s, p++, end.balance);
        sqlite3_bind_int64(s, p++, end.average);
        sqlite3_bind_int64(s, p++, cost);
        sqlite3_bind_int64(s, p++, sums.entered);
        sqlite3_bind_int64(s, p++, sums.left);
        sqlite3_bind_int64(s, p++, sums.atAverage);
        bindValue(s, p++, sums.enteredValue);
        bindValue(s, p++, sums.leftValue);
        return done(s);
    }

    // Every later position closed again from the one before it, up to the next opening;
    // only what changes is written. The cost price runs on from `cost` (the day ended with
    // `was` before) until a day ends as it did; the product's purchases are read once, when
    // a day needs them.
    std::optional<TwinDayEnd> carry(const TwinMovement &m, TwinDayEnd last,
                                    const PackageSum &package, int64_t was, int64_t cost)
    {
        std::optional<std::map<int32_t, std::pair<int64_t, int64_t>>> prices; // -1: none
        bool settled = was == cost;
        bindKey(m_later, m, m.day);
        int32_t stop = -1; // looked up once a later position shows
        bool ok = true;
        while (ok && sqlite3_step(m_later) == SQLITE_ROW) {
            if (stop < 0) {
                bindKey(m_nextOpening, m, m.day);
                stop = sqlite3_step(m_nextOpening) == SQLITE_ROW
                           ? sqlite3_column_int(m_nextOpening, 0)
                           : 0;
                sqlite3_reset(m_nextOpening);
            }
            if (stop != 0 && sqlite3_column_int(m_later, 1) >= stop)
                break;
            const int64_t stored = sqlite3_column_int64(m_later, 9);
            int64_t figure = stored;
            if (!settled) {
                if (!prices)
                    prices = purchasePrices(m);
                const auto day = prices->find(sqlite3_column_int(m_later, 1));
                figure = cost;
                if (day != prices->end()) {
                    if (day->second.first >= 0)
                        figure = day->second.first;
                    figure = std::max(figure, day->second.second);
                }
                settled = figure == stored;
            }
            cost = figure;
            const auto end = closeTwinDay(last, sumsOf(m_later, 4), package);
            if (!end || !fits(*end)) {
                ok = false;
                break;
            }
            if (end->balance != sqlite3_column_int64(m_later, 2) ||
                end->average != sqlite3_column_int64(m_later, 3) || figure != stored) {
                sqlite3_bind_int64(m_putLater, 1, sqlite3_column_int64(m_later, 0));
                sqlite3_bind_int64(m_putLater, 2, end->balance);
                sqlite3_bind_int64(m_putLater, 3, end->average);
                sqlite3_bind_int64(m_putLater, 4, figure);
                ok = done(m_putLater);
            }
            last = *end;
        }
        sqlite3_reset(m_later);
        if (!ok)
            return std::nullopt;
        return last;
    }

    // Each day the product was bought on: its highest NF-e price (-1: none) and its highest
    // typed one (-1: none), two places, read as the engine reads them: the items by price,
    // each document's posting date.
    std::map<int32_t, std::pair<int64_t, int64_t>> purchasePrices(const TwinMovement &m)
    {
        std::map<int32_t, std::pair<int64_t, int64_t>> days;
        struct Item
        {
            int64_t supplier, number;
            QByteArray series;
            int64_t price;
            bool invoice, cancelled;
            int32_t cancelDay;
        };
        std::vector<Item> items;
        sqlite3_bind_int(m_items, 1, m.room);
        sqlite3_bind_text(m_items, 2, m.product.constData(), int(m.product.size()), SQLITE_STATIC);
        while (sqlite3_step(m_items) == SQLITE_ROW) {
            const auto text = [&](int c) {
                return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_items, c)),
                                  sqlite3_column_bytes(m_items, c));
            };
            // Four places to two, half away from zero.
            const int64_t units = sqlite3_column_int64(m_items, 3);
            const int64_t price = (units >= 0 ? units + 50 : units - 50) / 100;
            items.push_back({sqlite3_column_int64(m_items, 0), sqlite3_column_int64(m_items, 1),
                             text(2), price, sqlite3_column_int(m_items, 4) != 0,
                             !text(5).trimmed().isEmpty(), sqlite3_column_int(m_items, 6)});
        }
        sqlite3_reset(m_items);
        for (const Item &item : items) {
            sqlite3_bind_int(m_document, 1, m.room);
            sqlite3_bind_int64(m_document, 2, item.supplier);
            sqlite3_bind_int64(m_document, 3, item.number);
            sqlite3_bind_text(m_document, 4, item.series.constData(), int(item.series.size()),
                              SQLITE_STATIC);
            if (sqlite3_step(m_document) != SQLITE_ROW) {
                sqlite3_reset(m_document);
                continue;
            }
            const int32_t day = sqlite3_column_int(m_document, 0);
            const bool documentCancelled =
                sqlite3_column_bytes(m_document, 1) > 0 &&
                !QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_document, 1)))
                     .trimmed()
                     .isEmpty();
            const int32_t documentCancelDay = sqlite3_column_int(m_document, 2);
            sqlite3_reset(m_document);
            if ((item.cancelled || documentCancelled) &&
                (item.cancelled ? item.cancelDay : documentCancelDay) < day)
                continue;
            auto &highest = days.try_emplace(day, -1, -1).first->second;
            int64_t &of = item.invoice ? highest.first : highest.second;
            of = std::max(of, item.price);
        }
        return days;
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_opening = nullptr, *m_nextOpening = nullptr, *m_before = nullptr,
                 *m_first = nullptr, *m_day = nullptr, *m_later = nullptr, *m_putDay = nullptr,
                 *m_addDay = nullptr, *m_putLater = nullptr, *m_addOpening = nullptr;
    int64_t m_openingCost = 0; // of the last opening openingOf found
    int64_t m_startCost = 0;   // the cost price the last movement's day started from
    bool m_newestDay = false;  // the last movement's day start found no position on or after it
    sqlite3_stmt *m_items = nullptr, *m_document = nullptr;
};

} // namespace bench
