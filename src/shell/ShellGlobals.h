#pragma once

#include <QString>
#include <cstdint>

namespace shell {

// The process-wide globals of the shell, kept in one place; start-up, the login window
// and the frame set them, every window reads them.
struct ShellGlobals
{
    static inline int32_t loginHandle = 0;    // GLO:LoginHandle, the login library's handle
    static inline uint8_t enterTab = 0;       // GLO:EnterTab, copy of the profile's option
    static inline QString login;              // GLO:Login, as the login window left it
    static inline uint8_t displayChanged = 0; // the login window switched the display
    static inline QString sinal;              // GLO:Sinal: "c" when a backup was asked for
    static inline QString nomeSistema = QStringLiteral("TREVOLANDIME"); // GLO:NomeSistema
    static inline QString nomeEstacao;        // GLO:NomeEstacao, the computer's name
    static inline QString defaultPath;        // GLO:DefaultPath
    static inline uint8_t setDefaultPath = 0; // GLO:SetDefaultPath
    static inline uint8_t menuPelaBarra = 0;  // GLO:MenuPelaBarra
    static inline QString versionString;      // "005.0002.11"

    // The application text of the login calls: "TREVOLANDIME | Menu Principal".
    static QString applicationText()
    {
        return nomeSistema.trimmed() + QStringLiteral(" | Menu Principal");
    }
};

} // namespace shell
