# Sourced by tools/openbox-placement.sh after frame-checks.sh (frame_id, dialog_id,
# stacked_above, screen_tool, client_area, within) with the frame entered: the toolkit's
# own dialogs opened from a window inside the frame belong to the frame. The font picker
# of "Fontes" and the colour picker after it are transient for the frame
# (WM_TRANSIENT_FOR), stay above it after a click on the frame, and take the keyboard
# back to the frame's windows when they close.

# The window a client names in WM_TRANSIENT_FOR, as a number ("" for none).
transient_for() {
  xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

# A dialog opened over the frame: the owner is the frame, and a click on the frame's
# status bar leaves the dialog above it. $1 the dialog's title, $2 its screenshot name;
# the dialog's id is left in owned_dialog (empty when it did not open).
owned_dialog=""
check_owned_dialog() {
  local title=$1 shot=$2 frame dialog owner
  owned_dialog=""
  frame=$(frame_id)
  dialog=$(window "$title") || { fail "\"$title\" did not open"; return 1; }
  owned_dialog=$dialog
  screen_settles
  owner=$(transient_for "$dialog")
  if [ -z "$owner" ] || [ $((owner)) != $((frame)) ]; then
    fail "\"$title\" is transient for \"${owner:-nothing}\", not for the frame $frame"
  fi
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8)) click 1
  screen_settles
  snap "$shot"
  if stacked_above "$dialog" "$frame"; then
    echo "\"$title\" is the frame's dialog and stays above it after a click on the frame"
  else
    fail "a click on the frame put \"$title\" behind it"
  fi
  xdotool windowactivate "$dialog" >/dev/null 2>&1 || true
}

# Fontes from the toolbar (the fifth button of its second row), its font picker, then
# (the font confirmed as it was) the colour picker, given up; Fontes closed.
check_font_pickers() {
  local frame top bottom buttons left right
  frame=$(frame_id)
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8))
  screen_settles
  # The record buttons' band of 13, then the tools' band of 7 below it.
  read -r _ bottom <<<"$(screen_tool toolbar "$work/settle.png" "$(client_area "$frame" | awk '{print $2}')" 13 | sed -n 1p)"
  mapfile -t buttons < <(screen_tool toolbar "$work/settle.png" $((${bottom:-0} + 1)) 7 2>/dev/null)
  if [ ${#buttons[@]} != 8 ]; then
    fail "the frame's tool buttons (Fontes among them) are not found on the screen"
    return
  fi
  read -r top bottom <<<"${buttons[0]}"
  read -r left right <<<"${buttons[5]}"
  xdotool mousemove $(((left + right) / 2)) $((top + (bottom - top) / 3)) click 1
  screen_settles
  snap "fontes-window"
  # " Seleciona uma Fonte": the first button, 52 pixels below the top of the window's
  # title bar (the active window's, blue).
  read -r left top right _ <<<"$(screen_tool active-title "$work/settle.png" $((bottom + 1)))"
  xdotool mousemove $(((left + right) / 2)) $((top + 52)) click 1
  answer_box "$(window "Aviso")"
  check_owned_dialog "Selecione uma Fonte" "font-picker-after-a-click-on-the-frame"
  [ -n "$owned_dialog" ] || return
  xdotool key Return # the font as it was
  check_owned_dialog "Selecione a Cor da Fonte" "colour-picker-after-a-click-on-the-frame"
  if [ -n "$owned_dialog" ]; then
    xdotool key Escape
    gone "Selecione a Cor da Fonte" || fail "the colour picker stays after Escape"
  fi
  screen_settles
  snap "fontes-after-the-pickers"
  xdotool key ctrl+F4
  screen_settles
}

# "Vídeos aula" of "Escolha a Opção" (at its place in the maximised frame) with no address
# set, as the program has none of its own: a box says which key of TREVOLANDIME.INI to
# set, nothing else opens, and Return closes it.
check_video_lessons_setting() {
  local box
  xdotool mousemove 432 253 click 1
  box=$(window "Aviso") || { fail "\"Vídeos aula\" without an address said nothing"; return 1; }
  snap "video-lessons-unset"
  answer_box "$box" || fail "the box of \"Vídeos aula\" stays after Return"
  screen_settles
  snap "video-lessons-answered"
  echo "\"Vídeos aula\" without an address: the box named its key and closed on Return"
}

# "Listagem de Departamentos" run up to "Selecione uma Saída" (a preview asked for); its id.
listing_output_chooser() {
  xdotool key alt c 1 1 # Alt alone, then the menu's letters
  screen_settles
  if [ -n "${1:-}" ]; then # the range: from and to this department
    keys 40 "$1"; xdotool key Tab; keys 40 "$1"; xdotool key Tab
    screen_settles
  fi
  xdotool key alt+s # OK ("&Sim")
  answer_box "$(window "Previsão")" # a preview: Sim
  window "Selecione uma Saída"
}

# "Selecione uma Saída" from the keyboard: Esc closes it as its Cancela does (no preview,
# no file dialog, no file written); Return in its list chooses the highlighted output
# (TEXTO, a row down: after the preview its file is asked for).
check_output_chooser_keys() {
  local id written
  touch "$work/chooser-mark"
  id=$(listing_output_chooser) || { fail "\"Selecione uma Saída\" did not open"; return; }
  screen_settles
  snap "output-chooser-before-esc"
  xdotool key Escape # where the keyboard is: the chooser has it once shown
  if gone "Selecione uma Saída"; then
    screen_settles
    snap "output-chooser-after-esc"
    written=$(find "$work" -newer "$work/chooser-mark" -type f \( -iname '*.pdf' -o -iname '*.txt' \
      -o -iname '*.htm*' \) | wc -l)
    if xdotool search --onlyvisible --name '^(Previsão do Relatório|Salva em qual arquivo \?)$' \
      >/dev/null 2>&1 || [ "$written" != 0 ]; then
      fail "Esc in \"Selecione uma Saída\" went on with the listing ($written files written)"
    else
      echo "Esc closes \"Selecione uma Saída\": no preview, no file written"
    fi
  else
    fail "\"Selecione uma Saída\" stays after Esc"
    xdotool key alt+c
  fi
  close_frame_windows
  # A department to list (its file made by the listing's window), so there is a preview.
  seed "INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (910,'ALMOXARIFADO CENTRAL');"
  listing_output_chooser 910 >/dev/null || { fail "\"Selecione uma Saída\" did not open again"; return; }
  screen_settles
  xdotool key Down # from Impressora to TEXTO
  screen_settles
  snap "output-chooser-texto-highlighted"
  xdotool key Return
  if gone "Selecione uma Saída" && window 'Previsão do Relatório' >/dev/null; then
    screen_settles
    snap "preview-after-return-in-the-chooser"
    xdotool key alt+F4 # the preview closed: the chosen file is asked for
    if id=$(window 'Salva em qual arquivo \?'); then
      screen_settles
      snap "text-file-asked-after-the-preview"
      echo "Return in \"Selecione uma Saída\" chooses the highlighted output: the preview, then its file asked for"
      xdotool windowactivate "$id" >/dev/null 2>&1 || true
      xdotool key Escape
      gone 'Salva em qual arquivo \?' || true
    else
      fail "after Return on TEXTO no file was asked for"
    fi
  else
    fail "Return in \"Selecione uma Saída\" chose nothing"
    boxes_answered Return
  fi
  screen_settles
  close_frame_windows
}

# The help reminder inside the frame: its title bar shows no close box (it is left by
# "Saída" alone). The quick-access tree brings it ("Menu Vertical de Acesso" of the
# options window the frame opens at start).
check_help_reminder() {
  screen_settles
  xdotool mousemove 432 301 click 1 # "Menu Vertical de Acesso"
  screen_settles
  snap "help-reminder-without-close-box"
}

# "Informe um Formato..." from the departments' export (Saída, Exporta Cadastros): the
# first field taken to the export list, then "Formato" (the export window opens beside
# the options window at start: its buttons are clicked where they stand); the picture
# window is the frame's dialog and stays above it after a click on the frame.
check_picture_window() {
  xdotool key alt+f 4 0 # Exporta Cadastros, Departamentos
  screen_settles
  snap "export-window"
  xdotool mousemove 640 215 click 1 # the first field
  xdotool mousemove 808 226 click 1 # "Incluir ->"
  screen_settles
  xdotool mousemove 940 215 click 1 # the field in the export list
  xdotool mousemove 808 369 click 1 # "Formato"
  check_owned_dialog "Informe um Formato..." "picture-window-after-a-click-on-the-frame"
  if [ -n "$owned_dialog" ]; then
    xdotool key Tab Tab space # "Cancela"
    gone "Informe um Formato..." || fail "the picture window stays after its Cancela"
  fi
  screen_settles
  snap "export-window-after-the-picture"
  xdotool mousemove 936 472 click 1 # "Cancela"
  screen_settles
}

# The purchase form's items tab (F10), empty and then with an item stored: every column
# header readable, "Produto:" first.
check_purchase_items_header() {
  local today number=802
  today=$(date +%d/%m/%Y)
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,SITUACAO) VALUES (1,'CLK041','CLIPE','UN',1,5,'ATIVO');"
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  screen_settles
  xdotool key F2
  screen_settles
  burst 40 "$today" Tab "$number" Tab B Tab 5
  xdotool key F10 # the header stored, the items shown
  screen_settles
  snap "purchase-items-tab-empty"
  xdotool key F2
  screen_settles
  burst 40 CLK041 Tab 7 Tab 2 Tab
  xdotool key alt+o
  screen_settles
  snap "purchase-items-tab-with-an-item"
}

# The exit form's "Ajuda" (a control without a tip of its own): "Sem Ajuda para este
# Tópico" opens wholly on the screen, title bar and borders included, with its title whole.
check_exit_help_tip() {
  local tip geometry
  xdotool key alt+a 2 3 # Saídas
  screen_settles
  xdotool key F2
  screen_settles
  snap "exit-form"
  # shellcheck disable=SC2086 # two numbers
  xdotool mousemove ${EXIT_HELP_AT:-383 852} click 1 # "Ajuda", where the form opens
  tip=$(xdotool search --sync --onlyvisible --name "Controle de Trevolandime" 2>/dev/null | tail -1)
  screen_settles
  snap "exit-form-help-tip"
  if [ -n "$tip" ]; then
    geometry=$(xwininfo -frame -id "$tip" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
    read -r x y w h <<<"$geometry"
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 900 ]; then
      echo "the help tip lies wholly on the screen: $geometry"
    else
      fail "the help tip goes off the screen: $geometry"
    fi
  else
    fail "the exit form's help tip did not open"
  fi
  xdotool key Escape
  screen_settles
}

# Whether a window of its own offers the window manager's close: by its Motif hints
# ("flags, functions, ..." from xprop: no functions given, all of them, or close among
# them) or by the actions the window manager allows it.
offers_close() {
  local hints flags functions
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r flags functions _ <<<"${hints:-0,0}"
  if [ $((flags & 1)) = 0 ] || [ $((functions & 0x21)) != 0 ]; then
    return 0
  fi
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q _NET_WM_ACTION_CLOSE
}

# A window left only through its own buttons, just opened and active: $1 its title, $2
# its screenshot's name. It is drawn inside the frame, whose child title bars the program
# draws without a close box: as a window of its own it would be framed by openbox, which
# puts a close box on every window it gives a title bar, whatever the window's hints ask.
# The frame's Ctrl+F4 leaves it where it is.
check_no_close_command() {
  local title=$1 shot=$2 frame id before
  frame=$(frame_id)
  screen_settles
  snap "$shot"
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    [ $((id)) != $((frame)) ] || continue
    if offers_close "$id"; then
      fail "\"$title\" open: the window of its own \"$(xdotool getwindowname "$id")\" is offered a close" \
        "($(xprop -id "$id" _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS | tr '\n' ' '))"
    fi
  done
  if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
    fail "\"$title\" is a window of its own, framed by the window manager"
  fi
  read -r left top right bottom <<<"$(screen_tool active-title "$work/settle.png" 100)"
  cp "$work/settle.png" "$work/before-ctrl-f4.png"
  xdotool key ctrl+F4
  screen_settles
  if [ -n "${bottom:-}" ] && screen_tool same "$work/before-ctrl-f4.png" "$work/settle.png" \
    "$left" "$top" "$right" "$bottom"; then
    echo "\"$title\" is drawn inside the frame without a close box and stays after Ctrl+F4"
  else
    fail "\"$title\" did not stay active and in place after Ctrl+F4"
  fi
}

# The windows without a Close command: the help reminder, the password change, the working
# stock room window, the purchase form and its cancellation window; each left through its
# own buttons afterwards.
check_windows_without_close_command() {
  xdotool mousemove 432 301 click 1 # "Menu Vertical de Acesso": the tree and the reminder
  screen_settles
  xdotool mousemove 200 444 click 1 # the reminder's title bar: it becomes the active window
  check_no_close_command "Lembre-se" "help-reminder-without-close-box"
  xdotool mousemove 52 623 click 1 # "Saída"
  screen_settles
  xdotool key ctrl+F4 # the tree
  xdotool key alt+h 1 # Segurança, Altera Senha
  check_no_close_command "Troca de Senha" "password-change-without-close-box"
  xdotool key alt+c # "&Cancela"
  screen_settles
  xdotool key alt+d 2 # Outras Rotinas, Muda Trevolandime/Data de Trabalho
  check_no_close_command "Trevolandime / Data do Lançamento" "working-room-without-close-box"
  xdotool key alt+s # "&Sim"
  answer_box "$(window "Aviso")" alt+s
  screen_settles
  check_purchase_items_header # the purchase form open on its items
  check_no_close_command "Registro será Incluido" "purchase-form-without-close-box"
  xdotool key F12
  check_no_close_command "Cancelamento da COMPRA" "purchase-cancellation-without-close-box"
  xdotool key alt+c # "&Cancela"
  screen_settles
  xdotool key alt+c # the form's "&Cancela"
  screen_settles
  close_frame_windows
}
