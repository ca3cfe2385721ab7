/*
 * Checks, changes or restores the display resolution according to kind. The current mode and the
 * list of modes are read anew on every call, while the mode to return to is kept between calls, so
 * kind 2 has to come before kind 3 for a restore to mean anything.
 */
#include "shell/AjustaResolucaoVideo.h"

#include "shell/DisplayModes.h"

#include "platform/win/Message.h"

#include <QString>
#include <vector>

namespace shell {

namespace {

using Mode = DisplayModes::Mode;

// Written by kind 2 and read by kind 3; until then it is a default Mode.
Mode &previousMode()
{
    static Mode m;
    return m;
}

// Asks for modes 0, 1, 2 and so on until the display has none for a number.
std::vector<Mode> listModes(const DisplayModes &display)
{
    std::vector<Mode> modes;
    for (int n = 0;; ++n) {
        const std::optional<Mode> mode = display.mode(n);
        if (!mode)
            break;
        modes.push_back(*mode);
    }
    return modes;
}

// The result points into the vector passed in, so it must not outlive it; null means no equal
// mode.
const Mode *find(const std::vector<Mode> &modes, const Mode &wanted)
{
    for (const Mode &mode : modes)
        if (mode == wanted)
            return &mode;
    return nullptr;
}

} // namespace

QCoro::Task<uint8_t> AjustaResolucaoVideo(uint8_t kind, uint8_t ask)
{
    DisplayModes &display = DisplayModes::instance();
    const Mode current = display.current();
    const std::vector<Mode> modes = listModes(display);

    if (kind == 1)
        co_return uint8_t(current.width == 640 && current.height == 480 ? 1 : 0);

    if (kind == 2) {
        if (ask == 1) {
            const int answer = co_await win::message(
                QStringLiteral("O programa vai mudar a resolução do seu monitor para 800 x 600. "
                               "Ao encerrar, a configuração original será restaurada||  "
                               "Continua?"),
                QStringLiteral("Modifica Resolução do Vídeo"), win::Icon::Question,
                win::Button::Yes | win::Button::No, win::Button::Yes);
            if (answer == win::Button::No)
                co_return uint8_t(0);
        }
        // Saved before the lookup, so it is replaced even when no switch follows, and a second
        // kind 2 call overwrites the first.
        previousMode() = current;
        // Only the size changes: from 1024 x 768 at depth 32 the mode looked for is 800 x 600 at
        // 32.
        const Mode wanted{800, 600, current.depth};
        if (const Mode *mode = find(modes, wanted)) {
            const int test = display.test(*mode);
            if (test == 0) {
                display.apply(*mode);
            } else {
                const QString text = test == 1
                                         ? QStringLiteral("Isso pode fazer o seu micro reiniciar")
                                         : QStringLiteral("Isso parece ser bem apropriado");
                co_await win::message(text);
            }
        }
        // Also reached when the mode is not listed or its test fails, so 1 does not prove a
        // switch.
        co_return uint8_t(1);
    }

    if (kind == 3) {
        if (const Mode *mode = find(modes, previousMode())) {
            if (display.test(*mode) == 0)
                display.apply(*mode);
        }
        co_return uint8_t(1);
    }
    co_return uint8_t(0);
}

} // namespace shell
