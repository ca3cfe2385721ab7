/*
 * Reads and writes the grid settings as an INI file. General values share one section, while
 * captions go to a section named after the report, so grids using the same folder share margins
 * and sorting but keep their own titles. load() lays the stored values over the defaults it is
 * given, and save() writes the same keys back. Fields without a key, such as fontFit and
 * rowTotals, keep their defaults.
 */
#include "platform/gridlib/GridSettings.h"

#include "platform/rt/Ini.h"

#include <QDir>

namespace gridlib {

namespace {

const QString gridSection = QStringLiteral("Settings");

QString gridIniOf(const QString &folder)
{
    // An empty folder means the current directory.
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

// The captions a grid keeps, by slot: a blank one stays blank (no title line, no text
// in an empty cell).
const std::pair<int, const char *> gridCaptionKeys[] = {
    {9, "Title"},          {5, "Corner"},     {4, "RowTotalTitle"}, {8, "TotalsLabel"},
    {12, "NumberCaption"}, {14, "EmptyCell"}, {15, "BelowMinCell"},
};

} // namespace

GridSettings GridSettings::load(const QString &folder, GridSettings defaults)
{
    const QString file = gridIniOf(folder);
    GridSettings s = std::move(defaults);
    // Cut to the length save() also uses, so that a long name leads both to the same section.
    s.reportName = s.reportName.left(reportNameSize);
    s.copies = int(gridNumber(file, "Copies", s.copies));
    // Brought to exactly five letters, as they are read by position: "TD" becomes "TDNNN", and a
    // longer text loses its tail.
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
    // A blank report name has no section of its own, so the captions stay as the defaults gave
    // them.
    if (!s.reportName.trimmed().isEmpty())
        for (const auto &[slot, key] : gridCaptionKeys)
            s.caption(slot) =
                rt::getIni(s.reportName, QString::fromLatin1(key), s.caption(slot), file);
    return s;
}

GridSettings GridSettings::load(const QString &folder)
{
    return load(folder, GridSettings());
}

QString GridSettings::fileIn(const QString &folder)
{
    return gridIniOf(folder);
}

bool GridSettings::save(const QString &folder) const
{
    const QString file = gridIniOf(folder);
    // Missing folders are made first, since the file cannot be created in a folder that does not
    // exist.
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
    // putIni stands left of the &&, so the remaining keys are still written after one fails, and
    // the result is true only when all succeeded.
    for (const auto &[key, value] : values)
        written = rt::putIni(gridSection, QString::fromLatin1(key), value, file) && written;
    const QString section = reportName.left(reportNameSize);
    if (!section.trimmed().isEmpty())
        for (const auto &[slot, key] : gridCaptionKeys)
            written = rt::putIni(section, QString::fromLatin1(key), caption(slot), file) && written;
    return written;
}

} // namespace gridlib
