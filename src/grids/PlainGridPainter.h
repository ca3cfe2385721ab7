#pragma once

#include "grids/GridPass.h"

#include "platform/report/Page.h"

#include <optional>

namespace grids {

// A plain grid: one line per row with its month values and total, every column on
// one set. Stands until the grid's own layout replaces it.
class PlainGridPainter : public GridPainter
{
public:
    QCoro::Task<bool> header(GridPass &pass) override;
    QCoro::Task<bool> rows(GridPass &pass) override;
    QCoro::Task<bool> columnTotals(GridPass &pass) override;
    QCoro::Task<bool> newPage(GridPass &pass) override;
    QCoro::Task<bool> band(GridPass &pass) override;

private:
    void line(GridPass &pass, const QStringList &texts, bool bold = false);
    void startPage(GridPass &pass);
    void finishPage(GridPass &pass);

    std::optional<report::Page> m_page;
    double m_y = 0;
};

} // namespace grids
