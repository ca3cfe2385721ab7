#pragma once

#include "platform/report/Page.h"
#include "platform/report/PageRecorder.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace report {

// One page that holds the searched text: its 0-based index and the matched
// characters as the page holds them ("TOTAL" for a search of "total").
struct SearchHit
{
    int pageIndex = 0;
    QString foundText;
    bool operator==(const SearchHit &) const = default;
};

// Text search over recorded pages, without case by the runtime's upper case (so
// "ímpares" finds "ÍMPARES"); trailing blanks of the searched text are ignored.
class PageSearch
{
public:
    // The first hit in the page's texts, in drawing order; a text is searched
    // within one text item.
    static std::optional<QString> findInPage(const Page &page, QStringView text);

    // Every page that holds the text, at most once each, in page order. A page that
    // cannot be read is skipped; `progress(percent)` follows the pages read.
    static std::vector<SearchHit> find(const PageRecorder &recorder, QStringView text,
                                       const std::function<void(int)> &progress = {});
};

} // namespace report
