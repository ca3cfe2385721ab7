/*
 * Chooses the exits a report prints, in the order of the run-time index of VENDAS. The start step
 * fills the key fields for the first read, the test accepts or passes over the record in the
 * buffer, and the stop test ends the scan. All three work on the shared VENDAS buffer, while the
 * ranges are copied into them, so the row source does not depend on the caller's object.
 */
#include "reports/ExitRows.h"

#include "data/DocumentItems.h"
#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"

#include <algorithm>

namespace reports {

using data::MOVVENDA;
using data::VENDAS;

namespace {

bool exitInRanges(ExitGrouping grouping, const shell::SelectionCopy &ranges)
{
    const auto &ven = VENDAS.rec();
    const int64_t room = ven.CODIGOFILIAL, date = ven.DATAMOVIMENTO;
    if (room < ranges.Numero1 || room > ranges.Numero2 || date < ranges.Data1 ||
        date > ranges.Data2 || !ven.CANCELADA.clipped().isEmpty())
        return false;
    if (grouping == ExitGrouping::ByDepartment) {
        const int64_t department = ven.CODIGOCLIENTE;
        return department >= ranges.Numero3 && department <= ranges.Numero4;
    }
    if (grouping == ExitGrouping::ByConsumer) {
        const int64_t consumer = ven.CODIGOVENDED;
        return consumer >= 1 && consumer <= 999999;
    }
    return true;
}

// An exit whose items are all cancelled is not taken; one without items is.
bool exitHasPrintableItem()
{
    const auto &ven = VENDAS.rec();
    const auto &movv = MOVVENDA.rec();
    // This walk moves the shared item buffer and may stop midway; the engine positions the items
    // again before it prints them.
    data::seekItemsOf(ven);
    bool any = false;
    while (data::nextItemOf(ven)) {
        if (movv.CANCELADA.clipped().isEmpty())
            return true;
        any = true;
    }
    return !any;
}

} // namespace

std::unique_ptr<KeyRows> exitRows(ExitGrouping grouping, const shell::SelectionCopy &ranges)
{
    auto start = [grouping, ranges] {
        auto &ven = VENDAS.rec();
        // Clamped because the field is 16 bits wide: 70000 cast directly would wrap to 4464 and
        // start at the wrong stock room.
        ven.CODIGOFILIAL = uint16_t(std::clamp<int64_t>(ranges.Numero1, 0, 65535));
        if (grouping == ExitGrouping::ByConsumer) {
            // The date stays cleared here, so the date limits are left to exitInRanges.
            ven.CODIGOVENDED = 1;
            return;
        }
        ven.DATAMOVIMENTO = ranges.Data1;
        if (grouping == ExitGrouping::ByDepartment)
            ven.CODIGOCLIENTE = uint32_t(std::max<int64_t>(ranges.Numero3, 0));
    };
    auto taken = [grouping, ranges] {
        return exitInRanges(grouping, ranges) && exitHasPrintableItem();
    };
    // The index reads stock rooms in order: past the last one nothing is left.
    auto past = [ranges] { return int64_t(VENDAS.rec().CODIGOFILIAL) > ranges.Numero2; };
    return std::make_unique<KeyRows>(VENDAS, VENDAS.rec().INDICERUNTIME, std::move(start),
                                     std::move(taken), std::move(past));
}

} // namespace reports
