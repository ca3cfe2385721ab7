#pragma once

#include "platform/report/Page.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PageSearch.h"

#include <QList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

// The pages a preview shows: the caller's queue of recorded pages, in its order.
// Preview positions are 0-based; each stands for one entry of the queue.
class PreviewPages
{
public:
    PreviewPages(const report::PageRecorder &recorder, QList<int> queue);

    int count() const { return int(m_queue.size()); }
    // The recorder's index of the page at a position.
    int recorded(int position) const { return m_queue[position]; }
    const report::PageRecorder &recorder() const { return m_recorder; }

    // nullopt when the page can no longer be read.
    std::optional<report::Page> page(int position) const;
    // Bytes of the page (0 when it cannot be listed) and of all pages.
    qint64 size(int position) const;
    qint64 totalSize() const { return m_total; }

    // Each page that holds the text, once, in page order (SearchHit::pageIndex is the
    // position). Unreadable pages are skipped and leave the progress count as it was;
    // `progress` gets the per cent of pages read so far.
    std::vector<report::SearchHit> search(QStringView text,
                                          const std::function<void(int)> &progress = {}) const;

private:
    const report::PageRecorder &m_recorder;
    QList<int> m_queue;
    std::vector<qint64> m_sizes;
    qint64 m_total = 0;
};

} // namespace ui
