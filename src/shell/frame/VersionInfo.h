#pragma once

#include <QDate>
#include <QString>

namespace shell {

// The program's version constants and the texts the frame composes from them.
struct VersionInfo
{
    int major = 5;
    int minor = 2;
    int release = 11;
    int compile = 735;
    QDate compileDate{2024, 3, 23};
    QString title = QStringLiteral("Controle De Trevolandime-VKT");
    bool showInTitle = true;

    // "Controle De Trevolandime-VKT  Versão   5.0002.11 Compilação 735  23/03/2024"
    QString frameTitle() const;
    // "  Versão 005.0002.11 Compilação 735  23/03/2024"
    QString bannerLine() const;
    // "005.0002.11"
    QString versionString() const;
};

VersionInfo SetVersionInfo();

} // namespace shell
