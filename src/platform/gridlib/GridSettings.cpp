#include "platform/gridlib/GridSettings.h"

#include "platform/rt/Ini.h"

#include <QDir>

namespace gridlib {

namespace {

const QString gridSection = QStringLiteral("Settings");

QString gridIniOf(const QString &folder)
{
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
        .absoluteFilePath(QStringLiteral("GRIDLIB.INI"));
}

// Numbers in the INI file never pass through the user's locale.
double gridNumber(const QString &file, const char *key, double fallback)
{
    bool ok = false;
    const double value =
        rt::getIni(gridSection, QString::fromLatin1(key), QString(), file).toDouble(&ok);
    return ok ? value : fallback;
}

QString gridText(const QString &file, const char *key, const QString &fallback)
{
    return rt::getIni(gridSection, QString::fromLatin1(key), fallback, file);
}

} // namespace

GridSettings GridSettings::load(const QString &folder)
{
    const QString file = gridIniOf(folder);
    GridSettings s;
    s.copies = int(gridNumber(file, "Copies", s.copies));
    s.sortModes = gridText(file, "SortModes", s.sortModes).leftJustified(5, u'N').left(5);
    s.gap = gridNumber(file, "Gap", s.gap);
    s.leftMargin = gridNumber(file, "LeftMargin", s.leftMargin);
    s.rightMargin = gridNumber(file, "RightMargin", s.rightMargin);
    s.headerSpace = gridNumber(file, "HeaderSpace", s.headerSpace);
    s.paperBin = int(gridNumber(file, "PaperBin", s.paperBin));
    s.paperSize = int(gridNumber(file, "PaperSize", s.paperSize));
    s.orientation = int(gridNumber(file, "Orientation", s.orientation));
    s.preview = gridNumber(file, "Preview", s.preview) != 0;
    s.shrinkWidth = gridNumber(file, "ShrinkWidth", s.shrinkWidth) != 0;
    s.shrinkHeight = gridNumber(file, "ShrinkHeight", s.shrinkHeight) != 0;
    s.minCount = int(gridNumber(file, "MinCount", s.minCount));
    s.belowMinText = gridText(file, "BelowMinText", s.belowMinText);
    return s;
}

bool GridSettings::save(const QString &folder) const
{
    const QString file = gridIniOf(folder);
    QDir().mkpath(QFileInfo(file).absolutePath());
    const std::pair<const char *, QString> values[] = {
        {"Copies", QString::number(copies)},
        {"SortModes", sortModes},
        {"Gap", QString::number(gap)},
        {"LeftMargin", QString::number(leftMargin)},
        {"RightMargin", QString::number(rightMargin)},
        {"HeaderSpace", QString::number(headerSpace)},
        {"PaperBin", QString::number(paperBin)},
        {"PaperSize", QString::number(paperSize)},
        {"Orientation", QString::number(orientation)},
        {"Preview", QString::number(preview ? 1 : 0)},
        {"ShrinkWidth", QString::number(shrinkWidth ? 1 : 0)},
        {"ShrinkHeight", QString::number(shrinkHeight ? 1 : 0)},
        {"MinCount", QString::number(minCount)},
        {"BelowMinText", belowMinText},
    };
    bool written = true;
    for (const auto &[key, value] : values)
        written = rt::putIni(gridSection, QString::fromLatin1(key), value, file) && written;
    return written;
}

} // namespace gridlib
