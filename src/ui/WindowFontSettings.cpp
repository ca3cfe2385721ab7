/*
 * Loads and stores the window font choice as six keys of an INI file and keeps one program-wide
 * copy in memory. The first programWide() call fills that copy; later calls hand out the same
 * object by reference, so a change made through it is seen by other callers at once but reaches
 * the disk only through writeFont() or writeDisable().
 */
#include "ui/WindowFontSettings.h"

#include "platform/rt/Ini.h"
#include "ui/UiFiles.h"

namespace ui {

namespace {

WindowFontSettings g_programWide;
bool g_programWideRead = false;

int64_t readNumber(const QString &file, const QString &key, int64_t fallback)
{
    bool ok = false;
    // Text that is not a whole number, such as "12pt", clears `ok`, and the caller's fallback is
    // used.
    const qlonglong value = rt::getIni(QString(), key, QString(), file).trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

WindowFontSettings WindowFontSettings::read(const QString &file, const WindowFontSettings &defaults)
{
    WindowFontSettings settings = defaults;
    settings.name =
        rt::getIni(QString(), QStringLiteral("FontName"), defaults.name, file).trimmed();
    settings.size = int(readNumber(file, QStringLiteral("FontSize"), defaults.size));
    settings.color = readNumber(file, QStringLiteral("FontColor"), defaults.color);
    settings.style = int(readNumber(file, QStringLiteral("FontStyle"), defaults.style));
    settings.charset = int(readNumber(file, QStringLiteral("FontCharset"), defaults.charset));
    settings.disable = int(readNumber(file, QStringLiteral("Disable"), defaults.disable));
    return settings;
}

void WindowFontSettings::writeFont(const QString &file) const
{
    rt::putIni(QString(), QStringLiteral("FontName"), name, file);
    rt::putIni(QString(), QStringLiteral("FontSize"), QString::number(size), file);
    rt::putIni(QString(), QStringLiteral("FontColor"), QString::number(color), file);
    rt::putIni(QString(), QStringLiteral("FontStyle"), QString::number(style), file);
    rt::putIni(QString(), QStringLiteral("FontCharset"), QString::number(charset), file);
}

void WindowFontSettings::writeDisable(const QString &file) const
{
    rt::putIni(QString(), QStringLiteral("Disable"), QString::number(disable), file);
}

WindowFontSettings &WindowFontSettings::programWide()
{
    if (!g_programWideRead) {
        // The struct's initial values act as defaults here.
        g_programWide = read(galveroIni, g_programWide);
        g_programWideRead = true;
    }
    return g_programWide;
}

void WindowFontSettings::forgetProgramWide()
{
    // References handed out earlier stay valid: they show the reset values now and the file's
    // values after the next programWide() call.
    g_programWide = WindowFontSettings{};
    g_programWideRead = false;
}

} // namespace ui
