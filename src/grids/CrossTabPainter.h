#pragma once

#include "grids/GridCellHook.h"
#include "grids/GridPass.h"

#include "platform/gridlib/CellRoutines.h"
#include "platform/gridlib/GridFields.h"
#include "platform/report/Page.h"

#include <vector>

namespace grids {

using GridTextMeasure = gridlib::TextMeasure;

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
    // One cell: its slot (and the slot whose format and in-use flag it takes, when
    // another), its hook kind (0: none), its value, the measuring run's targets and
    // the printing run's place.
    struct Cell
    {
        int slot = 1, format = 0, kind = 0;
        gridlib::CellValue value;
        int *height = nullptr, *width = nullptr;
        bool *changed = nullptr; // set when a target was raised
        int allowance = 0;
        double x = 0, w = 0, wholeX = 0, wholeW = 0;
        bool caption = false;
        int lineCode = 0, columnCode = 0, column = 0, row = 0;
    };
    enum LineCode
    {
        HeaderLine = 1,
        TitleLine = 4,
        TotalsLine = 5
    };
    enum ColumnCode
    {
        LeftColumn = 1,
        RowTotalColumn = 4,
        TitleColumn = 5
    };
    bool makeCell(GridPass &pass, const Cell &cell, const QString &rowTitle = {});
    void layoutColumns(GridPass &pass);
    void printPageNo(GridPass &pass);
    void hideCells();
    void rowCells(GridPass &pass, gridlib::CrossTabRow &row, gridlib::CrossTabColumn &column,
                  bool &columnChanged);
    QCoro::Task<bool> rowTotals(GridPass &pass, gridlib::CrossTabRow &row);
    struct TotalCells
    {
        int slot, total, caption; // the number's slot, the number's and the text's kinds
    };
    void rowColumnTotal(GridPass &pass, const Cell &base, TotalCells cells,
                        const gridlib::CellValue &value, const QString &rowTitle = {});
    void addHeaderBand(GridPass &pass, report::Page &page) const;
    int footerTop(const GridPass &pass) const;
    // Shows an internal check's message; the run ends.
    static QCoro::Task<bool> internalError(QString text);

    GridKind m_kind;
    GridTextMeasure m_measure;
    gridlib::GridFields m_fields;
    gridlib::CellMark m_mark;
    std::vector<report::PageItem> m_items;
    bool m_pageBreakDue = false;
    int m_lineCode = 2, m_columnCode = 2, m_rowNumber = 2, m_columnNumber = 2;
    QString m_pagina;
    int m_curY = 0, m_lineHeight = 0;
    int m_rowTotPos = 0, m_rowTotNPos = 0, m_rowTotUPos = 0, m_rowTotWid = 0;
    int m_gridLeft = 0, m_gridWidth = 0;
    bool m_laidOut = false;
};

} // namespace grids
