#pragma once

#include <QString>

namespace report {

// A text as the page shows it: the blanks a fixed-width field pads it with do not count.
inline QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace report
