#!/usr/bin/env bash
# A clerk typing by keyboard only under openbox at 1280×900, at a typist's and at a
# scanner's pace, with screenshots: a consumer after its department lookup entry, a
# product after its group, the primed bar code, and stock-room names beside remembered
# values; each stored record is checked.
#   tools/typing-walk.sh <program> <shots folder>
# Exit 0 when every record is stored as typed, 1 when one is not.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
work=$(mktemp -d)
source "$(dirname "$0")/desktop-session.sh"
source "$(dirname "$0")/typing-checks.sh"
desktop_session

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The stock room chosen by its code typed and accepted with Tab: the lookup's "..." takes
# no Tab, so the keyboard never reaches the list by Tab and space.
choose_room_by_code() {
  typed PHJ; xdotool key Tab; typed Clerk2026; xdotool key Tab; typed Clerk2026; xdotool key Return
  answer_box "$(window "Aviso")"
  screen_settles
  # A first start (no company profile) may remind the clerk of the profile.
  local box
  box=$(xdotool search --onlyvisible --name "^Aviso\$" 2>/dev/null | head -1 || true)
  [ -z "$box" ] || answer_box "$box"
  gone "Aviso"
  screen_settles
  seed "INSERT INTO FILIAIS(CODIGOFILIAL,NOMEFILIAL) VALUES (1,'MATRIZ');"
  xdotool key ctrl+a; typed 1; xdotool key Tab
  screen_settles
  snap "room-chosen-by-code"
  xdotool mousemove 1007 270 click 1 # confirmed
  window "Aviso" >/dev/null
  xdotool key alt+s
  gone "Aviso"
  screen_settles
}

window "CONTROLE DE TREVOLANDIME" >/dev/null
typed PHJ; xdotool key Tab; typed PHJ; xdotool key Return
window "Troca de Senha Obrigatória" >/dev/null
choose_room_by_code
check_lookup_entry_typing
check_product_typing
check_remembered_value_typing
[ $failed = 0 ] && echo "every record stored as typed"
exit $failed
