#pragma once

#include "reports/ExitGrouping.h"

#include "platform/report/Band.h"
#include "platform/rt/Decimal.h"

#include <QString>

namespace reports {

// The bands of one exit report, laid out for its grouping, and filled from the record
// buffers of VENDAS, MOVVENDA, PRODUTO, FILIAIS, CLIENTES and HISTORIC just before
// they print.
class ExitBands
{
public:
    explicit ExitBands(ExitGrouping grouping);

    // The title line and column headings added to the listings' page header.
    void addToHeader(report::Band &header, int firstDate, int lastDate) const;

    const report::Band &room();  // "Trevolandime:" with the stock room's name
    const report::Band &group(); // the day, department or consumer heading
    const report::Band &order(); // "Pedido:" with the document's stored total
    // The item line; `background` invalid keeps the designed colour.
    const report::Band &item(const QColor &background);
    const report::Band &groupTotal(const rt::Decimal &total);
    const report::Band &roomTotal(const rt::Decimal &total);

private:
    ExitGrouping m_grouping;
    report::Band m_room;
    report::Band m_group;
    report::Band m_order;
    report::Band m_item;
    report::Band m_groupTotal;
    report::Band m_roomTotal;
};

} // namespace reports
