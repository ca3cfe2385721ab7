/*
 * Composes the version texts from the same two helpers, so the window title and the banner differ
 * only in the title text and in how the major number is padded.
 */
#include "shell/frame/VersionInfo.h"

namespace shell {

namespace {

QString numberParts(const VersionInfo &v, int majorWidth, QChar majorFill)
{
    // The widths are minimums, not limits: minor 2 becomes "0002", while 12345 would keep its five
    // digits and lengthen the text.
    return QStringLiteral("%1.%2.%3")
        .arg(v.major, majorWidth, 10, majorFill)
        .arg(v.minor, 4, 10, QLatin1Char('0'))
        .arg(v.release, 2, 10, QLatin1Char('0'));
}

QString compilePart(const VersionInfo &v)
{
    return QStringLiteral(" Compilação %1  %2")
        .arg(v.compile)
        .arg(v.compileDate.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

QString VersionInfo::frameTitle() const
{
    return title.trimmed() + QStringLiteral("  Versão ") + numberParts(*this, 3, QLatin1Char(' ')) +
           compilePart(*this);
}

QString VersionInfo::bannerLine() const
{
    return QStringLiteral("  Versão ") + numberParts(*this, 3, QLatin1Char('0')) +
           compilePart(*this);
}

QString VersionInfo::versionString() const
{
    return numberParts(*this, 3, QLatin1Char('0'));
}

VersionInfo SetVersionInfo()
{
    return VersionInfo{};
}

} // namespace shell
