#include "platform/report/LabelReport.h"

namespace report {

LabelReport::LabelReport(PageRecorder &recorder, const LabelSheet &sheet)
    : m_recorder(recorder), m_sheet(sheet)
{}

void LabelReport::print(const Band &label)
{
    if (m_onPage == 0)
        m_page = Page{m_sheet.pageSetup(), {}};
    QPointF origin = m_sheet.labelOrigin(m_onPage) + m_sheet.shift();
    Band sized = label;
    sized.setWidth(m_sheet.labelSize().width());
    sized.setHeight(m_sheet.labelSize().height());
    sized.appendItems(m_page.items, origin, sized.width());
    ++m_count;
    if (++m_onPage == m_sheet.perPage()) {
        if (!m_recorder.addPage(std::move(m_page)))
            m_failed = true;
        m_onPage = 0;
    }
}

bool LabelReport::finish()
{
    if (m_onPage > 0) {
        if (!m_recorder.addPage(std::move(m_page)))
            m_failed = true;
        m_onPage = 0;
    }
    return !m_failed;
}

} // namespace report
