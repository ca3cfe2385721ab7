#include "platform/report/FontSpec.h"

namespace report {

QString installedFamily(const QString &family)
{
    const QString key = family.trimmed().toLower();
    if (key == u"arial" || key == u"ms sans serif" || key == u"microsoft sans serif" ||
        key == u"helvetica" || key.isEmpty())
        return QStringLiteral("Liberation Sans");
    if (key == u"arial narrow")
        return QStringLiteral("Liberation Sans Narrow");
    if (key == u"courier new" || key == u"courier")
        return QStringLiteral("Liberation Mono");
    if (key == u"times new roman")
        return QStringLiteral("Liberation Serif");
    return family.trimmed();
}

QFont toQFont(const FontSpec &fontSpec)
{
    QFont font(installedFamily(fontSpec.family));
    font.setPointSizeF(fontSpec.pointSize > 0 ? fontSpec.pointSize : 10);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    // Same glyph positions on screen, printer and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace report
