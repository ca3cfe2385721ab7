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
    // The icon of that file, null when the file is missing.
    static QIcon icon(const QString &file);
};

} // namespace shell
