#pragma once

#include "platform/report/Band.h"
#include "platform/report/Page.h"
#include "platform/report/PageRecorder.h"

#include <QRectF>
#include <functional>
#include <optional>

namespace report {

// Lays bands out on pages and records the pages: the page header at the top of
// every page, the bands one under the other in the body, a new page when the next
// band does not fit, the page footer when a page ends.
class BandReport
{
public:
    // `body` is the area the bands flow in, in the page's unit.
    BandReport(PageRecorder &recorder, const PageSetup &setup, const QRectF &body);

    void setPageHeader(const Band &band, QPointF position);
    void setPageFooter(const Band &band, QPointF position);
    // The header as the report changes it between pages.
    Band *pageHeader() { return m_header ? &*m_header : nullptr; }
    // Runs before the header of each new page prints (page number given).
    void setBeforePageHeader(std::function<void(Band &header, int pageNumber)> hook);

    // Prints a band in the body, after a page break when it does not fit below the
    // bands already on the page. A band taller than the body gets a page of its own.
    void print(const Band &band);
    // Draws a band at a fixed place of the current page (opening the page if needed).
    void printAt(const Band &band, QPointF position);
    // Ends the current page; the next band starts a new one.
    void pageBreak();
    // Ends the last page. False when a page could not be recorded.
    bool finish();

    int pageNumber() const { return m_pageNumber; }
    bool pageOpen() const { return m_open; }
    // Height left in the body of the current page (the whole body before a page opens).
    double remainingHeight() const;
    const QRectF &body() const { return m_body; }
    bool recordFailed() const { return m_failed; }

private:
    void openPage();
    void closePage();

    PageRecorder &m_recorder;
    PageSetup m_setup;
    QRectF m_body;
    std::optional<Band> m_header;
    QPointF m_headerAt;
    std::optional<Band> m_footer;
    QPointF m_footerAt;
    std::function<void(Band &, int)> m_beforeHeader;
    Page m_page;
    // Items of the last page closed: the next page takes room for as many at once.
    size_t m_itemsPerPage = 0;
    bool m_open = false;
    bool m_failed = false;
    int m_pageNumber = 0;
    double m_cursor = 0;
};

} // namespace report
