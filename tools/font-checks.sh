#!/usr/bin/env bash
# A window font chosen as the clerk chooses it ("Fontes", " Seleciona uma Fonte", size 14
# typed in the font dialog), under Xvfb and openbox (1280×900), the program started as
# ./run.sh starts it (its own folder, INI and data path):
#   tools/font-checks.sh <program>   [TREV_SCREENSHOT_DIR=<folder>]
# - password: "Troca de Senha" (H, 1) shows no close box as it opens: its title bar then
#   is the one it draws once another window has been active and it is active again (a
#   close box left from before its buttons changed pressed the maximise button).
# One line a case; exit 1 when one fails.
set -uo pipefail
[ $# = 1 ] || { echo "usage: tools/font-checks.sh <program>" >&2; exit 2; }
for tool in Xvfb openbox xdotool xprop xdpyinfo scrot python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: no $tool (./setup-deps.sh installs it)"; exit 1; }
done
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
program=$(realpath "$1")
source "$here/work-folder.sh"
work=$(work_folder)
shots=${TREV_SCREENSHOT_DIR:-}
[ -z "$shots" ] || mkdir -p "$shots"
source "$here/desktop-session.sh"
source "$here/typing-checks.sh"
source "$here/frame-checks.sh"
failed=0
fail() { failed=1; echo "FAIL: $*"; }

desktop_session || { echo "FAIL: no screen"; exit 1; }
window "CONTROLE DE TREVOLANDIME" >/dev/null
typed PHJ; xdotool key Tab; typed PHJ; xdotool key Return
window "Troca de Senha Obrigatória" >/dev/null
enter_frame
frame=$(frame_id)
frame_top=$(client_area "$frame" | awk '{print $2}')

# "Fontes" from the frame's second toolbar, " Seleciona uma Fonte", the explanation by
# Return, size 14 and OK clicked in the font dialog, and the colour's OK: where the start's
# windows leave them on this screen (1280×900).
xdotool mousemove 360 120 click 1
screen_settles
xdotool mousemove 750 205 click 1
answer_box "$(window "Aviso")"
window "Selecione uma Fonte" >/dev/null
screen_settles
xdotool mousemove 1045 330 click 1
screen_settles
xdotool mousemove 1012 575 click 1
window "Selecione a Cor da Fonte" >/dev/null
screen_settles
xdotool mousemove 885 559 click 1
gone "Selecione a Cor da Fonte"
screen_settles
snap "fontes-sans-14"

# "Troca de Senha" as it opens, then after "Usuário" (opened at the start, at the top left
# of the frame's area: its title at y=164 on this screen) has been clicked and its own
# title clicked again.
xdotool mousemove 640 $((frame_top + 600)) key alt+h 1
screen_settles
cp "$work/settle.png" "$work/opened.png"
snap "troca-de-senha-fonte-14"
# Below the toolbars: the windows' own title bars.
read -r t_left t_top t_right t_bottom < <(screen_tool active-title "$work/opened.png" 150)
xdotool mousemove 60 164 click 1
screen_settles
xdotool mousemove $(((t_left + t_right) / 2)) $(((t_top + t_bottom) / 2)) click 1
xdotool mousemove 640 $((frame_top + 600))
screen_settles
if screen_tool same "$work/opened.png" "$work/settle.png" "$t_left" "$t_top" "$t_right" "$t_bottom"; then
  echo "password: \"Troca de Senha\" at Sans Serif 14 opens with the title bar it draws (no close box)"
else
  cp "$work/opened.png" "$work/failed-opened.png"
  [ -z "$shots" ] || cp "$work/settle.png" "$shots/troca-de-senha-redrawn.png"
  fail "password: \"Troca de Senha\" at Sans Serif 14 opened with another title bar than it draws (a close box left over)"
fi
exit $failed
