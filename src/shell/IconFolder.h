#pragma once

#include <QIcon>
#include <QString>

namespace shell {

// The one folder the window icons come from ("ok.ico", "inclui.ico" …).
class IconFolder
{
public:
    static void setPath(const QString &folder);
    static QString path(); // by default "icones" beside the program
    // The icon of that file; when the installation lacks it, the desktop's icon theme's
    // icon for the same purpose, else one of the program's own; null for a picture
    // nobody knows.
    static QIcon icon(const QString &file);
    // The theme's or the program's own icon for a picture's purpose ("ok.ico" -> a tick).
    static QIcon standardIcon(const QString &file);
    // The program's own icon, for the windows and the desktop.
    static QIcon applicationIcon();
};

} // namespace shell
