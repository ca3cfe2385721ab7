#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

#include <QString>

class QHeaderView;

namespace win {

// The user's column layout of a list in "GALVERO.INI" ("ktBrowseFormat<n>_<procedure>_
// <list>"), dropped when the designed layout (the "_Default" key) has changed.
class ListFormat
{
public:
    ListFormat(const BrowseDeclaration &declaration, QHeaderView *header);

    QString key() const;
    QString designed() const;
    QString current() const;
    // Applies the stored layout, or records the designed one when it is stale.
    void restore();
    void store() const;

private:
    void apply(const QString &format);

    const BrowseDeclaration &m_declaration;
    QHeaderView *m_header;
};

} // namespace win
