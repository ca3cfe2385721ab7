# Sourced by tools/openbox-placement.sh after typing-checks.sh (snap, stored, keys,
# screen_settles): the frame with windows inside it under the window manager. A dialog
# over a form stays above the frame after a click on the frame and gives the keyboard
# back to the form; the Editar menu's letters cut and copy the selection; tiling leaves
# the maximised frame as it is; a right click on a list opens its menu; Alt+A opens the
# frame's menu over a browse; Ctrl+F4 closes browses.

frame_id() { xdotool search --onlyvisible --name "^Controle De Trevolandime" | head -1; }

# Shown windows of the program of one _NET_WM_WINDOW_TYPE (POPUP_MENU, DROPDOWN_MENU,
# TOOLTIP ...), counted.
shown_of_type() {
  local type=$1 count=0 id
  for id in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$type" &&
      count=$((count + 1))
  done
  echo $count
}

# Waits (a minute at most) until `shown_of_type` gives the count wanted.
awaits_type() {
  for _ in $(seq 1 300); do
    [ "$(shown_of_type "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  return 1
}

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

# The stock-room form, half a name typed: the printer set-up dialog opened from the menu,
# a click on the frame leaves it above the frame; once it is closed the rest of the name
# typed lands in the same entry. Then Cortar, Colar and Copiar from the keyboard.
check_dialog_over_form() {
  local frame dialog got
  frame=$(frame_id)
  xdotool key alt+a 1 0 # Trevolandimes
  screen_settles
  xdotool key F2
  screen_settles
  keys 120 "9"; xdotool key Tab; keys 120 "ALMOX"
  xdotool key alt+c 0 # the printer set-up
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

# The frame's "_NET_WM_STATE" and its outer rectangle.
frame_state() {
  local id=$1
  echo "$(xprop -id "$id" _NET_WM_STATE | sed 's/.*= //') $(xwininfo -id "$id" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
      /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')"
}

# Eight windows from the menu tiled in the maximised frame, which stays maximised and
# in place; then one list alone tiled over the area: a right click on it opens the list
# menu and no tip, Alt+A opens "A-Cadastros"; Ctrl+F4 closes the browses one by one.
check_frame_windows() {
  local frame before after opened
  frame=$(frame_id)
  seed "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 30)
        INSERT INTO FILIAIS(CODIGOFILIAL,NOMEFILIAL) SELECT 100 + v, 'ALMOXARIFADO ' || v FROM n;"
  before=$(frame_state "$frame")
  echo "$before" | grep -q MAXIMIZED_VERT || fail "the frame is not maximised: $before"
  for opened in "a 1 0" "a 1 1" "a 1 2" "a 1 3" "a 1 4" "a 1 5" "a 2 0" "a 2 1"; do
    # shellcheck disable=SC2086
    xdotool key alt+${opened%% *} ${opened#* }
    screen_settles
  done
  xdotool key alt+e l # Lado a Lado
  screen_settles
  snap "tiled-8-windows-in-the-maximised-frame"
  after=$(frame_state "$frame")
  [ "$after" = "$before" ] || fail "tiling 8 windows changed the frame from $before to $after"
  for _ in $(seq 1 7); do
    xdotool key ctrl+F4
    screen_settles
  done
  xdotool key alt+a 1 0 # Trevolandimes with its 31 rooms
  screen_settles
  xdotool key alt+e l
  screen_settles
  snap "empty-and-full-lists-tiled"
  # Over the full list (the second of the two): its middle row.
  xdotool mousemove 960 450 click 3
  if awaits_type POPUP_MENU 1; then
    snap "right-click-on-a-list"
    [ "$(shown_of_type TOOLTIP)" = 0 ] || fail "a right click on a list also shows a tip"
    echo "a right click on a list opens its menu"
  else
    fail "a right click on a list opens no menu"
  fi
  xdotool key Escape
  awaits_type POPUP_MENU 0 || true
  xdotool key alt+a
  if awaits_type DROPDOWN_MENU 1 || awaits_type POPUP_MENU 1; then
    snap "alt-a-over-a-browse"
    echo "Alt+A over a browse opens A-Cadastros"
  else
    fail "Alt+A over a browse opens no menu"
  fi
  xdotool key Escape Escape
  screen_settles
  xdotool key ctrl+F4
  screen_settles
  xdotool key ctrl+F4
  screen_settles
  snap "browses-closed-by-ctrl-f4"
  after=$(frame_state "$frame")
  [ "$after" = "$before" ] || fail "the frame changed from $before to $after"
}
