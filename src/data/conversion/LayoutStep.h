#pragma once

#include "platform/files/Layout.h"

#include <QString>
#include <QStringList>

namespace data {

// How a file's next older layout differs from a newer one: fields it did not have
// yet (plain fields outside any GROUP), keys it did not have, a key that was still
// unique, an index whose components were still fixed.
struct LayoutStep
{
    QStringList withoutFields;
    QStringList withoutKeys;
    QString uniqueKey;
    QString fixedIndex;
    QStringList fixedComponents;

    static LayoutStep removingFields(QStringList names);
    static LayoutStep removingKeys(QStringList names);
    static LayoutStep keyWasUnique(QString key);
    static LayoutStep indexWasFixed(QString index, QStringList components);

    // The older layout: the newer one with this step undone, offsets packed again.
    files::Layout olderThan(const files::Layout &newer) const;
};

} // namespace data
