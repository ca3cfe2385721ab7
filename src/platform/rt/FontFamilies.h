#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace rt {

// The Windows font names the windows and reports were drawn for, each with the installed
// family of the same metrics: MS Sans Serif and Arial -> Liberation Sans, Arial Narrow ->
// Liberation Sans Narrow, Courier New -> Liberation Mono, Times New Roman -> Liberation
// Serif. One table for windows and reports.
const QList<QPair<QString, QString>> &windowsFontFamilies();

// The installed family for a family name; names outside the table stand as they are,
// an empty name is the sans family.
QString installedFamily(const QString &family);

} // namespace rt
