#pragma once

#include "audit/EntryImages.h"

#include <QString>
#include <vector>

namespace audit {

// A field entry met on the way back to an earlier whole-record entry.
struct FieldChange
{
    QString fieldName;
    int cardinal = 0;
    QByteArray newValue;
};

// Replays field entries (oldest first) onto an earlier image of the audited file
// `label`: a memo's value into its memo text, any other field's bytes at its offset
// (an array element at its place); unknown names are skipped.
void ReplayFieldChanges(EntryImages &earlier, const QString &label,
                        const std::vector<FieldChange> &oldestFirst);

} // namespace audit
