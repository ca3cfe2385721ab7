/*
 * Turns a sorted run of documents into headings, item lines and totals. For each document it first
 * compares stock room and group with the open ones, closes and opens what changed, then reads the
 * document's records and prints its items. Breaks are found by comparing neighbours, so the
 * documents must arrive sorted by stock room and group.
 */
#include "reports/MovementReport.h"

#include "shell/run/ReportSink.h"

#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"

namespace reports {

void MovementReport::document(shell::run::ReportSink &sink)
{
    // The stock room is tested first: the same day in the next room has an equal group key but
    // still needs new headings.
    if (!m_open || room() != m_room) {
        closeRoom(sink);
        openRoom(sink);
    } else if (group() != m_group) {
        closeGroup(sink);
        openGroup(sink);
    }
    readDocument();
    printItems(sink);
}

void MovementReport::end(shell::run::ReportSink &sink)
{
    closeRoom(sink);
}

void MovementReport::openRoom(shell::run::ReportSink &sink)
{
    auto &fil = data::FILIAIS.rec();
    fil.CODIGOFILIAL = room();
    if (!data::FILIAIS.get(fil.CHAVE_01))
        fil.clear();
    sink.print(roomBand());
    m_room = room();
    openGroup(sink);
}

void MovementReport::openGroup(shell::run::ReportSink &sink)
{
    readGroup();
    sink.print(groupBand());
    m_group = group();
    m_open = true;
}

void MovementReport::closeGroup(shell::run::ReportSink &sink)
{
    if (!m_open)
        return;
    // On a break the buffer already holds the next document, so the footer gets its total as an
    // argument.
    sink.print(groupTotalBand(m_groupTotal));
    m_groupTotal = rt::Decimal();
}

void MovementReport::closeRoom(shell::run::ReportSink &sink)
{
    if (!m_open)
        return;
    closeGroup(sink);
    sink.print(roomTotalBand(m_roomTotal));
    m_groupTotal = rt::Decimal();
    m_roomTotal = rt::Decimal();
}

void MovementReport::printItems(shell::run::ReportSink &sink)
{
    auto &pro = data::PRODUTO.rec();
    bool headed = false;
    positionItems();
    while (nextItem()) {
        if (!itemPrinted())
            continue;
        if (!headed) {
            sink.print(documentBand());
            headed = true;
        }
        pro.CODIGOFILIAL = room();
        pro.CODIGOPRODUTO = itemProduct();
        // Cleared when not found, or the line would show the previous product's data.
        if (!data::PRODUTO.get(pro.CHAVE_01))
            pro.clear();
        const rt::Decimal value = itemValue();
        m_groupTotal += value;
        m_roomTotal += value;
        ++m_lines;
        sink.print(itemBand(m_striped ? report::alternatingBackground(m_lines) : QColor()));
    }
}

} // namespace reports
