/*
 * Swaps the heading's normal text width for its bold one inside the header's size hint, so margins
 * stay counted. Hint 60, normal 48 and bold 53 give 65; the hint remains the minimum.
 */
#include "platform/win/browse/HeadingWidth.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace win {

int headingWidth(const QHeaderView &header, int section, const QString &heading)
{
    QFont boldFont = header.font();
    boldFont.setBold(true);
    const int hint = header.sectionSizeHint(section);
    const int bold = hint - QFontMetrics(header.font()).horizontalAdvance(heading) +
                     QFontMetrics(boldFont).horizontalAdvance(heading);
    return std::max(hint, bold);
}

} // namespace win
