#!/usr/bin/env bash
# Checks under a real window manager (openbox on Xvfb) where the program's own windows
# land: the login on the screen, the forced password change over the login, and each
# message box centred over the window that asks, title bar on the screen, the same
# place every time, and the keyboard back with the caller when the box closes; the ABC
# chart window at its designed size inside the frame, its charts filling it. The
# settings folder starts with placements stored off the screen, as an earlier run on
# another monitor would leave them.
#   tools/openbox-placement.sh <program>
# Exit 0 when all hold, 1 when one fails, 77 (skipped) without Xvfb, openbox or xdotool.
set -euo pipefail
for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo scrot convert python3 pdfinfo; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
program=$(realpath "$1")
work=$(mktemp -d)
# With $TREV_SCREENSHOT_DIR set, each check's screens go there.
shots=${TREV_SCREENSHOT_DIR:-}
[ -z "$shots" ] || mkdir -p "$shots"
source "$(dirname "$0")/desktop-session.sh"
# Printing on a station without a printer: no print system for the program to find.
source "$(dirname "$0")/printing-checks.sh"
mkdir -p "$work/config/Trevolandime"
# On a smaller screen ($TREV_SCREEN) the login's place is one a 1280×900 screen left,
# whole there and past this screen's bottom edge.
login_at="XPos=-900\r\nYPos=-700"
[ -z "${TREV_SCREEN:-}" ] || login_at="XPos=400\r\nYPos=420"
printf '[SplashLogin]\r\nMaximize=No\r\nMinimize=No\r\n'"$login_at"'\r\n[NeatMessage]\r\nMaximize=No\r\nMinimize=No\r\nXPos=37\r\nYPos=-20\r\n' \
  >"$work/config/Trevolandime/GALVERO.INI"
desktop_session
# Nothing to check without the window manager (it can fail to start on a starved machine).
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "skipped: openbox did not start"; exit 77; }

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# Until the window manager has framed the window and it stops moving: "x y w h" of the
# client area and "left right top bottom" of its frame.
framed() {
  local id=$1 before="" now extents
  for _ in $(seq 1 600); do
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    now=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
      /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    if [ -n "$extents" ] && [ "$now" = "$before" ]; then
      echo "$now $extents"
      return 0
    fi
    before=$now
    sleep 0.2
  done
  echo "window $id never settles" >&2
  exit 1
}
# The outer rectangle wholly on the screen.
onScreen() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 left=$6 right=$7 top=$8 bottom=$9 sw sh
  read -r sw sh <<<"$(xdpyinfo | awk '/dimensions:/{split($2, s, "x"); print s[1], s[2]}')"
  if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] || [ $((x + w + right)) -gt "$sw" ] ||
    [ $((y + h + bottom)) -gt "$sh" ]; then
    fail "$name is not wholly on the screen: client $x,$y ${w}x$h, frame $left $right $top $bottom"
  fi
}
# Centred over the caller's client area (within two pixels), unless that would put part
# of it off the screen: then at that edge (the frame is estimated before it is known, so
# up to eight pixels in).
centredOver() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 left=$6 right=$7 top=$8 bottom=$9
  local cx=${10} cy=${11} cw=${12} ch=${13} sw sh
  read -r sw sh <<<"$(xdpyinfo | awk '/dimensions:/{split($2, s, "x"); print s[1], s[2]}')"
  near() { # actual, centred, lowest, highest
    if [ "$2" -lt "$3" ]; then
      [ "$1" -ge "$3" ] && [ "$1" -le $(($3 + 8)) ]
    elif [ "$2" -gt "$4" ]; then
      [ "$1" -le "$4" ] && [ "$1" -ge $(($4 - 8)) ]
    else
      local d=$(($1 - $2))
      [ ${d#-} -le 2 ]
    fi
  }
  if ! near "$x" $(((2 * cx + cw - w) / 2)) "$left" $((sw - w - right)) ||
    ! near "$y" $(((2 * cy + ch - h) / 2)) "$top" $((sh - h - bottom)); then
    fail "$name is not centred over its caller: client $x,$y ${w}x$h, caller $cx,$cy ${cw}x$ch"
  fi
}

# Its frame on the screen from the moment it is framed until it settles: a busy program
# places it again late, and the clerk sees it overhang meanwhile.
framedThroughout() {
  local name=$1 id=$2 before="" now extents still=0 seen=""
  for _ in $(seq 1 3000); do
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    now=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
      /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    if [ -n "$extents" ]; then
      # Each place it takes is told once.
      case "$seen" in *"[$now]"*) ;; *)
        seen="$seen[$now]"
        # shellcheck disable=SC2086
        onScreen "$name" $now $extents
        ;;
      esac
      # Still for a second: settled.
      if [ "$now" = "$before" ]; then
        still=$((still + 1))
        [ $still -lt 20 ] || return 0
      else
        still=0
      fi
    fi
    before=$now
    sleep 0.05
  done
}
login=$(window "CONTROLE DE TREVOLANDIME")
framedThroughout "the login" "$login"
read -r lx ly lw lh ll lr lt lb <<<"$(framed "$login")"
onScreen "the login" "$lx" "$ly" "$lw" "$lh" "$ll" "$lr" "$lt" "$lb"
[ -z "$shots" ] || scrot -o "$shots/login-${TREV_SCREEN:-1280x900}.png"
typed PHJ
xdotool key Tab
typed PHJ
xdotool key Return

change=$(window "Troca de Senha Obrigatória")
read -r cx cy cw ch cl cr ct cb <<<"$(framed "$change")"
onScreen "the forced password change" "$cx" "$cy" "$cw" "$ch" "$cl" "$cr" "$ct" "$cb"
centredOver "the forced password change" "$cx" "$cy" "$cw" "$ch" "$cl" "$cr" "$ct" "$cb" \
  "$lx" "$ly" "$lw" "$lh"

first=""
for round in 1 2; do
  typed PHJ
  xdotool key Tab
  typed Clerk2026
  xdotool key Tab
  typed "Clerk202$((6 + round))"
  xdotool key Return
  box=$(window "Aviso")
  read -r mx my mw mh ml mr mt mb <<<"$(framed "$box")"
  onScreen "message $round" "$mx" "$my" "$mw" "$mh" "$ml" "$mr" "$mt" "$mb"
  centredOver "message $round" "$mx" "$my" "$mw" "$mh" "$ml" "$mr" "$mt" "$mb" \
    "$cx" "$cy" "$cw" "$ch"
  [ -z "$first" ] && first="$mx $my"
  [ "$mx $my" = "$first" ] || fail "message $round opens at $mx,$my, the first one at $first"
  xdotool key Return
  gone "Aviso"
  # The keyboard is back with the window that asked.
  active=""
  for _ in $(seq 1 600); do
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [ "$active" = "$change" ] && break
    sleep 0.1
  done
  [ "$active" = "$change" ] || fail "after message $round the active window is $active, not the caller"
done

# What the clerk types lands where it is typed (lookup entries, remembered values).
source "$(dirname "$0")/typing-checks.sh"
enter_frame
# $TREV_CHECKS: only these checks (of the files sourced below), e.g. check_preview_reopened.
if [ -n "${TREV_CHECKS:-}" ]; then
  for file in entry-checks frame-checks abc-chart-checks button-checks dialog-checks \
    clerk-sees-checks keys-checks; do
    source "$(dirname "$0")/$file.sh"
  done
  for check in $TREV_CHECKS; do "$check"; done
  [ $failed = 0 ] && echo "the checks asked for hold: $TREV_CHECKS"
  exit $failed
fi
check_lookup_entry_typing
check_product_typing
check_remembered_value_typing
source "$(dirname "$0")/entry-checks.sh"
check_name_beside_code
check_names_after_cancelled_lookup # the fourteen entries with a name beside their code
check_validity_after_box
# The frame with windows inside it: dialogs, the edit menu, tiling, list menus, keys.
source "$(dirname "$0")/frame-checks.sh"
check_dialog_over_form
check_frame_windows
# The ABC chart window over products with stock, each kind of chart.
source "$(dirname "$0")/abc-chart-checks.sh"
check_abc_chart_window
source "$(dirname "$0")/button-checks.sh" && check_record_buttons # the toolbar follows the windows
source "$(dirname "$0")/dialog-checks.sh" && check_font_pickers # the toolkit's dialogs over the frame
# The message log's file, a box under another station's lock, pickers over their owner,
# greyed buttons, Esc in a lookup, a validity date searched, the output chooser's place.
source "$(dirname "$0")/clerk-sees-checks.sh"
check_message_log_file
check_answer_under_lock_and_pickers
check_drawn_browse_buttons
check_lookup_escape
check_validity_search
check_output_chooser_placement
# The exit order, the department listing, exits by department, the product labels and the
# ABC chart written to PDF without a printer; the preview from a stored placement on screen.
check_printing_without_a_printer
# Keys under the window manager: first keys in windows from the menu; then with "Enter =
# Tab" on (it restarts the program) the tabs and a refused date. The bursts of a scanner
# are the key check's (tools/keys-checks.sh, a ctest entry of its own).
source "$(dirname "$0")/keys-checks.sh"
check_menu_windows_select_their_text
enter_as_tab_on
check_tabs_take_the_keyboard
check_refused_date_brings_its_tab
# The backup reminder at exit ends the program: last of all.
check_backup_reminder_at_exit

[ $failed = 0 ] && echo "every window on the screen, each message over its caller"
exit $failed
