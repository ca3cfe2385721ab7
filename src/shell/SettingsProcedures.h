#pragma once

namespace shell {

// Makes the style, window-font and wallpaper windows known by name ("Temas", "Fontes",
// "MeuPapelParede"), for the frame's toolbar and menu.
void registerSettingsProcedures();

} // namespace shell
