#pragma once

#include "platform/report/Band.h"
#include "platform/report/LabelSheet.h"
#include "platform/report/Page.h"
#include "platform/report/PageRecorder.h"

namespace report {

// Records label bands on sheets: one band per label, across and then down,
// a new page when the sheet is full, the definition's shift on every control.
class LabelReport
{
public:
    LabelReport(PageRecorder &recorder, const LabelSheet &sheet);

    void print(const Band &label);
    // Ends the last page. False when a page could not be recorded.
    bool finish();
    int labelsPrinted() const { return m_count; }
    bool recordFailed() const { return m_failed; }

private:
    PageRecorder &m_recorder;
    LabelSheet m_sheet;
    Page m_page;
    int m_onPage = 0;
    int m_count = 0;
    bool m_failed = false;
};

} // namespace report
