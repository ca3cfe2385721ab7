/*
 * Maps preview positions to recorded pages through a queue of recorder indexes. Sizes are read
 * once, in the constructor, while page contents are fetched from the recorder at each call. The
 * recorder is held by reference and must outlive this object.
 */
#include "ui/preview/PreviewPages.h"

#include "platform/rt/Text.h"

namespace ui {

PreviewPages::PreviewPages(const report::PageRecorder &recorder, QList<int> queue)
    : m_recorder(recorder), m_queue(std::move(queue))
{
    m_sizes.reserve(size_t(m_queue.size()));
    for (int index : m_queue) {
        m_sizes.push_back(m_recorder.pageSize(index));
        m_total += m_sizes.back();
    }
}

std::optional<report::Page> PreviewPages::page(int position) const
{
    if (position < 0 || position >= count())
        return std::nullopt;
    return m_recorder.page(m_queue[position]);
}

qint64 PreviewPages::size(int position) const
{
    return position >= 0 && position < count() ? m_sizes[size_t(position)] : 0;
}

std::vector<report::SearchHit> PreviewPages::search(QStringView text,
                                                    const std::function<void(int)> &progress) const
{
    std::vector<report::SearchHit> hits;
    // Blank text returns before a page is read or progress is reported.
    if (rt::clip(text).isEmpty())
        return hits;
    int opened = 0;
    for (int position = 0; position < count(); ++position) {
        const auto shown = page(position);
        if (!shown)
            continue;
        ++opened;
        // With 4 readable pages this reports 25, 50, 75 and 100; with one unreadable page it ends
        // at 75.
        if (progress)
            progress(opened * 100 / count());
        if (auto found = report::PageSearch::findInPage(*shown, text))
            hits.push_back({position, *found});
    }
    return hits;
}

} // namespace ui
