#pragma once

#include "stock/DayMovement.h"
#include "stock/DayRule.h"
#include "stock/PostingOutcome.h"

#include <QByteArray>
#include <QStringView>
#include <optional>

namespace files {
class DataFile;
class DecimalField;
class Key;
} // namespace files

namespace stock {

// The steps a posting performs inside its transaction. Each returns true when it
// succeeded; the first that fails keeps the error, rolls the transaction back and
// holds the outcome (result and warning), and the posting stops there.
class PostingRun
{
public:
    explicit PostingRun(int fromForm) : m_fromForm(fromForm) {}

    bool add(files::DataFile &file); // warning 14
    // PUT after saving the record's position on `key`: 89 gives warning 38 (15 when not
    // from a form) and the other station's record in the buffer, result 2; other errors
    // warning 15 with `text` (the file's label when empty).
    bool put(files::DataFile &file, const files::Key &key, QStringView text = {});
    // WATCH and GET by `key`; a failure gives warning 34 with the label and "Lendo".
    bool read(files::DataFile &file, const files::Key &key);
    // WATCH and NEXT in the order set before; false at the end (33) with no failure:
    // check failed() to tell the two apart.
    bool next(files::DataFile &file);

    // Stores `value` into a DECIMAL field; a value that the field cannot hold fails
    // with warning 15 and the file's label instead of keeping its low-order digits.
    bool assign(files::DecimalField &field, const rt::Decimal &value, files::DataFile &file);
    // PRO:ESTOQUEATUAL = CalculaEstoque(operation, PRO:QUANTEMBALAGEM, quantity, stock).
    bool moveStock(QStringView operation, const rt::Decimal &quantity);

    // The movement into its day's sums, the day closed again by the day rule from its
    // start (dayStart), GravaPosicaoEstoque, then the later days carried. The product in
    // the buffer takes the latest position's average (and, where a later opening counted
    // the stock afresh, its balance); the caller writes the product afterwards.
    bool dayPosition(const DayMovement &movement);
    // After dayPosition: the day of the product's first opening after the movement's day
    // (0 when none), which the movement does not reach; known from the day's start
    // unless the day had its own opening.
    int32_t openingAfter(const DayMovement &movement);
    // The posting date into LASTLANC, through GravaUltimoLancamento.
    bool postingDate(int32_t day);

    // Takes a writer's outcome: false (and kept) unless it is 0.
    bool accept(const PostingOutcome &outcome);
    // Fails with warning 15 naming `file` for a value that does not fit.
    bool failNotRepresentable(files::DataFile &file, const QString &field);

    // After a failure, for callers that report it their own way: the error text the
    // step kept for a numbered warning, no longer kept.
    static QString takeFailureText();

    bool failed() const { return m_outcome.result != 0; }
    const PostingOutcome &outcome() const { return m_outcome; }
    int fromForm() const { return m_fromForm; }

private:
    // What the movement's day starts from: its opening, else the position before it. With
    // neither, the stock no record explains becomes an opening before every movement (at
    // the product's average as it stood before the posting), written once. False when the
    // posting failed (the package arithmetic cannot hold it, or the opening's write).
    bool dayStart(const DayMovement &movement, DayStart &start);
    std::optional<rt::Decimal> stockBeforeMovement(const DayMovement &movement);
    // The cost price the movement's day ends with, from the one it starts with and what
    // the day's position held before the movement (none: no position yet).
    rt::Decimal dayCost(const DayMovement &movement,
                        const std::optional<rt::Decimal> &stored) const;
    // The cost price the product held before this posting, as its record is stored (the
    // form may have raised the buffer's already).
    rt::Decimal storedProductCost() const;
    bool readFailed(files::DataFile &file);

    int m_fromForm;
    PostingOutcome m_outcome;
    int32_t m_openingAfter = -1; // of the last dayPosition's movement; -1 not known
    // The movement's day start found no position of the room and product on or after the
    // day: the day is the product's newest, added without a look-up, nothing to carry.
    bool m_newestDay = false;
    rt::Decimal m_startCost; // the cost price the movement's day starts from
};

} // namespace stock
