/*
 * Turns a header's column widths into comma-separated text and back, and keeps that text in the
 * program's INI file. restore() must run while the header still has its designed widths, because
 * it measures them to compare with the stored design.
 */
#include "ui/preview/ListFormat.h"

#include "platform/rt/Ini.h"
#include "ui/UiFiles.h"

#include <QHeaderView>
#include <QStringList>

namespace ui {

namespace {
const QString section = QStringLiteral("Preferences");
const QString defaultSuffix = QStringLiteral("_Default");
} // namespace

QString ListFormat::of(const QHeaderView *header)
{
    QStringList widths;
    for (int i = 0; i < header->count(); ++i)
        widths << QString::number(header->sectionSize(i));
    return widths.join(u',');
}

bool ListFormat::apply(QHeaderView *header, const QString &format)
{
    const QStringList parts = format.split(u',');
    if (parts.size() != header->count())
        return false;
    // All widths are parsed before the first resize, so "80,x,60" leaves the header untouched.
    QList<int> widths;
    for (const QString &part : parts) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        if (!ok || width < 0 || width > 10000)
            return false;
        widths << width;
    }
    for (int i = 0; i < widths.size(); ++i)
        header->resizeSection(i, widths[i]);
    return true;
}

void ListFormat::restore(QHeaderView *header, const QString &key)
{
    const QString designed = of(header);
    const QString stored = rt::getIni(section, key, QString(), galveroIni).trimmed();
    const QString storedDesign = rt::getIni(section, key + defaultSuffix, QString(), galveroIni);
    // apply() stands last because it changes the header, which may happen only once the design
    // matches.
    if (!stored.isEmpty() && storedDesign == designed && apply(header, stored))
        return;
    // If the design was "80,120" and is now "80,150", the user's widths are passed over and
    // "80,150" is recorded.
    rt::putIni(section, key + defaultSuffix, designed, galveroIni);
}

void ListFormat::save(QHeaderView *header, const QString &key)
{
    rt::putIni(section, key, of(header), galveroIni);
}

} // namespace ui
