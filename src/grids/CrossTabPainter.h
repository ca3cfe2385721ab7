#pragma once

#include "grids/GridCellHook.h"
#include "grids/GridPass.h"

#include "platform/report/FontSpec.h"
#include "platform/report/Page.h"

#include <QSize>
#include <functional>
#include <vector>

namespace grids {

// A cell text's size in thousandths of an inch.
using GridTextMeasure = std::function<QSize(const QString &text, const report::FontSpec &font)>;

// The grid's own layout: title line with the period, corner, month titles, the grid
// lines with page breaks, row totals, the totals line, the rings on the lowest and
// highest totals, column sets across the page and the header band's page text.
class CrossTabPainter : public GridPainter
{
public:
    explicit CrossTabPainter(GridKind kind);

    QCoro::Task<bool> header(GridPass &pass) override;
    QCoro::Task<bool> rows(GridPass &pass) override;
    QCoro::Task<bool> columnTotals(GridPass &pass) override;
    QCoro::Task<bool> newPage(GridPass &pass) override;
    QCoro::Task<bool> band(GridPass &pass) override;

    void setMeasure(GridTextMeasure measure) { m_measure = std::move(measure); } // tests
    // "Página: " and the page text from its fifth character.
    static QString pageText(int pageNumber, int columnSet, bool lastColumnSet);
    const QString &pagina() const { return m_pagina; }

private:
    struct Cell
    {
        int slot = 1, kind = 0;
        QString text;
        bool number = false;
        rt::Decimal value;
        int *height = nullptr, *width = nullptr;
        int allowance = 0;
        double x = 0, w = 0, wholeX = 0, wholeW = 0;
        bool caption = false;
        bool lineCell = false; // a grid line's cell: breaks move the next line
    };
    bool makeCell(GridPass &pass, Cell cell, const QString &rowTitle = {});
    void layoutColumns(GridPass &pass);
    void printPageNo(GridPass &pass);
    QCoro::Task<bool> rowTotals(GridPass &pass, gridlib::CrossTabRow &row);
    void addHeaderBand(GridPass &pass, report::Page &page) const;
    int footerTop(const GridPass &pass) const;

    GridKind m_kind;
    GridTextMeasure m_measure;
    std::vector<report::PageItem> m_items;
    QString m_pagina;
    int m_curY = 0, m_lineHeight = 0;
    int m_rowTotPos = 0, m_rowTotNPos = 0, m_rowTotUPos = 0, m_rowTotWid = 0;
    int m_gridLeft = 0, m_gridWidth = 0;
    bool m_laidOut = false;
};

} // namespace grids
