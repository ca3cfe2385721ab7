# Sourced by tools/openbox-placement.sh after typing-checks.sh (snap, stored, keys,
# screen_settles): the frame with windows inside it under the window manager. A dialog
# over a form stays above the frame after a click on the frame and gives the keyboard
# back to the form; the Editar menu's letters cut and copy the selection; tiling leaves
# the maximised frame as it is; a right click on a list opens its menu; a window's own
# letters win over the frame's menu titles (Alt+A over a browse presses its "&Ajuda",
# Alt+C in a form its "&Cancela"), which Alt alone and the letter reach; Ctrl+F4 closes
# browses.
# The status bar names the highlighted menu entry; the exits browse lists its items at
# opening; the label definitions' pop-up offers "F5 Este" (check_status_texts, run
# through tools/typing-walk.sh).

# The frame's window. xdotool gives up on a window that goes away while it walks the
# tree (BadWindow): asked again while windows close.
frame_id() {
  local id
  for _ in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --name "^Controle De Trevolandime" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Holds the command within a limit of seconds (polled); 1 when it never does.
within() {
  local limit=$1 end
  shift
  end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.2
  done
}

# The program's shown pop-ups of one kind, counted: "tip" (tool tips) or "menu" (every
# other pop-up: menus carry no type of their own under this toolkit).
shown() {
  local kind=$1 count=0 id info props
  for id in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q IsViewable <<<"$info" && grep -q "Override Redirect State: yes" <<<"$info" || continue
    props=$(xprop -id "$id" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null) || continue
    grep -q '"trevolandime"' <<<"$props" || continue
    if grep -q _NET_WM_WINDOW_TYPE_TOOLTIP <<<"$props"; then
      [ "$kind" = tip ] && count=$((count + 1))
    else
      [ "$kind" = menu ] && count=$((count + 1))
    fi
  done
  echo $count
}
shows() { [ "$(shown "$1")" = "$2" ]; }

# A visible window with a title other than the frame: the dialog just opened.
dialog_id() {
  local frame=$1 id
  for _ in $(seq 1 600); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      [ "$id" != "$frame" ] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# Above in the window manager's stacking order (bottom to top).
stacked_above() {
  python3 - "$1" "$2" "$(xprop -root _NET_CLIENT_LIST_STACKING)" <<'PY'
import sys
upper, lower, listing = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
ids = [int(w, 16) for w in listing.split('#')[-1].replace(',', ' ').split()]
sys.exit(0 if upper in ids and lower in ids and ids.index(upper) > ids.index(lower) else 1)
PY
}

# The stock-room form, half a name typed: the printer set-up dialog opened from the menu
# (Alt alone, then C 0: Alt+C is the form's "&Cancela"), a click on the frame leaves it
# above the frame; once it is closed the rest of the name typed lands in the same entry.
# Then Cortar, Colar and Copiar from the keyboard.
check_dialog_over_form() {
  local frame dialog got
  frame=$(frame_id)
  xdotool key alt+a 1 0 # Trevolandimes
  screen_settles
  xdotool key F2
  screen_settles
  keys 120 "9"; xdotool key Tab; keys 120 "ALMOX"
  xdotool key alt c 0 # the printer set-up, by Alt alone and the menu's letters
  dialog=$(dialog_id "$frame") || { fail "the printer set-up did not open"; return; }
  screen_settles
  xdotool mousemove 640 880 click 1 # the frame's status bar
  screen_settles
  snap "dialog-after-a-click-on-the-frame"
  stacked_above "$dialog" "$frame" || fail "a click on the frame put the printer set-up behind it"
  xdotool windowactivate "$dialog" >/dev/null 2>&1 || true
  xdotool key Escape
  for _ in $(seq 1 300); do
    xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || break
    sleep 0.2
  done
  screen_settles
  keys 120 "ARIF" # the name holds 20 letters: twice "XALMOXARIF"
  # Cortar, Colar and Copiar by their letters: "X" typed in place of the cut text,
  # the text pasted after it, then all of it copied and pasted at its end.
  xdotool key shift+Home alt+b o
  screen_settles
  keys 120 "X"
  xdotool key alt+b l
  screen_settles
  xdotool key shift+Home alt+b c
  screen_settles
  xdotool key End alt+b l
  screen_settles
  snap "room-name-after-cut-copy-paste"
  xdotool key Tab alt+o
  got=$(stored "SELECT NOMEFILIAL FROM FILIAIS WHERE CODIGOFILIAL = 9")
  [ "$got" = "XALMOXARIFXALMOXARIF" ] ||
    fail "the room typed around a dialog and cut, copied and pasted by keys was stored as \"$got\""
  echo "room typed around the printer set-up, cut, pasted and copied by keys: $got"
  screen_settles
  xdotool key ctrl+F4 # the list
  screen_settles
}

# The help tip a window's "Ajuda" shows (titled as the program, without the version).
help_tip_id() {
  xdotool search --onlyvisible --name '^Controle de Trevolandime$' 2>/dev/null | head -1
}

# Alt+A pressed in the active window ($1 where, $2 the screenshot): its own "&Ajuda" shows
# the help tip, and no menu of the frame opens.
ajuda_pressed() {
  xdotool key alt+a
  screen_settles
  snap "$2"
  if shows menu 0 && [ -n "$(help_tip_id)" ]; then
    echo "Alt+A $1 presses its Ajuda: its help tip, no menu"
  else
    fail "Alt+A $1 did not press its Ajuda (or opened the frame's menu)"
  fi
}

# The frame's "_NET_WM_STATE" and its outer rectangle.
frame_state() {
  local id=$1
  echo "$(xprop -id "$id" _NET_WM_STATE | sed 's/.*= //') $(xwininfo -id "$id" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
      /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')"
}

# The frame's client area: "x y w h".
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

screen_tool() { python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" "$@"; }

# Eight windows from the menu tiled in the maximised frame, which stays maximised and
# in place; Ctrl+F4 closes every window inside the frame, one a key; then one list
# alone tiled over the area: a right click on a row highlights it and opens the list
# menu and no tip, Alt+A opens "A-Cadastros"; the toolbar's tips and greyed buttons over
# the full list and over an empty one.
check_frame_windows() {
  local frame before after opened closed
  frame=$(frame_id)
  seed "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 30)
        INSERT INTO FILIAIS(CODIGOFILIAL,NOMEFILIAL) SELECT 100 + v, 'ALMOXARIFADO ' || v FROM n;"
  before=$(frame_state "$frame")
  echo "$before" | grep -q MAXIMIZED_VERT || fail "the frame is not maximised: $before"
  for opened in "a 1 0" "a 1 1" "a 1 2" "a 1 3" "a 1 4" "a 1 5" "a 2 0" "a 2 1"; do
    # shellcheck disable=SC2086
    xdotool key alt $opened # Alt alone: the browse before has its own letters
    screen_settles
  done
  cp "$work/settle.png" "$work/untiled.png"
  xdotool key alt e
  if within 60 shows menu 1; then
    xdotool key l # Lado a Lado
    within 60 shows menu 0 || fail "the Window menu stays open after L"
    screen_settles
    snap "tiled-8-windows-in-the-maximised-frame"
    cmp -s "$work/settle.png" "$work/untiled.png" && fail "Lado a Lado moved no window"
  else
    fail "Alt+E over the windows opens no menu"
    xdotool key Escape
  fi
  after=$(frame_state "$frame")
  [ "$after" = "$before" ] || fail "tiling 8 windows changed the frame from $before to $after"
  # Each Ctrl+F4 closes the active window, until the area is empty (the 8 browses, the
  # status window and the quick menu at most).
  closed=0
  for _ in $(seq 1 12); do
    cp "$work/settle.png" "$work/open.png"
    xdotool key ctrl+F4
    screen_settles
    cmp -s "$work/settle.png" "$work/open.png" && break
    closed=$((closed + 1))
  done
  snap "windows-closed-by-ctrl-f4"
  [ $closed -ge 8 ] || fail "Ctrl+F4 closed $closed windows of the 8 browses"
  echo "Ctrl+F4 closed $closed windows inside the frame"

  xdotool key alt+a 1 0 # Trevolandimes with its 31 rooms
  screen_settles
  xdotool key alt e l # alone over the area
  screen_settles
  check_list_menu
  check_toolbar_tips full
  xdotool key alt a 1 3 # Fabricantes: none
  screen_settles
  check_toolbar_tips empty
  xdotool key ctrl+F4 ctrl+F4
  screen_settles
  after=$(frame_state "$frame")
  [ "$after" = "$before" ] || fail "the frame changed from $before to $after"
}

# A right click on a row of the active list (a striped row in the middle of those shown)
# highlights that row and opens the list menu, no tip; then Alt+A presses the browse's own
# "&Ajuda" (its tip, no menu), and Alt alone and A open the frame's "A-Cadastros".
check_list_menu() {
  local rows y left right x
  mapfile -t rows < <(screen_tool striped-rows "$work/settle.png")
  if [ ${#rows[@]} -lt 2 ]; then
    fail "no list with striped rows on the screen"
    return
  fi
  read -r y left right <<<"${rows[$((${#rows[@]} / 2))]}"
  x=$(((left + right) / 2))
  xdotool mousemove "$x" "$y" click 3
  if within 60 shows menu 1; then
    screen_settles # the row as drawn under the menu, screenshots or not
    snap "right-click-on-a-list"
    shows tip 0 || fail "a right click on a list also shows a tip"
    # Left of the pointer (the menu opens to its right): no longer yellow.
    [ "$(screen_tool colour "$work/settle.png" $((left + 3)) "$y")" = "255 255 0" ] &&
      fail "the row under the mouse ($x,$y) is not highlighted"
    echo "a right click on a list at $x,$y opens its menu"
  else
    fail "a right click on a list at $x,$y opens no menu"
  fi
  xdotool key Escape
  within 60 shows menu 0 || fail "the list menu stays open after Escape"
  ajuda_pressed "over a browse" "alt-a-over-a-browse-presses-its-ajuda"
  xdotool mousemove "$x" "$y" click 1 # back into the list
  screen_settles
  xdotool key alt a
  if within 60 shows menu 1; then
    snap "alt-then-a-over-a-browse"
    echo "Alt alone, then A over a browse opens A-Cadastros"
  else
    fail "Alt alone, then A over a browse opens no menu"
  fi
  xdotool key Escape Escape
  within 60 shows menu 0 || fail "A-Cadastros stays open after Escape"
}

# The frame's record buttons under the mouse over the active list ($1: full or empty):
# each shows its tip; Alterar and Excluir are greyed over the empty list only, Incluir
# never. The buttons are found on the screen: the first toolbar of 13 below the title.
check_toolbar_tips() {
  local list=$1 frame top bottom buttons name i left right
  local names=(incluir alterar excluir selecionar ultima primeira proxima-pagina
    pagina-anterior proximo anterior localize historico ajuda)
  frame=$(frame_id)
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8)) # status bar
  within 60 shows tip 0 || true
  screen_settles
  mapfile -t buttons < <(screen_tool toolbar "$work/settle.png" "$(client_area "$frame" | awk '{print $2}')" 13)
  if [ ${#buttons[@]} != 14 ]; then
    fail "the frame's 13 record buttons are not found on the screen"
    return
  fi
  read -r top bottom <<<"${buttons[0]}"
  cp "$work/settle.png" "$work/toolbar-$list.png"
  for i in 0 1 2 8 9; do
    name=${names[$i]}
    read -r left right <<<"${buttons[$((i + 1))]}"
    xdotool mousemove $(((left + right) / 2)) $((top + (bottom - top) / 3))
    if within 60 shows tip 1; then
      snap "toolbar-tip-$name-over-the-$list-list"
    else
      fail "no tip over the toolbar's $name over the $list list"
    fi
    xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8))
    within 60 shows tip 0 || fail "the tip of $name stays over the $list list"
  done
  [ "$list" = empty ] || return 0
  # Incluir alike over both lists; Alterar and Excluir drawn otherwise (greyed).
  local alike=""
  for i in 0 1 2; do
    read -r left right <<<"${buttons[$((i + 1))]}"
    if screen_tool same "$work/toolbar-full.png" "$work/toolbar-empty.png" "$left" "$top" "$right" "$bottom"; then
      [ "$i" = 0 ] || alike="$alike ${names[$i]}"
    else
      [ "$i" = 0 ] && fail "Incluir is drawn otherwise over the empty list than over the full one"
    fi
  done
  [ -z "$alike" ] || fail "drawn alike over the empty list as over the full one:$alike"
  [ -n "$alike" ] || echo "the toolbar's tips shown over a full and an empty list, Alterar and Excluir greyed over the empty one"
}

# Closes the windows inside the frame one by one until none is left.
close_frame_windows() {
  for _ in $(seq 1 12); do
    cp "$work/settle.png" "$work/before-close.png"
    xdotool key ctrl+F4
    screen_settles
    cmp -s "$work/settle.png" "$work/before-close.png" && break
  done
}

# A window's own letters win over the frame's menu titles: Alt+A in the exit form presses
# its "&Ajuda" (its help tip, no menu); Alt+C in the exit, consumer and product forms
# presses "&Cancela" (the form closes, its browse as before it opened, no menu); over the
# empty frame Alt+C opens "C-Relatórios/Listagens".
check_form_letters() {
  local opening menu name frame
  frame=$(frame_id)
  close_frame_windows
  for opening in "a 2 3|exit" "a 1 2|consumer" "a 2 1|product"; do
    menu=${opening%|*} name=${opening#*|}
    # shellcheck disable=SC2086
    xdotool key alt $menu
    screen_settles
    cp "$work/settle.png" "$work/letters-browse.png"
    xdotool key F2
    screen_settles
    cp "$work/settle.png" "$work/letters-form.png"
    snap "$name-form-open"
    if [ "$name" = exit ]; then
      ajuda_pressed "in the exit form" "exit-form-alt-a-presses-ajuda"
      xdotool windowactivate "$frame" >/dev/null 2>&1 || true # the clerk back in the form
      screen_settles
    fi
    xdotool key alt+c
    screen_settles
    snap "$name-form-after-alt-c"
    if ! shows menu 0; then
      fail "Alt+C in the $name form opened the frame's menu"
      xdotool key Escape Escape
    elif xdotool search --onlyvisible --name '^Alteração Cancelada$' >/dev/null 2>&1; then
      # Its Cancela's question (the new product's primed fields count as a change).
      echo "Alt+C in the $name form presses Cancela: \"Tem certeza que deseja abandonar?\""
      answer_box "$(window 'Alteração Cancelada')" alt+s
    elif cmp -s "$work/settle.png" "$work/letters-browse.png"; then
      echo "Alt+C in the $name form presses Cancela: the form closed, the browse as before"
    elif cmp -s "$work/settle.png" "$work/letters-form.png"; then
      fail "Alt+C in the $name form did nothing"
    else
      echo "Alt+C in the $name form presses Cancela: the form closed (no menu)"
    fi
    screen_settles
    close_frame_windows
  done
  xdotool key alt+c
  if within 60 shows menu 1; then
    snap "alt-c-over-the-empty-frame"
    echo "Alt+C over the empty frame opens C-Relatórios"
  else
    fail "Alt+C over the empty frame opens no menu"
  fi
  xdotool key Escape Escape
  within 60 shows menu 0 || fail "C-Relatórios stays open after Escape"
  screen_settles
}

# Every window of the program over the frame answered with the key $1 (a box a window
# opened or asks on closing), until none is left.
boxes_answered() {
  local frame id
  frame=$(frame_id)
  for _ in $(seq 1 5); do
    id=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$frame" | head -1 || true)
    [ -n "$id" ] || break
    answer_box "$id" "$1"
    screen_settles
  done
}

# Every window of the reports' and other routines' menus (and the single NF-e import):
# those whose first entry has the keyboard and shows a text, and how many of them the
# first key typed replaces (the key undone, the entry's text read before and after
# through the clipboard).
check_every_menu_window_first_key() {
  local menu shown typed counted=0 replaced=0 appended="" id
  close_frame_windows
  for menu in "c 1 1" "c 1 2" "c 1 3" "c 1 4" "c 1 5" "c 1 6" "c 1 7" "c 1 8" "c 1 9" "c 1 a" \
    "c 2 0 0" "c 2 0 1" "c 2 0 2" "c 2 1" "c 2 2" "c 2 3" "c 2 4" "c 2 5 0" "c 2 5 1" \
    "c 2 5 2" "c 2 5 3" "c 2 6" "c 3 0" "c 3 1" "c 3 2" "c 3 3" "c 3 5" "c 3 6" \
    "d 1" "d 2" "d 3" "d 4" "d 5" "a 2 2 2"; do
    # shellcheck disable=SC2086
    xdotool key alt $menu
    screen_settles
    snap "first-key-menu-${menu// /-}-opened"
    clipboard_dropped
    keys 40 "7"
    screen_settles
    typed=$(focused_text)
    xdotool key ctrl+z
    clipboard_dropped
    shown=$(focused_text)
    if [ -n "$shown" ] && [ "$shown" != 7 ]; then
      counted=$((counted + 1))
      if [ "$typed" = 7 ]; then
        replaced=$((replaced + 1))
      else
        appended="$appended ${menu^^}:\"$shown\"->\"$typed\""
      fi
    fi
    echo "first key in the window of ${menu^^}: shown \"$shown\", after 7 \"$typed\""
    boxes_answered Return
    close_frame_windows
    boxes_answered alt+s # a closing question (the working room's confirmation)
  done
  echo "menu windows showing a text in their first entry: $counted; the first key replaces it in $replaced"
  [ "$counted" = "$replaced" ] || fail "the first key did not replace the text in:$appended"
}

# The status bar's strip of the frame's screenshot ($1) against another's ($2): 0 when the
# bottom 24 rows of the screen are the same.
status_strip_same() { screen_tool same "$1" "$2" 0 876 1279 899; }

# The status bar while the keyboard walks the menu "D-Outras Rotinas": an entry without a
# status text leaves the bar's own zones, "2-Muda Trevolandime/Data de Trabalho" puts its
# text there, Esc brings the zones back. Then the exits browse opened on an exit with
# items lists them at once (the items' light-yellow stripes), and the label definitions
# browse of a label run offers "F5 Este" in its list's pop-up.
check_status_texts() {
  xdotool key Escape Escape
  screen_settles
  cp "$work/settle.png" "$work/status-rest.png"
  xdotool key alt+d # its first entry highlighted: "1-Exclusão de Estoque", no text
  within 60 shows menu 1 || { fail "Alt+D opens no menu"; return; }
  screen_settles
  cp "$work/settle.png" "$work/status-first.png"
  status_strip_same "$work/status-rest.png" "$work/status-first.png" ||
    fail "an entry without a status text changed the status bar"
  xdotool key Down # "2-Muda Trevolandime/Data de Trabalho"
  screen_settles
  snap "status-bar-while-2-muda-trevolandime-is-highlighted"
  cp "$work/settle.png" "$work/status-muda.png"
  status_strip_same "$work/status-rest.png" "$work/status-muda.png" &&
    fail "the status bar shows nothing of its own for 2-Muda Trevolandime/Data de Trabalho"
  xdotool key Escape Escape
  within 60 shows menu 0 || fail "the menu stays open after Esc"
  screen_settles
  status_strip_same "$work/status-rest.png" "$work/settle.png" ||
    fail "the status bar's zones did not come back after the menu closed"
  echo "status bar: its zones, the text of 2-Muda Trevolandime/Data de Trabalho, its zones again"

  # Exits 5 and 7 of room 1 with three and one items (the third row striped) (MOVVENDA holds quantities in units of
  # 1/10000), written once a first opening made the files.
  xdotool key alt+a 2 3 # Saídas
  screen_settles
  xdotool key ctrl+F4
  screen_settles
  seed "INSERT INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (10,'MANUTENCAO');
        INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,QUANTEMBALAGEM,
          SITUACAO) VALUES (1,'PAR050','PARAFUSO SEXTAVADO','UN',1,'ATIVO'),
          (1,'ARR050','ARRUELA LISA','UN',1,'ATIVO');
        INSERT INTO VENDAS(CODIGOFILIAL,CODIGOCLIENTE,NUMERONOTAF,SERIE,NUMEROPEDIDO,
          DATAEMISSAO,DATAMOVIMENTO) VALUES (1,10,5,'PD',5,82534,82534),(1,10,7,'PD',7,82534,82534);
        INSERT INTO MOVVENDA(CODIGOFILIAL,CODIGOCLIENTE,NUMERONOTAF,SERIE,CODIGOPRODUTO,
          QUANTIDADE) VALUES (1,10,5,'PD','PAR050',20000),(1,10,5,'PD','ARR050',30000),
          (1,10,5,'PD','PAR050',40000),(1,10,7,'PD','PAR050',10000);"
  xdotool key alt+a 2 3 # Saídas
  screen_settles
  snap "exits-browse-with-its-items-at-opening"
  local stripes
  stripes=$(screen_tool colour-count "$work/settle.png" 255 255 189)
  [ "$stripes" -gt 500 ] || fail "the exits browse opened with an empty item list ($stripes item pixels)"
  echo "exits browse at opening: $stripes pixels of the items' stripes"
  xdotool key ctrl+F4
  screen_settles

  # A label run asks for its definition: the browse in select mode ("&Sim" of the selection
  # runs it), the second time over one definition.
  xdotool key alt+c 3 0 # Etiquetas de Fornecedores
  screen_settles
  xdotool key alt+s # Sim: the definitions to choose from, none yet
  screen_settles
  xdotool key alt+s # their Saída: the run ends
  screen_settles
  seed "INSERT INTO DynaLbls(LabelName,LabelType,PaperName,PaperWidth,PaperHeight,LabelWidth,
          LabelHeight) VALUES ('ETIQUETA 3 COLUNAS',2,'Carta',8500,11000,2625,1000);"
  xdotool key alt+c 3 0
  screen_settles
  xdotool key alt+s
  screen_settles
  xdotool key Menu
  within 60 shows menu 1 || fail "the Menu key opens no pop-up on the label definitions"
  screen_settles
  snap "label-definitions-pop-up-with-f5-este"
  xdotool key Escape
  screen_settles
  xdotool key alt+s # Saída
  screen_settles
  xdotool key ctrl+F4 ctrl+F4 # the two selection windows, which stay for another run
  screen_settles
}

