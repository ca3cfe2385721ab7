# Sourced by tools/openbox-placement.sh after frame-checks.sh, button-checks.sh and
# dialog-checks.sh (snap, screen_settles, within, frame_id, client_area, screen_tool,
# stored, seed, keys, answer_box, close_frame_windows) with the frame entered: what the
# clerk meets in the program as it starts. The message log in a file of its own beside
# the data; a box answered at once under another station's lock; the font and colour
# pickers over the window that asks, clear of the menu and toolbars; the browses'
# buttons greyed where they do nothing once a text colour was chosen; Esc in a lookup;
# a validity date as a search criterion; "Selecione uma Saída" over its owner. The
# backup reminder ends the program: check_backup_reminder_at_exit comes last of all.

# The tables of one of the data folder's databases, blank separated.
tables_of() {
  python3 - "$work/dados/$1" <<'PY'
import os, sqlite3, sys
if os.path.exists(sys.argv[1]):
    db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    print(" ".join(sorted(r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'"))))
PY
}

# The boxes answered so far (the password change's, the profile's) went to mensagens.db3
# beside trevolandime.db3, and the data's database holds no table of the log.
check_message_log_file() {
  local log data
  log=" $(tables_of mensagens.db3) "
  data=" $(tables_of trevolandime.db3) "
  if [[ $log != *" Messages "* || $log != *" MesContr "* ]]; then
    fail "mensagens.db3 holds \"${log// / }\", not Messages and MesContr"
  fi
  if [[ $data == *" Messages "* || $data == *" MesContr "* ]]; then
    fail "the message log is still in trevolandime.db3"
  fi
  echo "message log in mensagens.db3 beside the data: $(python3 -c 'import sqlite3,sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(db.execute("SELECT count(*) FROM Messages").fetchone()[0], "texts,",
      db.execute("SELECT coalesce(sum(RANKING),0) FROM MesContr").fetchone()[0], "answers")' \
    "$work/dados/mensagens.db3" 2>/dev/null || echo "none")"
}

# Another station's exclusive lock on both databases of the data folder, until the flag
# file it makes is removed.
holder=""
hold_databases() {
  local flag=$1
  python3 - "$work/dados" "$flag" <<'PY' &
import os, sqlite3, sys, time
folder, flag = sys.argv[1], sys.argv[2]
held = []
for name in ("trevolandime.db3", "mensagens.db3"):
    path = os.path.join(folder, name)
    if os.path.exists(path):
        db = sqlite3.connect(path, isolation_level=None, timeout=60)
        db.execute("BEGIN EXCLUSIVE")
        held.append(db)
open(flag, "w").close()
while os.path.exists(flag):
    time.sleep(0.02)
for db in held:
    db.execute("ROLLBACK")
PY
  holder=$!
  within 60 test -e "$flag" || fail "the other station never took its lock"
}

# Milliseconds from Return to the box with this id taken off the screen, its unmap
# awaited as an event (polling with a tool a step would count the tools' time).
answered_in() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/answer-time.py" "$1" || echo 60000
}

# The frame's work area: "top" (the row under the tool buttons' band).
work_area_top() {
  local frame bottom
  frame=$(frame_id)
  read -r _ bottom <<<"$(screen_tool toolbar "$work/settle.png" "$(client_area "$frame" | awk '{print $2}')" 13 | sed -n 1p)"
  read -r _ bottom <<<"$(screen_tool toolbar "$work/settle.png" $((${bottom:-0} + 1)) 7 | sed -n 1p)"
  echo "${bottom:-0}"
}

# Where a dialog lies against its owner's title bar ($2..$5: left right top bottom) and
# the work area's top ($6): centred across the owner (at the screen's edge when that
# would put part of it off the screen), over the owner's title, below the toolbars.
over_its_owner() {
  local name=$1 left=$2 right=$3 top=$4 bottom=$5 area=$6 id x y w h l r t
  id=$(window "$name") || { fail "\"$name\" did not open"; return 1; }
  read -r x y w h l r t _ <<<"$(framed "$id")"
  local centred=$(((left + right - w) / 2)) d
  if [ "$centred" -lt "$l" ]; then
    [ "$x" -ge "$l" ] && [ "$x" -le $((l + 8)) ] || fail "\"$name\" at x $x, not at the screen's left edge"
  elif [ "$centred" -gt $((1280 - w - r)) ]; then
    [ "$x" -le $((1280 - w - r)) ] && [ "$x" -ge $((1280 - w - r - 8)) ] ||
      fail "\"$name\" at x $x, not at the screen's right edge"
  else
    d=$((x - centred))
    [ ${d#-} -le 4 ] || fail "\"$name\" at x $x, not centred across its owner (x $centred)"
  fi
  [ $((y - t)) -ge "$area" ] ||
    fail "\"$name\" opens at $x,$y over the menu and toolbars (work area from row $area)"
  [ $((y - t)) -le "$bottom" ] || fail "\"$name\" opens at $x,$y, below its owner's title ($top-$bottom)"
  echo "\"$name\" at $x,$y ${w}x$h over its owner ($left-$right, title at $top), below the toolbars ($area)"
}

# Fontes from the toolbar: its first button's box answered under another station's lock
# (within a second and a half, where it once froze 2.6 to 7 s), then the font picker and
# the colour picker over "Seleção de Fontes", both confirmed as they open (the window
# text then has a colour of its own: black). Fontes closed.
check_answer_under_lock_and_pickers() {
  local frame top bottom buttons left right box ms free area ownerLeft ownerTop ownerRight ownerBottom
  frame=$(frame_id)
  close_frame_windows
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8))
  screen_settles
  area=$(work_area_top)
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
  read -r ownerLeft ownerTop ownerRight ownerBottom <<<"$(screen_tool active-title "$work/settle.png" $((bottom + 1)))"
  # Its second button, "Desativa Seleção de Fontes", twice: a box each time, the first
  # answered with the log free, for comparison.
  for _ in 1 2; do
    xdotool mousemove $(((ownerLeft + ownerRight) / 2)) $((ownerTop + 80)) click 1
    box=$(window "Mensagem") || { fail "Desativa Seleção de Fontes said nothing"; return; }
    framed "$box" >/dev/null
    [ -n "${free:-}" ] && hold_databases "$work/held"
    ms=$(answered_in "$box")
    free=${free:-$ms}
    screen_settles
  done
  rm -f "$work/held"
  wait "$holder" 2>/dev/null || true
  [ "$ms" -le 1500 ] || fail "a box answered under another station's lock took $ms ms to go"
  echo "a box went $free ms after Return with the log free, $ms ms under another station's exclusive lock"
  xdotool mousemove $(((ownerLeft + ownerRight) / 2)) $((ownerTop + 52)) click 1
  box=$(window "Aviso") || { fail "Seleciona uma Fonte asked nothing"; return; }
  answer_box "$box"
  over_its_owner "Selecione uma Fonte" "$ownerLeft" "$ownerRight" "$ownerTop" "$ownerBottom" "$area"
  screen_settles
  snap "font-picker-over-fontes"
  xdotool key Return # the font as it was
  over_its_owner "Selecione a Cor da Fonte" "$ownerLeft" "$ownerRight" "$ownerTop" "$ownerBottom" "$area"
  screen_settles
  snap "colour-picker-over-fontes"
  xdotool key Return # its colour: the window text black from now on
  gone "Selecione a Cor da Fonte" || fail "the colour picker stays after Return"
  screen_settles
  xdotool key ctrl+F4
  screen_settles
}

# The buttons of the lowest row of buttons of the active window inside the frame, left
# to right: "lit" or "greyed" as drawn.
drawn_buttons() {
  local left right
  read -r left _ right _ <<<"$(screen_tool active-title "$work/settle.png" 100)"
  python3 "$(dirname "${BASH_SOURCE[0]}")/button-row.py" "$work/settle.png" "$left" "$right" \
    $(($(client_area "$(frame_id)" | awk '{print $2 + $4}') - 30))
}

# With the window text coloured, each browse opened from the menu alone in the frame
# draws its buttons greyed where they do nothing: over an empty Representantes "Este",
# "F4 Altera" and "F6 Exclui"; "Este" outside select mode in the other master browses;
# "F5 Este", "F4 Altera/Cancela" and "F6 Exclui" over the empty deliveries.
check_drawn_browse_buttons() {
  local keys name greyed got expected
  close_frame_windows
  while IFS='|' read -r keys name greyed; do
    # shellcheck disable=SC2086
    xdotool key $keys
    screen_settles
    snap "buttons-drawn-$name"
    got=$(drawn_buttons | tr '\n' ' ')
    expected=""
    for i in $greyed; do
      expected="$expected $i"
      [ "$(echo "$got" | awk -v n=$((i + 1)) '{print $n}')" = greyed ] ||
        fail "$name: button $((i + 1)) of \"$got\" is not drawn greyed"
    done
    echo "$got" | grep -q lit || fail "$name: no button drawn lit in \"$got\""
    echo "$name buttons drawn: $got"
    xdotool key ctrl+F4
    screen_settles
  done <<'LIST'
alt+a 1 5|Representantes|0 2 3
alt+a 1 3|Fabricantes|0
alt+a 1 1|Departamentos|0
alt+a 2 0|Grupos|0
alt+a 1 4|Fornecedores|0
alt+a 3|EPI|0 2 3
LIST
}

# Esc in the department lookup a consumer's unknown department opened answers 2 as
# "&Saída" does: the keyboard is back on the department, and the consumer typed on is
# stored.
check_lookup_escape() {
  local got
  close_frame_windows
  xdotool key alt+a 1 1 # the departments: their file is there to be seeded
  screen_settles
  seed "INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (20,'COMPRAS');"
  xdotool key ctrl+F4
  screen_settles
  xdotool key alt+a 1 2
  screen_settles
  xdotool key F2
  screen_settles
  keys 120 "99"; xdotool key Tab # no such department: its lookup
  screen_settles
  snap "department-lookup-before-esc"
  xdotool key Escape
  screen_settles
  snap "department-lookup-after-esc"
  xdotool key ctrl+a; keys 120 "20"; xdotool key Tab; keys 120 "97"; xdotool key Tab
  keys 120 "ESC TESTE"; xdotool key Tab; keys 120 "CONFERENTE"; xdotool key Tab
  xdotool key alt+o
  got=$(stored "SELECT GRUPOHISTORICO, NOMEHISTORICO FROM HISTORIC WHERE CODIGOHISTORICO = 97")
  [ "$got" = "20|ESC TESTE" ] || fail "after Esc in the department lookup the consumer was stored as \"$got\""
  echo "Esc closed the department lookup; consumer stored: $got"
  screen_settles
  close_frame_windows
}

# A validity date typed in the product search is a criterion: the search asks what to
# do with what it finds, and tagging leaves the one product of that date listed.
check_validity_search() {
  local day rows
  day=$(python3 -c 'import datetime; print((datetime.date(2027, 3, 15) - datetime.date(1800, 12, 28)).days)')
  seed "UPDATE PRODUTO SET Validade = $day WHERE CODIGOPRODUTO = 'NOVE';"
  close_frame_windows
  xdotool key alt+a 2 1 # Produtos
  screen_settles
  xdotool key alt+e l
  screen_settles
  xdotool key alt+p # "&Procura"
  screen_settles
  # From the first criterion, the stock room: ten Tabs to "Validade:".
  xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
  keys 120 "15032027"
  xdotool key Tab
  screen_settles
  snap "product-search-validity"
  xdotool key alt+i # "&Início"
  # What to do with what it finds, or the box that says no criterion was taken.
  local answer="" name
  for _ in $(seq 1 1500); do
    for name in "Começa Procura" Mensagem; do
      xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 && { answer=$name; break 2; }
    done
    sleep 0.2
  done
  if [ "$answer" = "Começa Procura" ]; then
    xdotool key alt+s # "&Seleciona": tagged, the list filtered
    screen_settles
    snap "product-search-validity-found"
    rows=$(screen_tool listed-rows "$work/settle.png" | wc -l)
    [ "$rows" = 1 ] || fail "the products of 15/03/2027 show $rows rows, not the one"
    [ "$rows" = 1 ] && echo "a validity date searched: the one product of 15/03/2027 listed"
  else
    fail "a validity date typed in the product search starts no search (${answer:-no window})"
    [ -z "$answer" ] || answer_box "$(window "$answer")"
    xdotool key Escape
  fi
  close_frame_windows
}

# A listing with its preview: "Selecione uma Saída" opens over the window that asks,
# inside the frame's work area, never at the screen's corner.
check_output_chooser_placement() {
  local id x y w h area frame
  close_frame_windows
  frame=$(frame_id)
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8))
  screen_settles
  area=$(work_area_top)
  xdotool key alt+c 1 1 # Listagem de Departamentos: every department
  screen_settles
  xdotool key alt+s
  answer_box "$(window "Previsão")" # a preview: Sim
  id=$(window "Selecione uma Saída") || { fail "\"Selecione uma Saída\" did not open"; return; }
  read -r x y w h _ <<<"$(framed "$id")"
  snap "output-chooser"
  [ "$y" -ge "$area" ] && [ "$x" -gt 0 ] ||
    fail "\"Selecione uma Saída\" opens at $x,$y, not inside the frame's work area (from row $area)"
  echo "\"Selecione uma Saída\" at $x,$y ${w}x$h"
  xdotool windowactivate "$id" >/dev/null 2>&1 || true
  xdotool key alt+c # "&Cancela": the listing ends
  gone "Selecione uma Saída" || fail "\"Selecione uma Saída\" stays after Cancela"
  close_frame_windows
}

# "Sim" to the backup reminder with no backup program set says which setting names it
# before the program ends. Ends the program: the last check of all.
check_backup_reminder_at_exit() {
  local box="" tries
  close_frame_windows
  xdotool key alt+f 9
  # The reminder is a window inside the frame whose text scrolls: the screen never stands
  # still, so "&Sim" waits on the program having read the keys, and is pressed again
  # while neither the box nor the end comes (a first one before the reminder is lost).
  program_answers
  [ -z "${shots:-}" ] || scrot -o "$shots/backup-reminder.png"
  for tries in $(seq 1 30); do
    xdotool key alt+s
    for _ in $(seq 1 50); do
      box=$(xdotool search --onlyvisible --name '^Aviso$' 2>/dev/null | head -1 || true)
      [ -n "$box" ] && break 2
      kill -0 "$program_pid" 2>/dev/null || break 2
      sleep 0.2
    done
    program_answers
  done
  if [ -z "$box" ]; then
    fail "\"Sim\" to the backup reminder with no backup program set says nothing"
    return
  fi
  screen_settles
  snap "backup-not-set"
  answer_box "$box"
  echo "\"Sim\" to the backup reminder without a backup program names the setting to make ($tries Sim)"
}
