#include "reports/ExitRows.h"

#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"
#include "platform/files/FileErrors.h"

#include <algorithm>

namespace reports {

using data::MOVVENDA;
using data::VENDAS;

ExitRows::ExitRows(ExitGrouping grouping, const shell::SelectionCopy &ranges)
    : m_grouping(grouping), m_ranges(ranges)
{}

bool ExitRows::inRanges() const
{
    const auto &ven = VENDAS.rec();
    const int64_t room = ven.CODIGOFILIAL, date = ven.DATAMOVIMENTO;
    if (room < m_ranges.Numero1 || room > m_ranges.Numero2 || date < m_ranges.Data1 ||
        date > m_ranges.Data2 || !ven.CANCELADA.clipped().isEmpty())
        return false;
    if (m_grouping == ExitGrouping::ByDepartment) {
        const int64_t department = ven.CODIGOCLIENTE;
        return department >= m_ranges.Numero3 && department <= m_ranges.Numero4;
    }
    if (m_grouping == ExitGrouping::ByConsumer) {
        const int64_t consumer = ven.CODIGOVENDED;
        return consumer >= 1 && consumer <= 999999;
    }
    return true;
}

// An exit whose items are all cancelled is not taken; one without items is.
bool ExitRows::hasPrintableItem() const
{
    const auto &ven = VENDAS.rec();
    auto &movv = MOVVENDA.rec();
    movv.CODIGOFILIAL = ven.CODIGOFILIAL;
    movv.CODIGOCLIENTE = ven.CODIGOCLIENTE;
    movv.NUMERONOTAF = ven.NUMERONOTAF;
    movv.SERIE = ven.SERIE;
    MOVVENDA.set(movv.CHAVE_01);
    bool any = false;
    while (MOVVENDA.next() && movv.CODIGOFILIAL == ven.CODIGOFILIAL &&
           movv.CODIGOCLIENTE == ven.CODIGOCLIENTE && movv.NUMERONOTAF == ven.NUMERONOTAF &&
           movv.SERIE.clipped() == ven.SERIE.clipped()) {
        if (movv.CANCELADA.clipped().isEmpty())
            return true;
        any = true;
    }
    return !any;
}

shell::run::RowSource::Read ExitRows::next()
{
    auto &ven = VENDAS.rec();
    if (!m_started) {
        m_started = true;
        // The scan starts at order number 0 of the first stock room's first date (or
        // department, or consumer 1).
        ven.clear();
        ven.CODIGOFILIAL = uint16_t(std::clamp<int64_t>(m_ranges.Numero1, 0, 65535));
        ven.DATAMOVIMENTO = m_ranges.Data1;
        if (m_grouping == ExitGrouping::ByDepartment)
            ven.CODIGOCLIENTE = uint32_t(std::max<int64_t>(m_ranges.Numero3, 0));
        if (m_grouping == ExitGrouping::ByConsumer) {
            ven.CODIGOVENDED = 1;
            ven.DATAMOVIMENTO = 0;
        }
        VENDAS.set(ven.INDICERUNTIME);
    }
    while (VENDAS.next()) {
        if (int64_t(ven.CODIGOFILIAL) > m_ranges.Numero2)
            return Read::End; // the index reads stock rooms in order: none is left
        if (inRanges() && hasPrintableItem())
            return Read::Row;
    }
    if (files::errorCode() == files::RecordNotAvailable)
        return Read::End;
    m_error = files::errorCode();
    m_errorText = files::error();
    return Read::Error;
}

} // namespace reports
