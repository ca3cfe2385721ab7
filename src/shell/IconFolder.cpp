/*
 * Turns an icon file name into a QIcon, trying three sources in order. A file in the icon folder
 * wins, found without regard to case; failing that, the base name is looked up in a fixed table
 * that names a desktop theme icon and a picture from the resources. The theme icon is used if the
 * current theme has it, otherwise the resource. A name found nowhere gives a null icon, which
 * callers can test with isNull(). The folder is shared by the whole program and can be changed by
 * setPath, which affects later lookups only.
 */
#include "shell/IconFolder.h"

#include "platform/rt/CaseInsensitivePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace shell {

namespace {
// Empty until setPath is called, which path() takes as the sign to use the default folder.
QString &folder()
{
    static QString f;
    return f;
}

// Both pointers refer to string literals, so the table can hold them without owning them.
struct StandardPicture
{
    const char *theme;   // freedesktop icon name
    const char *shipped; // our own, in the resources
};

// By the file's base name, lower case.
const QHash<QString, StandardPicture> &standardPictures()
{
    // Keys must be lower case and without extension, because standardIcon folds the name that way
    // before looking it up. An empty theme name means that only the shipped picture is used.
    static const QHash<QString, StandardPicture> table = {
        {QStringLiteral("ok"), {"emblem-default", "ok"}},
        {QStringLiteral("select"), {"emblem-default", "ok"}},
        {QStringLiteral("cancela"), {"process-stop", "cancel"}},
        {QStringLiteral("cancel"), {"process-stop", "cancel"}},
        {QStringLiteral("wizcncl"), {"process-stop", "cancel"}},
        {QStringLiteral("inclui"), {"list-add", "add"}},
        {QStringLiteral("insert"), {"list-add", "add"}},
        {QStringLiteral("menu_mais_1"), {"list-add", "add"}},
        {QStringLiteral("altera"), {"document-properties", "edit"}},
        {QStringLiteral("edit"), {"document-properties", "edit"}},
        {QStringLiteral("exclui"), {"edit-delete", "delete"}},
        {QStringLiteral("delete"), {"edit-delete", "delete"}},
        {QStringLiteral("vcrfirst"), {"go-first", "first"}},
        {QStringLiteral("vcsfirst"), {"go-first", "first"}},
        {QStringLiteral("vcrlast"), {"go-last", "last"}},
        {QStringLiteral("vcslast"), {"go-last", "last"}},
        {QStringLiteral("vcrnext"), {"go-next", "next"}},
        {QStringLiteral("vcsnext"), {"go-next", "next"}},
        {QStringLiteral("btnforward"), {"go-next", "next"}},
        {QStringLiteral("seta_direita_1"), {"go-next", "next"}},
        {QStringLiteral("btngo"), {"go-jump", "next"}},
        {QStringLiteral("vcrprior"), {"go-previous", "previous"}},
        {QStringLiteral("vcsprior"), {"go-previous", "previous"}},
        {QStringLiteral("btnback"), {"go-previous", "previous"}},
        {QStringLiteral("vcrup"), {"go-up", "up"}},
        {QStringLiteral("vcsup"), {"go-up", "up"}},
        {QStringLiteral("vcrdown"), {"go-down", "down"}},
        {QStringLiteral("vcsdown"), {"go-down", "down"}},
        {QStringLiteral("find"), {"edit-find", "find"}},
        {QStringLiteral("zoom"), {"edit-find", "find"}},
        {QStringLiteral("consulta"), {"edit-find", "find"}},
        {QStringLiteral("history"), {"document-revert", "undo"}},
        {QStringLiteral("undo"), {"edit-undo", "undo"}},
        {QStringLiteral("help"), {"help-contents", "help"}},
        {QStringLiteral("ajuda"), {"help-contents", "help"}},
        {QStringLiteral("helptip"), {"help-about", "help"}},
        {QStringLiteral("book"), {"help-browser", "help"}},
        {QStringLiteral("manual_sistema"), {"help-browser", "help"}},
        {QStringLiteral("calc"), {"accessories-calculator", "calc"}},
        {QStringLiteral("agenda"), {"x-office-calendar", "agenda"}},
        {QStringLiteral("temas"), {"preferences-desktop-theme", "setup"}},
        {QStringLiteral("fontes"), {"preferences-desktop-font", "font"}},
        {QStringLiteral("menu"), {"go-home", "menu"}},
        {QStringLiteral("menu_tree_1"), {"go-home", "menu"}},
        {QStringLiteral("setup"), {"preferences-system", "setup"}},
        {QStringLiteral("btnrefresh"), {"view-refresh", "refresh"}},
        {QStringLiteral("importar"), {"document-open", "open"}},
        {QStringLiteral("pedido"), {"document-print", "print"}},
        {QStringLiteral("saida"), {"application-exit", "exit"}},
        {QStringLiteral("descripto"), {"dialog-password", "key"}},
        {QStringLiteral("atualizacoes"), {"software-update-available", "refresh"}},
        {QStringLiteral("trevolandime"), {"", "trevolandime"}},
        {QStringLiteral("login"), {"", "login"}},
        {QStringLiteral("afundar"), {"", "backup"}}, // the backup reminder's picture
    };
    return table;
}

} // namespace

void IconFolder::setPath(const QString &path)
{
    folder() = path;
}

QString IconFolder::path()
{
    // Worked out at each call and not stored, since applicationDirPath() needs the application
    // object to exist. Setting an empty path brings this default back.
    if (folder().isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("icones"));
    return folder();
}

QIcon IconFolder::icon(const QString &file)
{
    // An empty name would resolve to the folder itself, which can exist and would then pass the
    // check below as if it were a picture.
    if (file.isEmpty())
        return {};
    // An absolute file name is kept as it is; a relative one is taken from the icon folder.
    // cleanPath removes "." and ".." parts before the search.
    const QString found =
        rt::findPathIgnoringCase(QDir::cleanPath(QDir(path()).absoluteFilePath(file)));
    if (QFileInfo::exists(found))
        return QIcon(found);
    return standardIcon(file);
}

QIcon IconFolder::standardIcon(const QString &file)
{
    // Folder and last extension are dropped: "Menu_Mais_1.ico" is looked up as "menu_mais_1",
    // while "a.b.ico" would be looked up as "a.b".
    const auto it = standardPictures().constFind(QFileInfo(file).completeBaseName().toLower());
    if (it == standardPictures().constEnd())
        return {};
    const QIcon shipped(QStringLiteral(":/icones/%1.svg").arg(QLatin1String(it->shipped)));
    const QString theme = QString::fromLatin1(it->theme);
    // For "ok.ico" the theme's "emblem-default" is taken if present, otherwise ":/icones/ok.svg".
    if (theme.isEmpty() || !QIcon::hasThemeIcon(theme))
        return shipped;
    return QIcon::fromTheme(theme);
}

QIcon IconFolder::applicationIcon()
{
    // Goes through the same lookup, so a file in the icon folder replaces the shipped picture; its
    // table entry has no theme name, so the desktop theme has no say.
    return icon(QStringLiteral("trevolandime.ico"));
}

} // namespace shell
