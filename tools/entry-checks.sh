# Sourced by tools/openbox-placement.sh and tools/typing-walk.sh after typing-checks.sh
# (seed, stored, keys, snap, screen_settles, answer_box, fail): what an entry shows is
# what it holds. The name beside a code is that code's, blank after a lookup closed
# without a choice, in each of the fourteen entries that show one; an entry the program
# gives the focus to (a window opening, the way back from a box) selects its whole text,
# so the keys typed next replace it. check_name_beside_code runs after
# check_lookup_entry_typing (departments 10 and 20, consumers 20/4 and 20/5) and
# check_product_typing (the product file is there); check_names_after_cancelled_lookup
# seeds what it needs. With $TREV_SCREENSHOT_DIR set, each step's screen goes there.

# Days in the program's count (day 0 is 28/12/1800) from today plus months and days.
day_number() {
  python3 -c 'import datetime, sys
t = datetime.date.today()
m = t.month - 1 + int(sys.argv[1])
d = datetime.date(t.year + m // 12, m % 12 + 1, min(t.day, 28)) + datetime.timedelta(int(sys.argv[2]))
print((d - datetime.date(1800, 12, 28)).days)' "$1" "$2"
}

# The row the form stored (SQL) is the one wanted, else the check fails naming what was
# typed; then the form's list is closed.
stored_as() {
  local got
  got=$(stored "$1")
  [ "$got" = "$2" ] || fail "$3 was stored as \"$got\", not \"$2\""
  echo "$3: $got"
  screen_settles
  xdotool key ctrl+F4 # the list
  screen_settles
}

# A consumer's department typed as 77 (none), its lookup closed without a choice: the code
# stays and the name beside it is blank, not the row the lookup highlighted. Then 20 typed
# over it (selected as the focus came back): COMPRAS beside it, and the consumer stored.
check_name_beside_code() {
  xdotool key alt+a 1 2 # Consumidores
  screen_settles
  xdotool key F2
  screen_settles
  snap "consumer-form-opens-department-selected"
  keys 40 "77"; xdotool key Tab
  screen_settles
  snap "department-77-lookup-open"
  xdotool key ctrl+F4 # the lookup closed without a choice
  screen_settles
  snap "department-77-lookup-closed-name-blank"
  keys 40 "20"; xdotool key Tab
  screen_settles
  snap "department-20-typed-over-name-compras"
  keys 40 "9"; xdotool key Tab; keys 40 "BRUNO COSTA"; xdotool key Tab
  xdotool key alt+o
  stored_as "SELECT GRUPOHISTORICO, NOMEHISTORICO FROM HISTORIC WHERE CODIGOHISTORICO = 9" \
    "20|BRUNO COSTA" "the department typed over the code its lookup was closed on"
}

# A delivery whose quantity reaches the critical point: the box, then the focus back on
# "Validade", which shows the 18 months the CA filled in selected; 6 typed there at once is
# stored as 6 (appended, it was 186).
check_validity_after_box() {
  local box
  xdotool key alt+a 3 # EPI: the deliveries' file is there
  screen_settles
  seed "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,QUANTEMBALAGEM,
          ESTOQUEATUAL,PONTOCRITICO,CA,Validade,SITUACAO) VALUES
        (1,'EPI777','PROTETOR AURICULAR','UN',1,1000000,990000,777,$(day_number 18 5),'ATIVO');"
  xdotool key F2
  screen_settles
  snap "delivery-form-opens"
  keys 40 "20"; xdotool key Tab; keys 40 "4"; xdotool key Tab
  keys 40 "10/03/2026"; xdotool key Tab; keys 40 "777"; xdotool key Tab
  keys 40 "1"; xdotool key Tab
  box=$(window "Aviso")
  snap "delivery-critical-point-box"
  answer_box "$box"
  screen_settles
  snap "delivery-validity-selected-after-box"
  keys 40 "6"; xdotool key Tab
  screen_settles
  snap "delivery-validity-typed-6"
  xdotool mousemove 247 804 click 1 # OK (its text has no letter), where the form opens
  stored_as "SELECT VALIDADE FROM EPI WHERE CA = 777" "6" \
    "the validity typed after the critical point's box"
}

# The text of the focused entry, through the clipboard (all of it selected and copied).
focused_text() {
  xdotool key ctrl+a ctrl+c
  screen_settles
  python3 -c 'import tkinter
r = tkinter.Tk()
r.withdraw()
try:
    print(r.clipboard_get())
except tkinter.TclError:
    print("")'
}

# The clipboard taken and let go: until the program copies something, it reads as "" (a
# copy of an empty entry copies nothing, and would leave the last text there).
clipboard_dropped() {
  python3 -c 'import tkinter
r = tkinter.Tk()
r.withdraw()
r.clipboard_clear()
r.clipboard_append("-")
r.update()'
}

# The browses of the menu entries opened and closed: their files are there to be seeded.
files_made() {
  local menu
  for menu in "$@"; do
    # shellcheck disable=SC2086
    xdotool key alt+${menu%% *} ${menu#* }
    screen_settles
    list_closed
  done
}

# The browse the check worked in, closed.
list_closed() {
  xdotool key ctrl+F4
  screen_settles
}

# Keys pressed one after another, each awaited: key names ("Tab", "F10", "alt+o", one
# letter or digit) pressed, "box=KEY" the box the keys before opened (if any) answered by
# KEY, "click=X,Y" a click at X Y in the window (at), any other word typed.
pressed() {
  local token box
  for token in "$@"; do
    case $token in
    box=*)
      box=$(xdotool search --onlyvisible --name '^(Aviso|Alteração Cancelada)$' 2>/dev/null | head -1 || true)
      [ -z "$box" ] || answer_box "$box" "${token#box=}"
      ;;
    click=*)
      # shellcheck disable=SC2046
      xdotool mousemove $(at "${token#click=}") click 1
      ;;
    Tab | Return | Escape | F[0-9]* | alt+* | ctrl+* | shift+* | ?) xdotool key "$token" ;;
    *) xdotool type --delay 40 "$token" ;;
    esac
    screen_settles
  done
}

# Where X Y inside the active window (from the left end and top of its title bar) is on
# the screen: windows inside the frame open where the ones before them leave room.
at() {
  local x=${1%,*} y=${2:-${1#*,}}
  echo $((names_left + x)) $((names_top + y))
}

# The name beside a code as the clerk sees it, X Y inside the window. In a read-only
# entry ("entry X Y"): its text, copied after a click has given it the keyboard (the code
# entry left unchanged, nothing is looked up). In a label ("label LEFT TOP RIGHT
# BOTTOM"): blank when its box is of one colour, "<as opened>" when it holds what it
# showed as the window opened, else "<another name>".
name_shown() {
  local kind=$1 image box
  image=$(dirname "${BASH_SOURCE[0]}")/screen-image.py
  if [ "$kind" = entry ]; then
    clipboard_dropped
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$2" "$3") click 1
    screen_settles
    focused_text | sed 's/ *$//'
    return
  fi
  box="$(at "$2" "$3") $(at "$4" "$5")"
  screen_settles
  # shellcheck disable=SC2086
  if python3 "$image" plain "$work/settle.png" $box; then
    echo ""
  elif python3 "$image" same "$work/settle.png" "$work/names-opened.png" $box; then
    echo "<as opened>"
  else
    echo "<another name>"
  fi
}

names_right=0
# One entry whose lookup a code nothing has opened, closed without a choice by Esc: the
# name beside the code is blank; the known code typed over it shows its own name. $1 the
# entry, $2 the menu keys, $3 the keys from the window's opening to the entry, $4 the
# unknown code, $5 the known one, $6 its name ("<as opened>" for a label that showed it),
# $7 where the name shows (name_shown), $8 X Y of the code entry in the window, $9 the
# keys that leave the window and its callers closed, as the screen was before.
name_after_cancelled_lookup() {
  local what=$1 reach=$3 unknown=$4 known=$5 name=$6 entry=$8 leave=$9 slug blank right width height
  local -a shown menu
  read -r -a menu <<<"$2"
  read -r -a shown <<<"$7"
  slug=names-$(tr '[:upper:]' '[:lower:]' <<<"$what" | tr -c 'a-z0-9\n' -)
  screen_settles
  cp "$work/settle.png" "$work/names-before.png"
  xdotool key "${menu[@]}"
  screen_settles
  cp "$work/settle.png" "$work/names-opened.png"
  # shellcheck disable=SC2086
  pressed $reach
  snap "$slug-1-entry"
  keys 40 "$unknown"
  xdotool key Tab
  screen_settles
  snap "$slug-2-lookup-open"
  xdotool key Escape
  screen_settles
  snap "$slug-3-lookup-closed"
  read -r names_left names_top _ < <(python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" \
    active-title "$work/settle.png" 150)
  blank=$(name_shown "${shown[@]}")
  # shellcheck disable=SC2046,SC2086
  xdotool mousemove $(at $entry) click 1 key ctrl+a
  keys 40 "$known"
  xdotool key Tab
  screen_settles
  right=$(name_shown "${shown[@]}")
  snap "$slug-4-known-typed"
  echo "$what: \"$blank\" beside $unknown after its lookup closed, \"$right\" beside $known"
  if [ -z "$blank" ] && [ "$right" = "$name" ]; then
    names_right=$((names_right + 1))
  else
    fail "$what: \"$blank\" beside $unknown after its lookup closed (blank wanted), \"$right\" beside $known (\"$name\" wanted)"
  fi
  # shellcheck disable=SC2086
  pressed $leave
  # Every window the row opened is closed again (a clock or a title's colour may differ).
  read -r width height < <(python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" \
    changed "$work/names-before.png" "$work/settle.png")
  [ "$width" -le 300 ] || [ "$height" -le 300 ] ||
    fail "$what: a window stays open after the row (${width}x$height of the screen differ)"
}

# The fourteen entries of the program with a lookup and the looked-up name beside them,
# each typed with a code nothing has, its lookup closed by Esc, then the known code: the
# name blank, then the known one's. Positions are inside each window as it opens at
# 1280×900; "F2 Tab 863 Tab Tab 62 Tab F10 F2" stores a purchase header and opens its
# item, whose product is then stored (the purchase cannot be left without one), the same
# for the exit.
check_names_after_cancelled_lookup() {
  local today what menu reach unknown known name shown entry leave
  today=$(date +%d/%m/%Y)
  files_made "a 1 1" "a 1 2" "a 1 3" "a 1 4" "a 2 0" "a 2 1" # their files, to be seeded
  seed "INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (20,'COMPRAS');
        INSERT OR IGNORE INTO HISTORIC(GRUPOHISTORICO,CODIGOHISTORICO,NOMEHISTORICO)
          VALUES (20,4,'ANA PEREIRA');
        INSERT OR IGNORE INTO FABRICAN(CODFABRICANTE,NOMEFABRICANTE)
          VALUES (61,'METALURGICA SAO JOSE');
        INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (62,'DISTRIBUIDORA CENTRAL');
        INSERT OR IGNORE INTO GRUPO(CODIGOGRUPO,NOMEGRUPO) VALUES (7,'FERRAGENS');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,ESTOQUEATUAL,CODIGOFORNE,CODFABRICANTE,CODIGOGRUPO,CA,SITUACAO)
          VALUES (1,'NOM063','LUVA NITRILICA','PR',1,1000000,62,61,7,863,'ATIVO');"
  names_right=0
  while IFS='|' read -r what menu reach unknown known name shown entry leave <&3; do
    name_after_cancelled_lookup "$what" "$menu" "$reach" "$unknown" "$known" "$name" \
      "$shown" "$entry" "$leave"
  done 3<<ROWS
the consumer's department|alt+a 1 2|F2|77|20|COMPRAS|entry 249 104|229 77|ctrl+F4 box=alt+s ctrl+F4
the product's manufacturer|alt+a 2 1|F2|77|61|METALURGICA SAO JOSE|entry 274 156|257 130|ctrl+F4 box=alt+s ctrl+F4
the product's supplier|alt+a 2 1|F2 Tab|77|62|DISTRIBUIDORA CENTRAL|entry 274 210|257 183|ctrl+F4 box=alt+s ctrl+F4
the product's group|alt+a 2 1|F2 Tab Tab|77|7|FERRAGENS|entry 274 263|257 236|ctrl+F4 box=alt+s ctrl+F4
the purchase's supplier|alt+a 2 2 1|F2 Tab Tab Tab|77|62|DISTRIBUIDORA CENTRAL|entry 280 338|264 298|click=187,469 box=alt+s ctrl+F4
the purchase item's product|alt+a 2 2 1|F2 Tab 863 Tab Tab 62 Tab F10 F2|ZZ77|NOM063|LUVA NITRILICA|entry 273 104|256 77|Tab 1 Tab alt+o alt+o ctrl+F4
the exit's department|alt+a 2 3|F2|77|20|COMPRAS|entry 280 259|264 219|click=187,469 box=alt+s ctrl+F4
the exit's consumer|alt+a 2 3|F2 20 Tab|77|4|ANA PEREIRA|entry 280 338|264 298|click=187,469 box=alt+s ctrl+F4
the exit item's product|alt+a 2 3|F2 20 Tab 4 Tab F10 F2|ZZ77|NOM063|LUVA NITRILICA|entry 328 104|312 77|Tab 1 Tab alt+o alt+o ctrl+F4
the delivery's department|alt+a 3|F2|77|20|COMPRAS|entry 423 113|192 113|click=332,371 box=alt+s ctrl+F4
the delivery's consumer|alt+a 3|F2 20 Tab|77|4|ANA PEREIRA|entry 423 141|192 141|click=332,371 box=alt+s ctrl+F4
the delivery's CA|alt+a 3|F2 20 Tab 4 Tab $today Tab|77|863|LUVA NITRILICA|entry 423 195|192 195|click=332,371 box=alt+s ctrl+F4
the balance adjustment's product|alt+a 2 4|F2 Tab Tab|ZZ77|NOM063|LUVA NITRILICA|entry 280 236|264 209|click=295,444 box=alt+s ctrl+F4
the working stock room|alt+d 2||77|1|<as opened>|label 322 44 460 58|219 51|alt+s box=alt+s
ROWS
  # The manufacturers' file empty again: the frame's check shows it as an empty list.
  seed "DELETE FROM FABRICAN WHERE CODFABRICANTE = 61;"
  echo "names after a cancelled lookup: $names_right of 14 blank or right"
  [ "$names_right" -ge 14 ] ||
    fail "names after a cancelled lookup: $names_right of 14 blank or right, not 14"
}
