/*
 * Flows bands down the body of a page and hands each finished page to the recorder. print() opens
 * a page when none is open and moves the cursor down by the band's height, while printAt() leaves
 * the cursor alone. Pages close on overflow, on pageBreak() or in finish(), which has to come last
 * or the open page is not recorded.
 */
#include "platform/report/BandReport.h"

namespace report {

BandReport::BandReport(PageRecorder &recorder, const PageSetup &setup, const QRectF &body)
    : m_recorder(recorder), m_setup(setup), m_body(body), m_cursor(body.top())
{}

void BandReport::setPageHeader(const Band &band, QPointF position)
{
    m_header = band;
    m_headerAt = position;
}

void BandReport::setPageFooter(const Band &band, QPointF position)
{
    m_footer = band;
    m_footerAt = position;
}

void BandReport::setBeforePageHeader(std::function<void(Band &, int)> hook)
{
    m_beforeHeader = std::move(hook);
}

double BandReport::remainingHeight() const
{
    return m_open ? m_body.bottom() - m_cursor : m_body.height();
}

void BandReport::openPage()
{
    m_page = Page{m_setup, {}};
    m_page.items.reserve(m_itemsPerPage);
    m_open = true;
    ++m_pageNumber;
    m_cursor = m_body.top();
    if (m_header) {
        // The hook works on the stored header, so what it changes stays for later pages.
        if (m_beforeHeader)
            m_beforeHeader(*m_header, m_pageNumber);
        double width = m_header->width() > 0 ? m_header->width() : m_body.width();
        m_header->appendItems(m_page.items, m_headerAt, width, m_pageNumber);
    }
}

void BandReport::closePage()
{
    // Breaks in a row, or finish() with no page open, add no blank page.
    if (!m_open)
        return;
    if (m_footer) {
        double width = m_footer->width() > 0 ? m_footer->width() : m_body.width();
        m_footer->appendItems(m_page.items, m_footerAt, width, m_pageNumber);
    }
    // Counted before the page is moved away.
    m_itemsPerPage = m_page.items.size();
    if (!m_recorder.addPage(std::move(m_page)))
        m_failed = true;
    m_page = Page{};
    m_open = false;
}

void BandReport::print(const Band &band)
{
    // With a body ending at 100 and the cursor at 80, a band of 20 still fits; 1e-9 absorbs
    // rounding in the summed heights. While the cursor is at the top no break is made, so a band
    // taller than the body prints there instead of leaving an empty page behind.
    if (m_open && m_cursor > m_body.top() && m_cursor + band.height() > m_body.bottom() + 1e-9)
        closePage();
    if (!m_open)
        openPage();
    double width = band.width() > 0 ? band.width() : m_body.width();
    band.appendItems(m_page.items, QPointF(m_body.left(), m_cursor), width, m_pageNumber);
    m_cursor += band.height();
}

void BandReport::printAt(const Band &band, QPointF position)
{
    if (!m_open)
        openPage();
    double width = band.width() > 0 ? band.width() : m_body.width();
    band.appendItems(m_page.items, position, width, m_pageNumber);
}

void BandReport::pageBreak()
{
    closePage();
}

bool BandReport::finish()
{
    closePage();
    return !m_failed;
}

} // namespace report
