#!/usr/bin/env bash
# A clerk's first start at 1280×900 under Xvfb and openbox, driven by xdotool, with a
# screenshot at each step: login, forced password change (with a mismatch message),
# the maximised frame, the working stock room chosen from its list and confirmed, the
# product form (insert and change), the field inspection restoring one field and the
# file dialog of the product picture.
#   tools/screen-walk.sh <program> <shots folder> [prefix]
# The program runs on a data folder of its own, removed at the end.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
prefix=${3:-walk-}
mkdir -p "$shots"
work=$(mktemp -d)
source "$(dirname "$0")/desktop-session.sh"
desktop_session

# Windows inside the frame are no windows of the X server: for them the screen is
# awaited until it stops changing (three equal grabs in a row).
# The step's effect is awaited first: a change from the screen the last step left
# (given up after a minute, for a step that shows nothing new).
last=""
settle() {
  local file="$work/settle.png" previous="" same=0 changed=0 tries=0 since=0
  for _ in $(seq 1 1000); do
    sleep 0.3
    tries=$((tries + 1))
    scrot -o "$file"
    local now
    now=$(md5sum <"$file")
    [ "$now" != "$last" ] && changed=1
    if [ "$now" = "$previous" ]; then
      same=$((same + 1))
    else
      same=0
    fi
    previous=$now
    # the login's scrolling line never stands still: a few seconds after the change do
    [ $changed = 1 ] && since=$((since + 1))
    if { [ $same -ge 2 ] || [ "$since" -ge 12 ]; } && { [ $changed = 1 ] || [ $tries -ge 200 ]; }; then
      last=$now
      return 0
    fi
  done
}
shot() {
  settle
  cp "$work/settle.png" "$shots/$prefix$1.png"
}
click() { xdotool mousemove "$1" "$2" click 1; }

window "CONTROLE DE TREVOLANDIME"
shot 01-login
typed PHJ; xdotool key Tab; typed PHJ; xdotool key Return
window "Troca de Senha Obrigatória"
shot 02-forced-change
typed PHJ; xdotool key Tab; typed Clerk2026; xdotool key Tab; typed Clerk2027; xdotool key Return
window "Aviso"
shot 03-message-one-line
xdotool key Return
gone "Aviso"
typed PHJ; xdotool key Tab; typed Clerk2026; xdotool key Tab; typed Clerk2026; xdotool key Return
window "Aviso"
shot 04-message-two-lines-frame-maximised
xdotool key Return
settle # Trevolandime / Data do Lançamento
seed "INSERT INTO FILIAIS(CODIGOFILIAL,NOMEFILIAL) VALUES (1,'MATRIZ'),(2,'FILIAL CENTRO');"
shot 05-frame-toolbar-room-window
xdotool key Tab space
settle # Pesquisa TREVOLANDIMES
shot 06-room-list
click 820 321   # MATRIZ
click 764 853   # Este
settle # Pesquisa TREVOLANDIMES closed
shot 07-room-chosen
click 1007 270  # Sim
window "Aviso"
shot 08-message-question
xdotool key alt+s
gone "Aviso"
xdotool key alt+a 2 1
settle # Seleciona PRODUTOS
xdotool key F2
settle # Registro será incluido
click 275 505; typed LUV01; xdotool key Tab; typed "LUVA DE VAQUETA"; xdotool key Tab
typed PAR; xdotool key Tab ctrl+a; typed 1; xdotool key Tab Tab ctrl+a; typed 1234
xdotool key Tab; typed 31122027; xdotool key Tab ctrl+a; typed 2,5; xdotool key Tab
shot 09-product-form-insert
click 203 853   # OK
settle # Registro será incluido closed
shot 10-product-list
xdotool key F4
settle # Registro será alterado
click 275 531; xdotool key ctrl+a; typed "LUVA DE VAQUETA CANO LONGO"; xdotool key Tab
click 275 717; xdotool key ctrl+a; typed 3; xdotool key Tab
shot 11-product-form-change
click 203 853
settle # Registro será alterado closed
xdotool key F4
settle # Registro será alterado
click 275 531; xdotool key ctrl+shift+a
settle # Tela de Inspeção de Campos
click 760 294   # the inserted value
shot 12-field-inspection
click 1118 477  # Recuperar
window "Recuperar"
shot 13-field-restore-question
xdotool key alt+s
gone "Recuperar"
shot 14-field-restored-message
xdotool key Return
shot 15-field-inspection-after
click 1204 477  # Saída
settle # Tela de Inspeção de Campos closed
shot 16-product-form-restored
click 129 258   # 2-Imagem
click 97 503    # ...
window "Escoha um arquivo"
shot 17-file-dialog
xdotool key Escape
