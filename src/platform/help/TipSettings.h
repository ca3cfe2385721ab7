#pragma once

#include <QString>
#include <cstdint>

namespace help {

// How the tip library shows its tips, set once at start-up.
struct TipSettings
{
    bool editable = false;
    QString popupCaption = QStringLiteral("&Clique Aqui");
    uint32_t colour = 0x0E3FCC9; // Windows colour (red in the low byte)
    bool stayOpen = true;
    QString caption = QStringLiteral("Controle de Trevolandime");
    bool widthFollowsText = true;
    QString noTipText = QStringLiteral("Sem Ajuda para este Tópico");
};

} // namespace help
