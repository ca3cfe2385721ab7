/*
 * Turns a report's font description into a QFont, with the family first replaced by an installed
 * one.
 */
#include "platform/report/FontSpec.h"

#include "platform/rt/FontFamilies.h"

namespace report {

QString installedFamily(const QString &family)
{
    return rt::installedFamily(family);
}

QFont toQFont(const FontSpec &fontSpec)
{
    QFont font(installedFamily(fontSpec.family));
    // Qt refuses sizes of zero or less, so those become 10 points, the FontSpec default.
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
