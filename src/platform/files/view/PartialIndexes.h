#pragma once

#include "platform/files/view/ViewTable.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace files {

// An index of the table that holds only the rows its condition admits (an OPT key or
// a run-time index: rows blank in all its fields are left out). SQLite reads through
// it only when the query states that condition, word for word.
struct PartialIndex
{
    QString condition;       // the index's own WHERE text
    std::vector<int> fields; // the view fields it is on
};

// The partial indexes the table has now, whoever built them; those on a column the
// view does not read are left out.
std::vector<PartialIndex> partialIndexesOf(sqlite3 *db, const QString &table,
                                           const std::vector<ViewField> &fields);

} // namespace files
