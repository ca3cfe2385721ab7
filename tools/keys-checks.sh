# Sourced by tools/openbox-placement.sh after typing-checks.sh and entry-checks.sh (seed,
# stored, keys, snap, screen_settles, answer_box, window, gone, fail, focused_text,
# files_made, list_closed): the keys a clerk and a bar-code scanner type, with real X keys
# under the window manager. A window opened from the menu shows its first entry's text
# selected once it is active, so the first key replaces it; with the company's "Enter =
# Tab" on, an Enter following a key at no pause or at a scanner's 40 ms moves on exactly
# as Tab would, and what is typed after it lands in the next field. Runs last: it
# restarts the program with "Enter = Tab" on.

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

# The tokens at one key every $1 ms, all from one xdotool process to the program as it
# runs, as a scanner sends them: "Return", "Tab", "Escape" and F-keys pressed, anything
# else typed a character at a time. At 0 ms every key is in the window system's queue
# before the program has read the first.
burst() {
  local delay=$1 token i char
  local -a syms=()
  shift
  for token in "$@"; do
    case $token in
    Return | Tab | Escape | F[0-9]*) syms+=("$token") ;;
    *)
      for ((i = 0; i < ${#token}; i++)); do
        char=${token:i:1}
        case $char in
        /) syms+=(slash) ;;
        ,) syms+=(comma) ;;
        .) syms+=(period) ;;
        -) syms+=(minus) ;;
        " ") syms+=(space) ;;
        *) syms+=("$char") ;;
        esac
      done
      ;;
    esac
  done
  xdotool key --delay "$delay" "${syms[@]}"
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
  local delay quantity=1 before
  seed_department_and_consumer
  seed "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,QUANTEMBALAGEM,
          ESTOQUEATUAL,SITUACAO) VALUES (1,'PAR010','PARAFUSO','UN',1,1000000,'ATIVO');"
  xdotool key alt+a 2 3 # Saídas
  screen_settles
  for delay in 0 40; do
    before=$(stored "SELECT COALESCE(MAX(rowid), 0) FROM MOVVENDA")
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
    # Only rows this round adds: earlier checks leave exits of their own.
    stored_right "SELECT CODIGOPRODUTO, QUANTIDADE FROM MOVVENDA WHERE QUANTIDADE = ${quantity}0000
                  AND rowid > $before" \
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
    before=$(stored "SELECT COALESCE(MAX(rowid), 0) FROM MOVVENDA")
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

# The day a date is stored as (day 0 is 28/12/1800), $1 days from today.
stored_day() {
  python3 -c 'import datetime, sys
print((datetime.date.today() + datetime.timedelta(int(sys.argv[1])) - datetime.date(1800, 12, 28)).days)' "$1"
}

# The text of the focused control is the one wanted, else the check fails naming $3.
focus_shows() {
  local got
  got=$(focused_text | sed 's/ *$//')
  [ "$got" = "$1" ] || fail "after $2 the keyboard is on \"$got\", not on \"$1\" ($3)"
  echo "after $2 the keyboard is on \"$got\""
}

# A purchase with an item: F10, F9 and clicks on the tabs leave the keyboard on the tab
# shown, the item list or the header's first control that takes it (the issue date: the
# supplier that had it is closed once the header is stored), never on a control out of
# sight. The tabs are clicked where the form opens at 1280×900.
check_tabs_take_the_keyboard() {
  local today number=801 header_tab="75 428" items_tab="190 428"
  today=$(date +%d/%m/%Y)
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,SITUACAO) VALUES (1,'CLK040','CLIPE','UN',1,5,'ATIVO');"
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  screen_settles
  xdotool key F2
  screen_settles
  burst 40 "$today" Tab "$number" Tab B Tab 5
  xdotool key F10 # the header stored, the items shown
  screen_settles
  xdotool key F2
  screen_settles
  burst 40 CLK040 Tab 7 Tab 2 Tab
  xdotool key alt+o
  stored_right "SELECT CODIGOPRODUTO FROM MOVENTRA WHERE NUMERONOTAF = $number" CLK040 \
    "the item of the purchase whose tabs are walked"
  screen_settles
  xdotool key F9
  screen_settles
  snap "purchase-f9-header-shown"
  focus_shows "$today" F9 "the header's issue date"
  xdotool key F10
  screen_settles
  snap "purchase-f10-items-shown"
  focus_shows CLK040 F10 "the item list"
  # shellcheck disable=SC2086
  xdotool mousemove $header_tab click 1
  screen_settles
  snap "purchase-header-tab-clicked"
  focus_shows "$today" "a click on \"1-Cabeçalho\"" "the header's issue date"
  # shellcheck disable=SC2086
  xdotool mousemove $items_tab click 1
  screen_settles
  focus_shows CLK040 "a click on \"2-Itens\"" "the item list"
  xdotool key alt+o # the purchase, with its item
  screen_settles
  list_closed
}

# With "Enter = Tab": a purchase header typed at once, as a scanner or a fast clerk does,
# whose issue date lies ahead (its box answered by the next Enter, the date typed again)
# and whose supplier 9 does not exist (its lookup opened, "F" steps to FORNECEDOR CINCO
# and Enter chooses it). The keys typed before the box or the lookup has the keyboard go
# there, not to the form beneath.
check_keys_after_enter_go_to_box_and_lookup() {
  local delay number=810 tomorrow today
  tomorrow=$(date -d tomorrow +%d/%m/%Y) today=$(date +%d/%m/%Y)
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,SITUACAO) VALUES (1,'CLK040','CLIPE','UN',1,5,'ATIVO');"
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  screen_settles
  for delay in 0 40; do
    number=$((number + 1))
    xdotool key F2
    screen_settles
    burst "$delay" "$tomorrow" Return Return "$today" Return "$number" Return B Return \
      9 Return F Return
    snap "purchase-box-and-lookup-typed-$delay-ms"
    xdotool key F10
    stored_right "SELECT DATAEMISSAO, SERIE, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $number" \
      "$(stored_day 0)|B|5" \
      "the header typed \"$tomorrow⏎⏎$today⏎$number⏎B⏎9⏎F⏎\" at $delay ms a key"
    screen_settles
    xdotool key F2 # an item, so that the purchase may be left
    screen_settles
    burst 40 CLK040 Tab 7 Tab 2 Tab
    xdotool key alt+o
    stored_right "SELECT CODIGOPRODUTO FROM MOVENTRA WHERE NUMERONOTAF = $number" CLK040 \
      "the item of the purchase typed at $delay ms a key"
    screen_settles
    xdotool key alt+o
    screen_settles
  done
  list_closed
}

# A purchase header whose issue date lies ahead, F10 pressed on it: the date is refused
# (its box answered) and shown on its tab with the keyboard, its text selected, so the
# date typed next replaces it and F10 then stores the header.
check_refused_date_brings_its_tab() {
  local number=820 today tomorrow
  today=$(date +%d/%m/%Y) tomorrow=$(date -d tomorrow +%d/%m/%Y)
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,SITUACAO) VALUES (1,'CLK040','CLIPE','UN',1,5,'ATIVO');"
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  screen_settles
  xdotool key F2
  screen_settles
  xdotool key Tab
  burst 40 "$number" Tab B Tab 5 Tab
  xdotool mousemove 280 564 click 1 key ctrl+a # back on the issue date, where the form opens
  burst 40 "$tomorrow"
  xdotool key F10
  answer_box "$(window "Aviso")"
  screen_settles
  snap "purchase-refused-date-shown"
  focus_shows "$tomorrow" "the refused issue date" "the issue date, on its tab"
  burst 40 "$today" Tab
  xdotool key F10
  stored_right "SELECT DATAEMISSAO, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $number" \
    "$(stored_day 0)|5" "the issue date typed again after its refusal"
  screen_settles
  xdotool key F2 # an item, so that the purchase may be left
  screen_settles
  burst 40 CLK040 Tab 7 Tab 2 Tab
  xdotool key alt+o
  screen_settles
  xdotool key alt+o
  screen_settles
  list_closed
}

# Bursts of a scanner or a fast clerk with "Enter = Tab", each case's keys from one
# xdotool process to the running program at 0 ms and at 40 ms a key, $TREV_BURSTS
# rounds a pace (20 unless set), each round's stored record read back. A round stored
# wrong is counted and the program restarted on the case's window, so the next rounds
# start as the first did.
burst_rounds=${TREV_BURSTS:-20}
burst_number=900

# The row is the one wanted: else prints what was stored and fails (the round counts
# as wrong).
round_stored() {
  local got
  got=$(stored "$1" 15) # a round gone wrong may store nothing
  [ "$got" = "$2" ] && return 0
  echo "  $3: stored \"$got\", not \"$2\""
  snap "burst-wrong-$burst_number"
  return 1
}

# $1 names the case, $2 the keys that open its list (after a restart too), $3 the round
# (called with the pace): 0 when stored right.
burst_case() {
  local what=$1 opening=$2 round=$3 delay wrong n
  $opening
  for delay in 0 40; do
    wrong=0
    for ((n = 1; n <= burst_rounds; n++)); do
      burst_number=$((burst_number + 1))
      if ! $round "$delay"; then
        wrong=$((wrong + 1))
        restart_program
        $opening
      fi
    done
    echo "$what at $delay ms a key: $wrong of $burst_rounds bursts stored wrong"
    [ $wrong = 0 ] || fail "$what at $delay ms a key: $wrong of $burst_rounds bursts stored wrong"
  done
  list_closed
}

open_purchases() {
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  screen_settles
}

# The item of the purchase whose header the round stored, then the purchase closed.
purchase_item_round() {
  local delay=$1
  screen_settles
  xdotool key F2
  screen_settles
  burst "$delay" CLK040 Return 7 Return 2 Return
  xdotool key alt+o
  round_stored "SELECT CODIGOPRODUTO, QUANTIDADE FROM MOVENTRA WHERE NUMERONOTAF = $burst_number" \
    "CLK040|70000" "purchase item \"CLK040⏎7⏎2⏎\" at $delay ms" || return 1
  screen_settles
  xdotool key alt+o # the purchase, with its item
  screen_settles
}

# A purchase header through a refused date's box and an unknown supplier's lookup left
# by Esc, then its item.
purchase_round() {
  local delay=$1 today tomorrow
  today=$(date +%d/%m/%Y) tomorrow=$(date -d tomorrow +%d/%m/%Y)
  xdotool key F2
  screen_settles
  burst "$delay" "$tomorrow" Return Return "$today" Return "$burst_number" Return B Return \
    77 Return Escape 5 Return
  xdotool key F10
  round_stored "SELECT DATAEMISSAO, SERIE, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $burst_number" \
    "$(stored_day 0)|B|5" \
    "purchase header \"$tomorrow⏎⏎$today⏎$burst_number⏎B⏎77⏎Esc 5⏎\" at $delay ms" || return 1
  purchase_item_round "$delay"
}

check_bursts_in_purchases() {
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,SITUACAO) VALUES (1,'CLK040','CLIPE','UN',1,5,'ATIVO');"
  burst_case "purchase header and item" open_purchases purchase_round
}

open_exits() {
  xdotool key alt+a 2 3 # Saídas
  screen_settles
}

# An exit's department and consumer, then its item; the quantity tells the rounds apart.
exit_round() {
  local delay=$1 before quantity=$((burst_number % 900 + 1))
  before=$(stored "SELECT COALESCE(MAX(rowid), 0) FROM MOVVENDA")
  xdotool key F2
  screen_settles
  burst "$delay" 20 Return 4 Return
  xdotool key F10
  screen_settles
  xdotool key F2
  screen_settles
  burst "$delay" PAR010 Return "$quantity" Return
  xdotool key alt+o
  round_stored "SELECT CODIGOCLIENTE, CODIGOPRODUTO, QUANTIDADE FROM MOVVENDA
                WHERE rowid > $before AND QUANTIDADE = ${quantity}0000" \
    "20|PAR010|${quantity}0000" "exit \"20⏎4⏎\" and item \"PAR010⏎$quantity⏎\" at $delay ms" ||
    return 1
  screen_settles
  xdotool key alt+o # the exit, with its item
  screen_settles
}

check_bursts_in_exits() {
  seed_department_and_consumer
  seed "INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,ESTOQUEATUAL,SITUACAO) VALUES (1,'PAR010','PARAFUSO','UN',1,1000000000,'ATIVO');"
  burst_case "exit header and item" open_exits exit_round
}

open_deliveries() {
  xdotool key alt+a 3 # EPI
  screen_settles
}

# A delivery typed whole: department, consumer, date, CA, quantity and validity.
delivery_round() {
  local delay=$1 quantity=$((burst_number % 900 + 1))
  xdotool key F2
  screen_settles
  burst "$delay" 20 Return 4 Return "$(date +%d/%m/%Y)" Return 888 Return "$quantity" Return \
    6 Return
  xdotool mousemove 247 804 click 1 # OK (its text has no letter), where the form opens
  round_stored "SELECT CA, QUANTIDADE, VALIDADE FROM EPI
                WHERE QUANTIDADE = $quantity ORDER BY rowid DESC" "888|$quantity|6" \
    "delivery \"20⏎4⏎date⏎888⏎$quantity⏎6⏎\" at $delay ms" || return 1
  screen_settles
}

check_bursts_in_deliveries() {
  seed_department_and_consumer
  seed "INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,ESTOQUEATUAL,CA,SITUACAO) VALUES (1,'EPI888','LUVA','PR',1,1000000000,888,'ATIVO');"
  burst_case "delivery (CA and validity)" open_deliveries delivery_round
}

open_products() {
  xdotool key alt+a 2 1 # Produtos
  screen_settles
}

product_round() {
  local delay=$1 code=BUR$burst_number
  xdotool key F2
  screen_settles
  burst "$delay" 3 Return 5 Return 7 Return "$code" Return ENTRADA Return UN Return
  xdotool key alt+o
  round_stored "SELECT CODFABRICANTE, CODIGOFORNE, CODIGOGRUPO, NOMEPRODUTO, EMBALAGEM
                FROM PRODUTO WHERE CODIGOPRODUTO = '$code'" "3|5|7|ENTRADA|UN" \
    "product \"3⏎5⏎7⏎$code⏎ENTRADA⏎UN⏎\" at $delay ms" || return 1
  screen_settles
}

check_bursts_in_products() {
  files_made "a 1 3" "a 1 4" "a 2 0" # Fabricantes, Fornecedores, Grupos
  seed "INSERT OR IGNORE INTO FABRICAN(CODFABRICANTE,NOMEFABRICANTE) VALUES (3,'TRES');
        INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO GRUPO(CODIGOGRUPO,NOMEGRUPO) VALUES (7,'FERRAGENS');"
  burst_case "product" open_products product_round
}

open_consumers() {
  xdotool key alt+a 1 2 # Consumidores
  screen_settles
}

consumer_round() {
  local delay=$1
  xdotool key F2
  screen_settles
  burst "$delay" 20 Return "$burst_number" Return "CLIENTE $burst_number" Return
  xdotool key alt+o
  round_stored "SELECT GRUPOHISTORICO, NOMEHISTORICO FROM HISTORIC
                WHERE CODIGOHISTORICO = $burst_number" "20|CLIENTE $burst_number" \
    "consumer \"20⏎$burst_number⏎CLIENTE $burst_number⏎\" at $delay ms" || return 1
  screen_settles
}

check_bursts_in_consumers() {
  seed_department_and_consumer
  burst_case "consumer" open_consumers consumer_round
}

open_adjustments() {
  xdotool key alt+a 2 4 # Acerto de Balanço
  screen_settles
}

# An adjustment typed whole: date, room, product and quantity (the type stays Entrada, as
# primed: Tab and Enter pass over it).
adjustment_round() {
  local delay=$1 quantity=$((burst_number % 900 + 1))
  xdotool key F2
  screen_settles
  burst "$delay" "$(date +%d/%m/%Y)" Return 1 Return PAR010 Return "$quantity" Return
  xdotool key alt+o
  round_stored "SELECT CODIGOFILIAL, CODIGOPRODUTO, TIPOMOVIMENTO, QUANTIDADE FROM ACERTBAL
                WHERE QUANTIDADE = ${quantity}0000 ORDER BY rowid DESC" "1|PAR010|E|${quantity}0000" \
    "adjustment \"date⏎1⏎PAR010⏎$quantity⏎\" at $delay ms" || return 1
  screen_settles
}

check_bursts_in_adjustments() {
  files_made "a 2 1" # Produtos
  seed "INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,ESTOQUEATUAL,SITUACAO) VALUES (1,'PAR010','PARAFUSO','UN',1,1000000000,'ATIVO');"
  burst_case "adjustment" open_adjustments adjustment_round
}

# A click on the empty invoice number of a new purchase, the keys typed right after it.
clicked_round() {
  local delay=$1
  xdotool key F2
  screen_settles
  xdotool mousemove 280 616 click 1 # "Nº Nota Fiscal", where the form opens
  burst "$delay" "$burst_number" Return B Return 5 Return
  xdotool key F10
  round_stored "SELECT SERIE, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $burst_number" "B|5" \
    "purchase header \"$burst_number⏎B⏎5⏎\" right after a click at $delay ms" || return 1
  purchase_item_round "$delay"
}

check_bursts_after_a_click() {
  files_made "a 1 4" "a 2 1" # Fornecedores, Produtos
  seed "INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,SITUACAO) VALUES (1,'CLK040','CLIPE','UN',1,5,'ATIVO');"
  burst_case "keys right after a click" open_purchases clicked_round
}
