/*
 * Compares codes by folding both sides to upper-case base letters, and builds the matching SQL
 * condition, so that memory checks and database filters select alike.
 */
#include "shell/CodeRange.h"

#include "platform/rt/Text.h"

namespace shell {

namespace {

QString rangeForm(QStringView code)
{
    return rt::baseLetters(rt::upper(code));
}

} // namespace

int compareRangeCodes(QStringView code, QStringView bound)
{
    return rt::compareText(rangeForm(code), rangeForm(bound));
}

bool codeInRange(QStringView code, QStringView low, QStringView high)
{
    // Both bounds belong to the range: "óculos" folds to "OCULOS" and lies between "O" and "P".
    return compareRangeCodes(code, low) >= 0 && compareRangeCodes(code, high) <= 0;
}

// Upper-case base letters are the smallest spelling of each letter in either order.
QString codeRangeStart(QStringView low)
{
    return rangeForm(low);
}

QString codeRangeFilter(const QString &field, const char *lowName, const char *highName)
{
    // Both %1 places take the one field argument.
    return QStringLiteral("UNACCENT(UPPER(%1)) >= UNACCENT(UPPER(%2)) AND UNACCENT(UPPER(%1)) <= "
                          "UNACCENT(UPPER(%3))")
        .arg(field, QString::fromLatin1(lowName), QString::fromLatin1(highName));
}

} // namespace shell
