#pragma once

#include <QList>

class QAction;

namespace shell {

// The frame's record buttons 2000 to 2012 show what the active browse or form sets:
// enabled or not, and its tip where it gives one.
class RecordButtons
{
public:
    static void follow(const QList<QAction *> &buttons);
};

} // namespace shell
