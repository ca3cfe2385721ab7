# Sourced by the desktop scripts after desktop-session.sh: checks that what the clerk
# types under the window manager lands where it is typed, at a typist's pace (one key
# every 120 ms) and at a bar-code scanner's (40 ms, twenty-five keys a second). Each
# check calls fail (defined by the caller) and takes a screenshot through snap when
# $shots names a folder.

snap() {
  [ -n "${shots:-}" ] || return 0
  screen_settles
  cp "$work/settle.png" "$shots/$1.png"
}

# Windows inside the frame are no windows of the X server: a step is awaited until the
# program has read what was sent and the screen stops changing (three equal grabs in a
# row), then grabbed as $work/settle.png. The grabs compared are raw pixels (PPM): no
# image is decoded while the screen changes, which a loaded machine makes seconds a grab.
screen_settles() {
  local previous="" same=0 now
  program_answers || true
  for _ in $(seq 1 600); do
    sleep 0.2
    scrot -o "$work/settle.ppm"
    now=$(md5sum <"$work/settle.ppm")
    # A caret blinking in the focused entry alone counts as standing still.
    if [ "$now" = "$previous" ] || { [ -n "$previous" ] &&
      python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" caret-only \
        "$work/settle-before.ppm" "$work/settle.ppm"; }; then
      same=$((same + 1))
      [ $same -ge 2 ] && break
    else
      same=0
    fi
    previous=$now
    cp "$work/settle.ppm" "$work/settle-before.ppm"
  done
  scrot -o "$work/settle.png"
}

# One row of the program's data folder (SQL, fields joined by "|"), awaited until it is
# there (a minute at most, or $2 tries of 0.2 s), or with $3 until it is that row: a query
# that counts or joins rows answers before the program has stored the last of them.
stored() {
  local sql=$1 wanted=${3:-} value=""
  for _ in $(seq 1 "${2:-300}"); do
    value=$(python3 -c 'import sqlite3,sys
try:
    db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    # The program orders its names without case; an index built so needs it to be read.
    db.create_collation("TREV_NOCASE", lambda a, b: (a.upper() > b.upper()) - (a.upper() < b.upper()))
    r = db.execute(sys.argv[2]).fetchone()
    print("" if r is None else "|".join(str(v).rstrip() for v in r))
except sqlite3.Error:
    print("")' "$work/dados/trevolandime.db3" "$sql")
    if [ -n "$value" ] && { [ -z "$wanted" ] || [ "$value" = "$wanted" ]; }; then
      echo "$value"
      return 0
    fi
    sleep 0.2
  done
  echo "${value:-<nothing stored>}"
}

keys() { xdotool type --delay "$1" "$2"; }

# Answers a box with Return (or the key $2) until that very window is gone (two minutes
# at most): on a busy machine the first key can come before the box has the keyboard.
answer_box() {
  local id=$1
  for _ in $(seq 1 40); do
    xdotool windowactivate "$id" >/dev/null 2>&1 || true
    xdotool key "${2:-Return}"
    for _ in $(seq 1 15); do
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || return 0
      sleep 0.2
    done
  done
  echo "the box $id stays after Return" >&2
  return 1
}

# From the forced password change: the new password confirmed and the working stock room
# chosen and confirmed, so that the frame is ready.
# The stock room is chosen by its code typed and accepted with Tab: the lookup's "..."
# takes no Tab, so the keyboard never reaches the list by Tab and space.
enter_frame() {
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
  xdotool key alt+s # confirmed ("&Sim"), wherever the window stands on the screen
  window "Aviso" >/dev/null
  xdotool key alt+s
  gone "Aviso"
  screen_settles
}

# A code accepted with Tab in a lookup entry leaves the next keys in the next field (the
# "..." button takes no Tab): a consumer typed in at each speed is stored as typed.
check_lookup_entry_typing() {
  local delay code=4 got
  xdotool key alt+a 1 1 # the departments: their file is there for the consumers to look up
  screen_settles
  seed "INSERT INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (10,'ALMOXARIFADO'),(20,'COMPRAS');"
  xdotool key ctrl+F4
  screen_settles
  xdotool key alt+a 1 2
  screen_settles
  for delay in 120 40; do
    xdotool key F2
    screen_settles
    keys "$delay" "20"; xdotool key Tab; keys "$delay" "$code"; xdotool key Tab
    keys "$delay" "ANA PEREIRA"; xdotool key Tab; keys "$delay" "SOLDADOR"; xdotool key Tab
    snap "consumer-typed-$delay-ms"
    xdotool key alt+o
    got=$(stored "SELECT GRUPOHISTORICO, NOMEHISTORICO, CARGO FROM HISTORIC WHERE CODIGOHISTORICO = $code")
    [ "$got" = "20|ANA PEREIRA|SOLDADOR" ] ||
      fail "a consumer typed at one key every $delay ms was stored as \"$got\""
    screen_settles
    code=$((code + 1))
  done
  snap "consumer-list"
  xdotool key ctrl+F4 # the list
  screen_settles
  echo "consumers typed at 120 and 40 ms a key: $(stored "SELECT group_concat(GRUPOHISTORICO || '/' || CODIGOHISTORICO || '/' || NOMEHISTORICO || '/' || CARGO, ', ') FROM HISTORIC")"
}

# A product typed in by keyboard only at full speed: the group accepted with Tab, then the
# code, name and package. Then the primed "789" of a blank bar code: the nine digits left
# typed after it, and all twelve typed over it once selected.
check_product_typing() {
  local got
  xdotool key alt+a 2 0 # the groups: their file is there for the products to look up
  screen_settles
  seed "INSERT INTO GRUPO(CODIGOGRUPO,NOMEGRUPO) VALUES (7,'FERRAGENS');"
  xdotool key ctrl+F4
  screen_settles
  xdotool key alt+a 2 1 # Produtos
  screen_settles
  xdotool key F2
  screen_settles
  # From the manufacturer: manufacturer and supplier left blank, group 7.
  xdotool key Tab Tab; keys 40 "7"; xdotool key Tab
  keys 40 "BANCO1"; xdotool key Tab; keys 40 "PARAFUSO SEXTAVADO"; xdotool key Tab
  keys 40 "UN"; xdotool key Tab
  snap "product-typed-40-ms"
  xdotool key alt+o
  got=$(stored "SELECT CODIGOGRUPO, NOMEPRODUTO, EMBALAGEM, CODIGO_BARRAS FROM PRODUTO WHERE CODIGOPRODUTO = 'BANCO1'")
  [ "$got" = "7|PARAFUSO SEXTAVADO|UN|789000000001" ] ||
    fail "a product typed at one key every 40 ms was stored as \"$got\""
  echo "product typed at 40 ms a key: $got"
  screen_settles
  local code digits select want
  for code in NOVE DOZE; do
    xdotool key F2
    screen_settles
    # Tab by Tab to the bar code, nothing typed on the way: it shows "789".
    xdotool key Tab Tab Tab Tab Tab Tab Tab
    if [ $code = NOVE ]; then
      digits=123456789 want=789123456789
    else
      xdotool key shift+Home
      digits=789987654321 want=789987654321
    fi
    snap "product-bar-code-primed-$code"
    keys 40 "$digits"; xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
    keys 40 "$code"; xdotool key Tab; keys 40 "ETIQUETA"; xdotool key Tab
    snap "product-bar-code-typed-$code"
    xdotool key alt+o
    got=$(stored "SELECT CODIGO_BARRAS FROM PRODUTO WHERE CODIGOPRODUTO = '$code'")
    [ "$got" = "$want" ] || fail "the bar code typed after \"789\" ($code) was stored as \"$got\""
    echo "bar code $code typed at 40 ms a key: $got"
    screen_settles
  done
  xdotool key ctrl+F4 # the list
  screen_settles
}

# A remembered value sharing the start of what is typed takes no key: a stock-room name
# of twenty characters typed at each speed is stored exactly.
check_remembered_value_typing() {
  local delay code=5 name got
  python3 -c 'import json,sys; json.dump({"CADASTRATREVOLANDIMES\t?FIL:NOMEFILIAL": ["ALMOXARIFADO CENTRAL", "ALMOXARIFADO NORTE"]}, open(sys.argv[1], "w"))' \
    "$work/AutoEntry.dat"
  xdotool key alt+a 1 0
  screen_settles
  for delay in 120 40; do
    name="ALMOXARIFADO NORTE $code"
    xdotool key F2
    screen_settles
    keys "$delay" "$code"; xdotool key Tab; keys "$delay" "${name:0:8}"
    snap "room-name-remembered-offered-$delay-ms"
    keys "$delay" "${name:8}"; xdotool key Tab
    snap "room-name-typed-$delay-ms"
    xdotool key alt+o
    got=$(stored "SELECT NOMEFILIAL FROM FILIAIS WHERE CODIGOFILIAL = $code")
    [ "$got" = "$name" ] ||
      fail "a stock-room name typed at one key every $delay ms was stored as \"$got\""
    echo "stock-room name typed at $delay ms a key beside remembered values: $got"
    screen_settles
    code=$((code + 1))
  done
  xdotool key ctrl+F4 # the list
  screen_settles
}
