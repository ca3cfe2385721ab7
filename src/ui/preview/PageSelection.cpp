/*
 * Turns a typed page selection into one flag per page. The text is clipped and upper-cased,
 * compared with four keywords and otherwise split at commas; the items add up in one flag vector,
 * so overlapping items do no harm.
 */
#include "ui/preview/PageSelection.h"

#include "platform/rt/Text.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace ui {

namespace {
constexpr int itemSize = 10;
}

int PageSelection::number(QStringView text)
{
    bool ok = false;
    // 0 stands for an empty or unreadable number, which works because pages count from 1; parse()
    // builds its open ranges on it.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

std::optional<std::vector<bool>> PageSelection::parse(QStringView text, int pageCount)
{
    const QString entry = rt::upper(rt::clip(text));
    if (entry.isEmpty())
        return std::nullopt;
    std::vector<bool> marks(size_t(std::max(pageCount, 0)), false);
    auto markEvery = [&](int first) {
        for (int page = first; page <= pageCount; page += 2)
            marks[size_t(page - 1)] = true;
    };
    auto markRange = [&](int from, int to) {
        // Only pages that exist are visited, so "1-999999999" costs no more than "1-6".
        for (int page = std::max(from, 1); page <= std::min(to, pageCount); ++page)
            marks[size_t(page - 1)] = true;
    };

    if (entry == u"TODAS") {
        markRange(1, pageCount);
    } else if (entry == u"NADA") {
    } else if (entry == u"PARES") {
        markEvery(2);
    } else if (entry == u"ÍMPARES") {
        markEvery(1);
    } else {
        for (const QStringView whole : QStringView(entry).split(u',')) {
            const QStringView item = whole.left(itemSize);
            const qsizetype dash = item.indexOf(u'-');
            if (dash < 0) {
                const int page = number(item);
                // An unreadable item gives page 0, and the loop from 1 to 0 marks nothing.
                markRange(page, page);
                continue;
            }
            const int start = number(item.left(dash));
            const int end = number(item.mid(dash + 1));
            // With 6 pages, "-2" reads as 0 and 2 and marks 1 to 2, "4-" reads as 4 and 0 and
            // marks 4 to 6, and "5-3" is swapped to 3 to 5.
            if (start == 0 && end != 0)
                markRange(1, end);
            else if (end == 0 && start != 0)
                markRange(start, pageCount);
            else if (start != 0)
                markRange(std::min(start, end), std::max(start, end));
            // both 0: page 0, which is no page
        }
    }
    return marks;
}

} // namespace ui
