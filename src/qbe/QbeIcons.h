#pragma once

#include <QIcon>
#include <QString>

namespace qbe {

// The small icons of the match types (IG to EYM) and of several criteria (MV).
class QbeIcons
{
public:
    static QString code(int type); // "" for a number with no icon
    static QIcon icon(int type);
};

} // namespace qbe
