/*
 * Holds one program-wide style sheet, read from a file, and puts it on windows one at a time.
 * Folder, file name, colour class and loaded sheet sit in a single shared state. apply() builds
 * the path from folder and file, filters the text through sheetFor() and stores the result, which
 * styleWindow() then sets on a window. A window styled before a later apply() keeps its old sheet
 * until styleWindow() is called on it again.
 */
#include "platform/style/StyleKit.h"

#include "platform/rt/CaseInsensitivePath.h"
#include "platform/rt/Ini.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace style {

namespace {

struct State
{
    QString folder = QStringLiteral("..\\ESTILOS");
    QString file = QStringLiteral("*.sty");
    int colourClass = 3;
    QString sheet;
};

State &state()
{
    static State s;
    return s;
}

QString localPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Tested only after the backslashes are turned, since "..\ESTILOS" would otherwise be one odd
    // file name outside Windows.
    if (QDir::isRelativePath(path))
        path = QDir(rt::IniLocations::workingFolder()).filePath(path);
    return QDir::cleanPath(path);
}

} // namespace

void StyleKit::setStyleFolder(const QString &folder)
{
    state().folder = folder;
}

QString StyleKit::styleFolder()
{
    return state().folder;
}

void StyleKit::setStyleFile(const QString &file)
{
    state().file = file;
}

QString StyleKit::styleFile()
{
    return state().file;
}

void StyleKit::initialise()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int depth = screen ? screen->depth() : 32;
    // A depth of 8 gives 1, 16 gives 2 and 24 gives 3; without a screen the assumed 32 gives 3
    // too.
    state().colourClass = depth <= 8 ? 1 : depth <= 16 ? 2 : 3;
}

void StyleKit::setColourClass(int colourClass)
{
    state().colourClass = colourClass;
    // Leaving class 0 again therefore needs a new apply() before windows get a style.
    if (colourClass == 0)
        state().sheet.clear();
}

int StyleKit::colourClass()
{
    return state().colourClass;
}

QString StyleKit::sheetFor(const QString &fileText, const QString &name)
{
    QStringList lines;
    // Starts true so that lines above the first header are kept. For "basic3", the lines a,
    // [Basic1], b, [Basic3], c give a and c.
    bool taking = true;
    for (const QString &line : fileText.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            taking = t.mid(1, t.size() - 2).compare(name, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (taking)
            lines << line;
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

bool StyleKit::apply(const QString &name)
{
    State &s = state();
    // Cleared before the checks, so a failed load leaves no sheet rather than the previous one.
    s.sheet.clear();
    if (s.colourClass == 0 || s.file.contains(QLatin1Char('*')) || s.file.trimmed().isEmpty())
        return false;
    QString path = s.file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = s.folder + QLatin1Char('/') + path;
    QFile file(rt::findPathIgnoringCase(localPath(path)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    s.sheet = sheetFor(QString::fromUtf8(file.readAll()), name);
    return true;
}

QString StyleKit::styleSheet()
{
    return state().sheet;
}

void StyleKit::styleWindow(QWidget *window, WindowKind kind)
{
    if (!window)
        return;
    const QString sheet = state().colourClass == 0 ? QString() : state().sheet;
    window->setProperty("styleKind", int(kind));
    // Setting the same sheet again would re-polish every control for nothing.
    if (window->styleSheet() != sheet)
        window->setStyleSheet(sheet);
}

} // namespace style
