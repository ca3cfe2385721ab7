#pragma once

#include <QFont>
#include <QString>

namespace report {

// A font as a report names it ("Arial", 8 points, bold).
struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

// The installed family with the same metrics as a family the reports name (the one
// table of rt::installedFamily, shared with the windows).
QString installedFamily(const QString &family);

// The QFont for a font description, sized in points for the device it is painted on.
QFont toQFont(const FontSpec &fontSpec);

} // namespace report
