/*
 * Finds a text in recorded pages by comparing upper-cased copies, and returns the matching
 * characters as the page has them. The search over a recorder loads one page at a time and keeps
 * the first match of each.
 */
#include "platform/report/PageSearch.h"

#include "platform/rt/Text.h"

namespace report {

std::optional<QString> PageSearch::findInPage(const Page &page, QStringView text)
{
    const QString wanted = rt::upper(rt::clip(text));
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QString &pageText : page.texts()) {
        // The runtime's upper case maps one character to one, so positions match.
        qsizetype at = rt::upper(pageText).indexOf(wanted);
        if (at >= 0)
            return pageText.mid(at, wanted.size());
    }
    return std::nullopt;
}

std::vector<SearchHit> PageSearch::find(const PageRecorder &recorder, QStringView text,
                                        const std::function<void(int)> &progress)
{
    std::vector<SearchHit> hits;
    // Checked here so that a blank search reads no pages.
    if (rt::clip(text).isEmpty())
        return hits;
    const int count = recorder.pageCount();
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        auto page = recorder.page(i);
        if (!page)
            continue;
        ++opened;
        // Counts pages opened, so with one of four unreadable the last report is 75.
        if (progress)
            progress(opened * 100 / count);
        if (auto found = findInPage(*page, text))
            hits.push_back({i, *found});
    }
    return hits;
}

} // namespace report
