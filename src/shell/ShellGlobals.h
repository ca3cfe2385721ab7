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
    static inline QString cadastro;           // GLO:Cadastro: "S" once a user has logged in
    static inline QString usuarioAtual;       // USUARIOATUAL, the current user's name
    static inline QString reportHeaderName;   // NOMEUSUARIO: the company name on every report
    static inline QString versionString;      // "005.0002.11"
    static inline QString dataPathText;       // the data folder, with its trailing backslash
    static inline QString meuPapelParede;     // GLO:MeuPapelParede, the chosen wallpaper
    static inline uint8_t reportOutputs = 0;  // 1: reports offer the PDF, HTML and text outputs
    static inline uint8_t styleSwitch = 0;    // "Estilo" of [Temas]: 0 leaves windows unstyled
    static inline int16_t filialAtual = 0;    // GLO:FilialAtual, the working stock room
    static inline int32_t dataLancamento = 0; // GLO:DataLancamento, the posting date (day number)
    static inline uint8_t lembrete = 0;       // GLO:lembrete: 1 hides the help reminder
    // The contexts (ids) of the open quick-access windows, 0 when none is open.
    static inline int threadMenuPrincipal = 0; // GLO:ThreadMenuPrincipal
    static inline int threadAcessoRapido = 0;  // GLO:ThreadAcessoRapido

    // The application text of the login calls: "TREVOLANDIME | Menu Principal".
    static QString applicationText()
    {
        return nomeSistema.trimmed() + QStringLiteral(" | Menu Principal");
    }
};

} // namespace shell
