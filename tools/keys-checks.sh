# Sourced by tools/openbox-placement.sh after typing-checks.sh and entry-checks.sh (seed,
# stored, keys, snap, screen_settles, answer_box, window, gone, fail): the keys a clerk
# and a bar-code scanner type, with real X keys under the window manager. A window opened
# from the menu shows its first entry's text selected once it is active, so the first key
# replaces it; with the company's "Enter = Tab" on, an Enter following a key at no pause
# or at a scanner's 40 ms moves on exactly as Tab would, and what is typed after it lands
# in the next field. Runs last: it restarts the program with "Enter = Tab" on.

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

# The program closed and started again on the same folders, the clerk logged in (the
# password the forced change left) and the working stock room confirmed.
restart_program() {
  kill "$program_pid"
  while kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  program_start
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  screen_settles
  typed PHJ; xdotool key Tab; typed Clerk2026; xdotool key Return
  screen_settles
  xdotool key ctrl+a; typed 1; xdotool key Tab
  screen_settles
  xdotool mousemove 1007 270 click 1 # confirmed
  window "Aviso" >/dev/null
  xdotool key alt+s
  gone "Aviso"
  screen_settles
}

# The company profile's "Enter = Tab" on; the frame reads it as it opens.
enter_as_tab_on() {
  seed "INSERT INTO USUARIO(ENTERTAB) VALUES (1);"
  restart_program
}

# Six windows from the menu, each left a while to the window manager after it opens
# (it has activated the window when the screen stands still): the first key typed
# replaces the text of the first entry. The key is undone before the window closes.
check_menu_windows_select_their_text() {
  local opening menu leave got
  for opening in "d 2|alt+s" "c 3 3|alt+n" "c 2 3|alt+n" "c 2 0 1|alt+n" "c 1 1|alt+n" \
    "a 2 2 2|ctrl+F4"; do
    menu=${opening%|*} leave=${opening#*|}
    # shellcheck disable=SC2086
    xdotool key alt+${menu%% *} ${menu#* }
    screen_settles
    snap "menu-${menu// /-}-opened"
    keys 40 "1"
    got=$(focused_text)
    [ "$got" = "1" ] ||
      fail "the first key typed in the window opened by ${menu^^} left its entry \"$got\", not \"1\""
    echo "first key in the window of ${menu^^}: \"$got\""
    xdotool key ctrl+z "$leave"
    screen_settles
    if [ "$menu" = "d 2" ]; then # its confirmation
      window "Aviso" >/dev/null
      xdotool key alt+s
      gone "Aviso"
      screen_settles
    fi
  done
}

# The tokens at one key every $1 ms: "Return", "Tab" and F-keys pressed, anything else
# typed. At 0 ms they reach the program all at once, as a scanner's burst does on a busy
# station: it is stopped while they are sent.
burst() {
  local delay=$1 token
  shift
  [ "$delay" != 0 ] || kill -STOP "$program_pid"
  for token in "$@"; do
    case $token in
    Return | Tab | F[0-9]*) xdotool key --delay "$delay" "$token" ;;
    *) xdotool type --delay "$delay" "$token" ;;
    esac
  done
  [ "$delay" != 0 ] || kill -CONT "$program_pid"
  screen_settles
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

# The row stored (SQL) is the one wanted, else the check fails naming what was typed.
stored_right() {
  local got
  got=$(stored "$1")
  [ "$got" = "$2" ] || fail "$3 was stored as \"$got\", not \"$2\""
  echo "$3: $got"
}

# Purchase headers and items typed with Enter after each field, at 0 and 40 ms a key:
# the series and supplier "B⏎5⏎", then on the items tab the product "CLK040⏎7⏎".
check_scanner_enter_in_purchases() {
  local delay number=700 product
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');"
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  screen_settles
  seed "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,QUANTEMBALAGEM,
          CODIGOFORNE,SITUACAO) VALUES (1,'CLK040','CLIPE','UN',1,5,'ATIVO'),
          (1,'CLK041','CLIPE GRANDE','UN',1,5,'ATIVO');"
  for delay in 0 40; do
    number=$((number + 1)) product=CLK04$((number % 2))
    xdotool key F2
    screen_settles
    snap "purchase-header-opens-$delay-ms"
    # The issue date has the focus; the movement date is the working one.
    burst "$delay" "$(date +%d/%m/%Y)" Return "$number" Return B Return 5 Return
    snap "purchase-header-typed-$delay-ms"
    xdotool key F10
    stored_right "SELECT SERIE, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $number" "B|5" \
      "the series and supplier typed \"B⏎5⏎\" at $delay ms a key"
    screen_settles
    xdotool key F2
    screen_settles
    burst "$delay" "$product" Return 7 Return 2 Return
    snap "purchase-item-typed-$delay-ms"
    xdotool key alt+o
    stored_right "SELECT CODIGOPRODUTO, QUANTIDADE FROM MOVENTRA WHERE NUMERONOTAF = $number" \
      "$product|70000" "the purchase item typed \"$product⏎7⏎\" at $delay ms a key"
    screen_settles
    xdotool key alt+o # the purchase, with its item
    screen_settles
  done
  list_closed
}

# Department 20 and its consumer 4, whatever ran before.
seed_department_and_consumer() {
  files_made "a 1 1" "a 1 2" # Departamentos, Consumidores
  seed "INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (20,'COMPRAS');
        INSERT OR IGNORE INTO HISTORIC(GRUPOHISTORICO,CODIGOHISTORICO,NOMEHISTORICO)
          VALUES (20,4,'ANA PEREIRA');"
}

# Exit items typed "PAR010⏎1⏎" at 0 and 40 ms a key, each in an exit of its own.
check_scanner_enter_in_exits() {
  local delay quantity=1
  seed_department_and_consumer
  seed "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,QUANTEMBALAGEM,
          ESTOQUEATUAL,SITUACAO) VALUES (1,'PAR010','PARAFUSO','UN',1,1000000,'ATIVO');"
  xdotool key alt+a 2 3 # Saídas
  screen_settles
  for delay in 0 40; do
    xdotool key F2
    screen_settles
    keys 40 "20"; xdotool key Tab; keys 40 "4"; xdotool key Tab
    xdotool key F10
    screen_settles
    xdotool key F2
    screen_settles
    burst "$delay" PAR010 Return "$quantity" Return
    snap "exit-item-typed-$delay-ms"
    xdotool key alt+o
    stored_right "SELECT CODIGOPRODUTO, QUANTIDADE FROM MOVVENDA WHERE QUANTIDADE = ${quantity}0000" \
      "PAR010|${quantity}0000" "the exit item typed \"PAR010⏎$quantity⏎\" at $delay ms a key"
    screen_settles
    xdotool key alt+o # the exit, with its item
    screen_settles
    quantity=$((quantity + 1))
  done
  list_closed
}

# Deliveries whose CA, quantity and validity are typed "888⏎2⏎6⏎" at 0 and 40 ms a key.
check_scanner_enter_in_deliveries() {
  local delay quantity=2
  seed_department_and_consumer
  seed "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,QUANTEMBALAGEM,
          ESTOQUEATUAL,CA,SITUACAO) VALUES (1,'EPI888','LUVA','PR',1,1000000,888,'ATIVO');"
  xdotool key alt+a 3 # EPI
  screen_settles
  for delay in 0 40; do
    xdotool key F2
    screen_settles
    keys 40 "20"; xdotool key Tab; keys 40 "4"; xdotool key Tab
    keys 40 "$(date +%d/%m/%Y)"; xdotool key Tab
    burst "$delay" 888 Return "$quantity" Return 6 Return # six months' validity
    snap "delivery-typed-$delay-ms"
    xdotool mousemove 247 804 click 1 # OK (its text has no letter), where the form opens
    stored_right "SELECT CA, QUANTIDADE, VALIDADE FROM EPI WHERE QUANTIDADE = $quantity" \
      "888|$quantity|6" "the delivery typed \"888⏎$quantity⏎6⏎\" at $delay ms a key"
    screen_settles
    quantity=$((quantity + 1))
  done
  list_closed
}

# Products typed field after field with Enter, "3⏎5⏎7⏎ENT0n⏎ENTRADA⏎UN⏎", at 0 and 40 ms.
check_scanner_enter_in_products() {
  local delay code
  files_made "a 1 3" "a 1 4" "a 2 0" # Fabricantes, Fornecedores, Grupos
  seed "INSERT OR IGNORE INTO FABRICAN(CODFABRICANTE,NOMEFABRICANTE) VALUES (3,'TRES');
        INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO GRUPO(CODIGOGRUPO,NOMEGRUPO) VALUES (7,'FERRAGENS');"
  xdotool key alt+a 2 1 # Produtos
  screen_settles
  for delay in 0 40; do
    code=ENT0$((delay / 40 + 1))
    xdotool key F2
    screen_settles
    burst "$delay" 3 Return 5 Return 7 Return "$code" Return ENTRADA Return UN Return
    snap "product-typed-$delay-ms"
    xdotool key alt+o
    stored_right "SELECT CODFABRICANTE, CODIGOFORNE, CODIGOGRUPO, NOMEPRODUTO, EMBALAGEM
                  FROM PRODUTO WHERE CODIGOPRODUTO = '$code'" "3|5|7|ENTRADA|UN" \
      "the product typed \"3⏎5⏎7⏎$code⏎ENTRADA⏎UN⏎\" at $delay ms a key"
    screen_settles
  done
  list_closed
}
