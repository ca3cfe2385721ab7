/*
 * Translates Windows font names to installed families by searching one fixed table, ignoring case
 * and outer blanks.
 */
#include "platform/rt/FontFamilies.h"

namespace rt {

const QList<QPair<QString, QString>> &windowsFontFamilies()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Times"), QStringLiteral("Liberation Serif")},
    };
    return table;
}

QString installedFamily(const QString &family)
{
    const QString name = family.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Liberation Sans");
    // Whole names are compared, so "Arial Narrow" cannot be caught by the "Arial" row above it.
    for (const auto &[windows, installed] : windowsFontFamilies())
        if (name.compare(windows, Qt::CaseInsensitive) == 0)
            return installed;
    // A name without a row loses only its outer blanks.
    return name;
}

} // namespace rt
