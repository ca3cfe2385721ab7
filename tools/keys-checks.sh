#!/usr/bin/env bash
# The keys a clerk and a bar-code scanner type, with real X keys under the window
# manager. Run alone it is the desktop key check (a ctest entry of its own):
#   tools/keys-checks.sh <program>     [TREV_CASES="purchase exit ..."] [TREV_BURSTS=5]
#                                      [TREV_PACES="0"] [TREV_SCREENSHOT_DIR=<folder>]
# the program started as ./run.sh starts it (its own folder, INI and data path) on Xvfb
# under openbox, "Enter = Tab" on, and every case of check_key_cases typed in bursts of
# one xdotool process each while it runs: one line a case, exit 1 when a value is stored
# wrong, a key is lost or the program ends (the screens of the wrong bursts kept).
# Sourced by tools/openbox-placement.sh and tools/typing-walk.sh after typing-checks.sh
# and entry-checks.sh (seed, stored, keys, snap, screen_settles, answer_box, window,
# gone, fail, focused_text, files_made, list_closed). A window opened from the menu shows
# its first entry's text selected once it is active, so the first key replaces it; with
# the company's "Enter = Tab" on, an Enter following a key at no pause or at a scanner's
# 40 ms moves on exactly as Tab would, and what is typed after it lands in the next field.

# The program closed and started again on the same folders, the clerk logged in (the
# password the forced change left) and the working stock room confirmed.
restart_program() {
  kill "$program_pid" 2>/dev/null || true # it may have ended already
  while kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  program_start
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  screen_settles
  typed PHJ; xdotool key Tab; typed Clerk2026; xdotool key Return
  gone "CONTROLE DE TREVOLANDIME" # logged in: the working stock room's window follows
  local try
  for try in 1 2 3; do
    screen_settles
    xdotool key ctrl+a; typed 1; xdotool key Tab
    screen_settles
    xdotool key alt+s # confirmed ("&Sim"), wherever the window stands
    shown_within "Aviso" 30 >/dev/null && break
    # A loaded machine opened the window after the code was typed: the empty code's
    # lookup left by Esc, the code typed again.
    xdotool key Escape
  done
  window "Aviso" >/dev/null
  xdotool key alt+s
  gone "Aviso"
  screen_settles
}

# The company profile's "Enter = Tab" on; the frame reads it as it opens.
enter_as_tab=0
enter_as_tab_on() {
  [ $enter_as_tab = 1 ] && return 0
  seed "INSERT INTO USUARIO(ENTERTAB) VALUES (1);"
  restart_program
  enter_as_tab=1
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
# runs, as a scanner sends them: key names ("Return", "Escape", "F2", "Home", "space", "alt+o")
# pressed, anything else typed a character at a time. At 0 ms every key is in the window
# system's queue before the program has read the first.
burst() {
  local delay=$1
  shift
  key_syms "$@"
  xdotool key --delay "$delay" "${syms[@]}"
  ${burst_settles:-screen_settles}
}

# The tokens of a burst as xdotool's key names, in the array syms.
key_syms() {
  local token i char
  syms=()
  for token in "$@"; do
    case $token in
    Return | Tab | Escape | Home | End | Delete | BackSpace | space | Up | Down | F[0-9]* | alt+? | shift+* | ctrl+*)
      syms+=("$token")
      ;;
    *)
      for ((i = 0; i < ${#token}; i++)); do
        char=${token:i:1}
        case $char in
        /) syms+=(slash) ;;
        ,) syms+=(comma) ;;
        .) syms+=(period) ;;
        -) syms+=(minus) ;;
        _) syms+=(underscore) ;;
        " ") syms+=(space) ;;
        *) syms+=("$char") ;;
        esac
      done
      ;;
    esac
  done
}

# The row stored (SQL) is the one wanted, else the check fails naming what was typed.
stored_right() {
  local got
  got=$(stored "$1")
  [ "$got" = "$2" ] || fail "$3 was stored as \"$got\", not \"$2\""
  echo "$3: $got"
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


# The key check: each case typed in bursts, one xdotool process a burst sent to the
# running program, $TREV_BURSTS bursts (20 unless set) at each pace of $TREV_PACES (ms a
# key; "0 40" unless set). A burst is wrong when a value is stored wrong, a key is lost
# or the program ends; its screen is kept, the program started again and the case's
# window opened anew, so the next bursts start as the first did. A case stops after
# $TREV_STOP_AFTER wrong bursts (all of them unless set).
burst_number=900
cases_failed=0
# The names of the cases that ran.
cases_run=()
# What the last burst got wrong, set by the round.
round_wrong=""

# The row is the one wanted: else round_wrong says what was stored (the burst is wrong).
# The program may still be working through the burst when it has read its keys (a save,
# the next form opening): the row is read until it is the one wanted, twenty seconds at most.
round_stored() {
  local got
  got=$(stored "$1" 100 "$2")
  [ "$got" = "$2" ] && return 0
  round_wrong="$3: stored \"$got\", not \"$2\""
  return 1
}

# Until the window of the title is gone, for $2 seconds at most (after the program has
# read what was sent).
gone_within() {
  program_answers || true
  for _ in $(seq 1 $(($2 * 5))); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# Until a window of the title shows, for $2 seconds at most; its id.
shown_within() {
  for _ in $(seq 1 $(($2 * 5))); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep . && return 0
    sleep 0.2
  done
  return 1
}

# The screen of a wrong burst, where $TREV_SCREENSHOT_DIR (else the check's folder) says.
failure_shot() {
  local folder=${TREV_SCREENSHOT_DIR:-${key_shots:-${shots:-}}}
  [ -n "$folder" ] || return 0
  mkdir -p "$folder"
  scrot -o "$folder/$1.png" 2>/dev/null && echo "    screen: $folder/$1.png"
}

# The way of the wrong burst's keys through the program (its key trace, switched on by
# the key check), after the screen: the last lines logged since the burst began.
burst_trace() {
  echo "    the program's key trace of the burst (last 80 lines):"
  tail -c +$(($1 + 1)) "$work/program.log" | tail -n 80 | sed 's/^/      /'
}

# Where the program's main thread stands after a wrong burst (gdb, where installed).
program_stack() {
  command -v gdb >/dev/null && kill -0 "$program_pid" 2>/dev/null || return 0
  for _ in 1 2; do
    echo "    the program's main thread ($(ps -o pcpu=,time= -p "$program_pid") cpu):"
    timeout 60 gdb -p "$program_pid" -batch -ex "thread 1" -ex "bt 40" 2>/dev/null |
      grep -E '^#' | sed -E 's/ \(.*\) at / at /; s/^/      /' | cut -c1-160 || true
    sleep 1
  done
  echo "    the program's last lines:"
  tail -n 15 "$work/program.log" | sed 's/^/      /' | cut -c1-200
}

# $1 the case's name (for $TREV_CASES), $2 what it types, $3 the keys that open its window
# (after a start again too), $4 the burst (called with the pace), $5 what closes its window.
key_case() {
  local id=$1 what=$2 opening=$3 round=$4 closing=$5 delay n wrong right started log
  case " ${TREV_CASES:-$id} " in *" $id "*) ;; *) return 0 ;; esac
  cases_run+=("$id")
  started=$(date +%s)
  $opening
  for delay in ${TREV_PACES:-0 40}; do
    wrong=0 right=0
    # A case that starts the program again each burst has fewer ($case_bursts).
    for ((n = 1; n <= ${case_bursts:-${TREV_BURSTS:-20}}; n++)); do
      burst_number=$((burst_number + 1)) round_wrong=""
      log=$(stat -c %s "$work/program.log")
      if $round "$delay" && kill -0 "$program_pid" 2>/dev/null; then
        right=$((right + 1))
        continue
      fi
      wrong=$((wrong + 1))
      kill -0 "$program_pid" 2>/dev/null ||
        round_wrong="the program ended${round_wrong:+ (}$round_wrong${round_wrong:+)}: $(tail -c +$((log + 1)) "$work/program.log" |
          grep -m1 -E 'ERROR: AddressSanitizer|runtime error|Segmentation|SIGSEGV' || echo "no sanitizer report")"
      echo "  $id, burst $n at $delay ms: ${round_wrong:-wrong}"
      failure_shot "key-$id-$delay-ms-burst-$n"
      burst_trace "$log"
      program_stack
      restart_program
      $opening
      [ $wrong -lt "${TREV_STOP_AFTER:-1000}" ] || break
    done
    if [ $wrong = 0 ]; then
      echo "PASS $id: $what, $right of $right bursts right at $delay ms a key ($(($(date +%s) - started)) s)"
    else
      echo "FAIL $id: $what, $wrong of $((wrong + right)) bursts wrong at $delay ms a key"
      fail "$id: $wrong of $((wrong + right)) bursts wrong at $delay ms a key"
      cases_failed=$((cases_failed + 1))
    fi
  done
  $closing
}

# A click at X Y inside the active window of the frame (from the left end and top of its
# title bar): a form opens where the windows before it leave room. The screen is grabbed
# as a PPM, which the helper reads without ImageMagick.
click_in_window() {
  local left top
  scrot -o "$work/click.ppm"
  read -r left top _ < <(python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" \
    active-title "$work/click.ppm" 150)
  xdotool mousemove $((left + $1)) $((top + $2)) click 1
}

open_purchases() {
  xdotool key alt+a 2 2 1 # Compras, Lançamentos
  program_settles
}

# A purchase header typed at a scanner's pace (not the subject of the case), stored.
purchase_header() {
  xdotool key F2
  program_settles
  burst 40 "$(date +%d/%m/%Y)" Return "$burst_number" Return B Return 5 Return
  xdotool key F10
  program_settles
}

# The item of the purchase whose header the burst stored, then the purchase closed.
purchase_item_round() {
  local delay=$1
  xdotool key F2
  program_settles
  burst "$delay" CLK040 Return 7 Return 2 Return
  xdotool key alt+o
  round_stored "SELECT CODIGOPRODUTO, QUANTIDADE FROM MOVENTRA WHERE NUMERONOTAF = $burst_number" \
    "CLK040|70000" "purchase item \"CLK040⏎7⏎2⏎\"" || return 1
  program_settles
  xdotool key alt+o # the purchase, with its item
  program_settles
}

# A purchase header through a refused date's box and an unknown supplier's lookup left
# by Esc, then its item.
purchase_round() {
  local delay=$1 today tomorrow
  today=$(date +%d/%m/%Y) tomorrow=$(date -d tomorrow +%d/%m/%Y)
  xdotool key F2
  program_settles
  burst "$delay" "$tomorrow" Return Return "$today" Return "$burst_number" Return B Return \
    77 Return Escape 5 Return
  xdotool key F10
  round_stored "SELECT DATAEMISSAO, SERIE, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $burst_number" \
    "$(stored_day 0)|B|5" "purchase header \"$tomorrow⏎⏎$today⏎$burst_number⏎B⏎77⏎Esc 5⏎\"" ||
    return 1
  program_settles
  purchase_item_round "$delay"
}

# Two items typed in one burst, the first saved by OK's letter and the second opened by
# F2 at once: "CLK040⏎7⏎2⏎ Alt+O F2 CLK041⏎3⏎1⏎ Alt+O". Both stored as typed, nothing of
# the second in the first.
items_after_ok_round() {
  local delay=$1
  purchase_header
  xdotool key F2
  program_settles
  burst "$delay" CLK040 Return 7 Return 2 Return alt+o F2 CLK041 Return 3 Return 1 Return alt+o
  round_stored "SELECT group_concat(CODIGOPRODUTO || '/' || QUANTIDADE || '/' || DESCPERCITEM, ' ')
                FROM (SELECT * FROM MOVENTRA WHERE NUMERONOTAF = $burst_number ORDER BY CODIGOPRODUTO)" \
    "CLK040/70000/0 CLK041/30000/0" "items \"CLK040⏎7⏎2⏎ Alt+O F2 CLK041⏎3⏎1⏎ Alt+O\"" || return 1
  xdotool key alt+o # the purchase, with its items
  program_settles
}

open_exits() {
  xdotool key alt+a 2 3 # Saídas
  program_settles
}

# The exit's item typed, the exit stored with it: its department, consumer and item as
# one row of the items.
exit_item_round() {
  local delay=$1 keys=$2 before quantity=$((burst_number % 900 + 1))
  before=$(stored "SELECT COALESCE(MAX(rowid), 0) FROM MOVVENDA")
  xdotool key F10
  program_settles
  xdotool key F2
  program_settles
  burst "$delay" PAR010 Return "$quantity" Return
  xdotool key alt+o
  round_stored "SELECT V.CODIGOCLIENTE, V.CODIGOVENDED, M.CODIGOPRODUTO, M.QUANTIDADE
                FROM MOVVENDA M JOIN VENDAS V ON V.NUMERONOTAF = M.NUMERONOTAF
                WHERE M.rowid > $before AND M.QUANTIDADE = ${quantity}0000" \
    "20|4|PAR010|${quantity}0000" "exit \"$keys\" and item \"PAR010⏎$quantity⏎\"" || return 1
  program_settles
  xdotool key alt+o # the exit, with its item
  program_settles
}

# An exit's department and consumer, then its item.
exit_round() {
  xdotool key F2
  program_settles
  burst "$1" 20 Return 4 Return
  exit_item_round "$1" "20⏎4⏎"
}

# The department 77 nobody has: its lookup opens on the nearest row (20), Enter picks it,
# and the consumer 4 typed after it goes to the consumer; no department is added.
exit_lookup_round() {
  xdotool key F2
  program_settles
  burst "$1" 77 Return Return 4 Return
  exit_item_round "$1" "77⏎⏎4⏎" || return 1
  round_stored "SELECT COUNT(*) FROM CLIENTES" 1 "departments after \"77⏎⏎4⏎\""
}

open_deliveries() {
  xdotool key alt+a 3 # EPI
  program_settles
}

# A delivery typed whole: department, consumer, date, CA, quantity and validity.
delivery_round() {
  local delay=$1 quantity=$((burst_number % 900 + 1))
  xdotool key F2
  program_settles
  burst "$delay" 20 Return 4 Return "$(date +%d/%m/%Y)" Return 888 Return "$quantity" Return \
    6 Return
  click_in_window 246 370 # OK (its text has no letter)
  round_stored "SELECT CA, QUANTIDADE, VALIDADE FROM EPI
                WHERE QUANTIDADE = $quantity ORDER BY rowid DESC" "888|$quantity|6" \
    "delivery \"20⏎4⏎date⏎888⏎$quantity⏎6⏎\"" || return 1
  program_settles
}

# Department 10, ZELADORIA, without consumers, for this case alone (the others count one).
open_deliveries_with_no_consumer() {
  seed "INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (10,'ZELADORIA');"
  open_deliveries
}
deliveries_closed_with_no_consumer() {
  list_closed
  seed "DELETE FROM CLIENTES WHERE CODIGOCLIENTE = 10;"
}

# A click from department 20 (its consumer 4 highlighted) onto ZELADORIA, which has no
# consumers, then F2: the new delivery's department starts at 0, never at 20, where what is
# typed on would be stored under another department's consumer. Left by Ctrl+F4.
no_consumer_round() {
  local got
  click_in_window 120 99 # COMPRAS, the first department by name
  program_settles
  click_in_window 120 119 # ZELADORIA
  program_settles
  xdotool key F2
  program_settles
  got=$(focused_text)
  xdotool key ctrl+F4
  gone_within "Registro será incluído" 20 || true
  program_settles
  [ "$got" = "00000" ] && return 0
  round_wrong="F2 after a click onto ZELADORIA preset the department \"$got\", not \"00000\""
  return 1
}

# A click on the empty "Data da entrega" of a new delivery, the rest typed right after it.
empty_date_round() {
  local delay=$1 quantity=$((burst_number % 900 + 1)) today
  today=$(date +%d/%m/%Y)
  xdotool key F2
  program_settles
  burst "$delay" 20 Return 4 Return
  click_in_window 199 167 # among the blanks of the date's entry
  burst "$delay" "$today" Return 888 Return "$quantity" Return 6 Return
  click_in_window 246 370 # OK
  round_stored "SELECT DATAENTREGA, CA, QUANTIDADE FROM EPI
                WHERE QUANTIDADE = $quantity ORDER BY rowid DESC" "$(stored_day 0)|888|$quantity" \
    "delivery \"$today⏎888⏎$quantity⏎6⏎\" typed after a click on its empty date" || return 1
  program_settles
}

open_products() {
  xdotool key alt+a 2 1 # Produtos
  program_settles
}

product_round() {
  local delay=$1 code=BUR$burst_number
  xdotool key F2
  program_settles
  burst "$delay" 3 Return 5 Return 7 Return "$code" Return ENTRADA Return UN Return
  xdotool key alt+o
  round_stored "SELECT CODFABRICANTE, CODIGOFORNE, CODIGOGRUPO, NOMEPRODUTO, EMBALAGEM
                FROM PRODUTO WHERE CODIGOPRODUTO = '$code'" "3|5|7|ENTRADA|UN" \
    "product \"3⏎5⏎7⏎$code⏎ENTRADA⏎UN⏎\"" || return 1
  program_settles
}

open_consumers() {
  xdotool key alt+a 1 2 # Consumidores
  program_settles
}

# A consumer's code has three digits: one a burst, from 100 on (long runs pass 999).
consumer_code() { echo $((100 + $1 % 900)); }

consumer_round() {
  local delay=$1 code
  code=$(consumer_code "$burst_number")
  xdotool key F2
  program_settles
  burst "$delay" 20 Return "$code" Return "CLIENTE $code" Return
  xdotool key alt+o
  round_stored "SELECT GRUPOHISTORICO, NOMEHISTORICO FROM HISTORIC
                WHERE CODIGOHISTORICO = $code" "20|CLIENTE $code" \
    "consumer \"20⏎$code⏎CLIENTE $code⏎\"" || return 1
  program_settles
}

# Two consumers in one burst, the first saved by OK's letter and the next opened by F2 at
# once: nothing of the second in the first's phones and papers, the second stored too.
consumers_after_ok_round() {
  local delay=$1 first second
  first=$(consumer_code "$burst_number")
  burst_number=$((burst_number + 1))
  second=$(consumer_code "$burst_number")
  xdotool key F2
  program_settles
  burst "$delay" 20 Return "$first" Return "CLIENTE $first" Return SOLDADOR Return alt+o \
    F2 20 Return "$second" Return "CLIENTE $second" Return SOLDADOR Return alt+o
  round_stored "SELECT group_concat(CODIGOHISTORICO || '/' || NOMEHISTORICO || '/' || CARGO || '/' ||
                  TRIM(TELEFONES) || '/' || TRIM(CTPS) || '/' ||
                  TRIM(SERIE) || '/' || TRIM(CTPS_UF), ' ')
                FROM (SELECT * FROM HISTORIC WHERE CODIGOHISTORICO IN ($first, $second)
                      ORDER BY CODIGOHISTORICO)" \
    "$first/CLIENTE $first/SOLDADOR//// $second/CLIENTE $second/SOLDADOR////" \
    "consumers \"20⏎$first⏎CLIENTE $first⏎SOLDADOR⏎ Alt+O F2 20⏎$second⏎…⏎ Alt+O\"" || return 1
  program_settles
}

open_adjustments() {
  xdotool key alt+a 2 4 # Acerto de Balanço
  program_settles
}

# An adjustment typed whole: date, room, product and quantity (the type stays Entrada, as
# primed: Tab and Enter pass over it).
adjustment_round() {
  local delay=$1 quantity=$((burst_number % 900 + 1))
  xdotool key F2
  program_settles
  burst "$delay" "$(date +%d/%m/%Y)" Return 1 Return PAR010 Return "$quantity" Return
  xdotool key alt+o
  round_stored "SELECT CODIGOFILIAL, CODIGOPRODUTO, TIPOMOVIMENTO, QUANTIDADE FROM ACERTBAL
                WHERE QUANTIDADE = ${quantity}0000 ORDER BY rowid DESC" "1|PAR010|E|${quantity}0000" \
    "adjustment \"date⏎1⏎PAR010⏎$quantity⏎\"" || return 1
  program_settles
}

# A click on the filled date of a new adjustment, then at once Home, the date typed from
# its start, the rest of the old text taken away, and the adjustment typed on. The date is
# today's: an adjustment may not be dated before the last posting (the cases before store
# today's), and a date the entry cut ("17/12/20") reads as another year and is refused.
filled_date_round() {
  local delay=$1 quantity=$((burst_number % 900 + 1)) today
  today=$(date +%d/%m/%Y)
  xdotool key F2
  program_settles
  click_in_window 170 101 # in the date's entry
  burst "$delay" Home "$today" shift+End Delete Return 1 Return PAR010 Return "$quantity" Return
  xdotool key alt+o
  round_stored "SELECT DATAMOVIMENTO, CODIGOPRODUTO, QUANTIDADE FROM ACERTBAL
                WHERE QUANTIDADE = ${quantity}0000 ORDER BY rowid DESC" \
    "$(stored_day 0)|PAR010|${quantity}0000" \
    "adjustment \"Home $today ⇧End Del⏎1⏎PAR010⏎$quantity⏎\" after a click on its date" ||
    return 1
  program_settles
}

# The product listing's selection window (C-1-9), its first entry ("Trevolandime, de:")
# with the keyboard.
open_product_listing() {
  xdotool key alt+c 1 9
  program_settles
}

# " 1 2" (which any key filter lets through, and the entry's picture refuses) typed into
# the first entry, then Alt+D, in one burst: the menu opens, the program goes on. Esc twice
# leaves the menu and its bar; Tab then leaves the entry, which refuses the value: the entry
# shows its value again with the keyboard kept on it, and nothing else opened (no box, no
# window of its own beside the frame). The window is closed and opened again for the next
# burst.
refused_then_menu_round() {
  local delay=$1 good frame shown active
  good=$(focused_text)
  frame=$(xdotool getactivewindow getwindowname)
  burst "$delay" space 1 space 2 alt+d
  kill -0 "$program_pid" 2>/dev/null || return 1
  xdotool key Escape Escape Tab
  program_settles
  kill -0 "$program_pid" 2>/dev/null || return 1
  if xdotool search --onlyvisible --name '^(Aviso|Erro|Atenção)$' >/dev/null 2>&1; then
    round_wrong="\" 1 2\" then Alt+D, Esc, Esc and Tab: a box opened"
    return 1
  fi
  active=$(xdotool getactivewindow getwindowname)
  if [ "$active" != "$frame" ]; then
    round_wrong="\" 1 2\" then Alt+D, Esc, Esc and Tab: \"$active\" is active, not the frame"
    return 1
  fi
  shown=$(focused_text | sed 's/ *$//')
  if [ "$shown" != "$(echo "$good" | sed 's/ *$//')" ]; then
    round_wrong="\" 1 2\" refused: the entry shows \"$shown\", not its value \"$good\" again"
    return 1
  fi
  xdotool key ctrl+F4 # the selection window
  program_settles
  open_product_listing
}

# A purchase stored (its header and one item), opened for change (F4) and cancelled (F12):
# in "Cancelamento da COMPRA" the date two days on is typed over today's, the frame's
# "B-Editar" opened and closed (Alt+B, Esc, Esc) over the entry, then the window's OK and
# the form's OK: the purchase and its item are cancelled on the date typed (not today).
cancel_date_menu_round() {
  local delay=$1 typed
  typed=$(date -d "+2 days" +%d/%m/%Y)
  purchase_header
  purchase_item_round 40 || return 1
  xdotool key F4
  program_settles
  xdotool key F12
  program_settles
  burst "$delay" ctrl+a "$typed" alt+b Escape Escape
  xdotool key alt+o # the date's window
  program_settles
  xdotool key alt+o # the purchase, cancelled
  program_settles
  round_stored "SELECT C.DATACANCELA || '|' || group_concat(M.DATACANCELA, '|')
                FROM COMPRAS C JOIN MOVENTRA M ON M.NUMERONOTAF = C.NUMERONOTAF
                WHERE C.NUMERONOTAF = $burst_number" \
    "$(stored_day 2)|$(stored_day 2)" "cancellation date \"$typed\" then Alt+B Esc Esc" ||
    return 1
  # The cancellation's posting day taken back, so the next round's purchase may post today.
  seed "DELETE FROM LASTLANC WHERE ULTIMAATUALIZACAO > $(stored_day 0);"
}

# The department listing (C-1-1) with the keyboard on its selection window.
open_department_listing() {
  xdotool key alt+c 1 1
  program_settles
}

# The department listing's selection window opened over an empty frame: the frame's screen
# before it ($work/empty-frame.png) and where its title bar is drawn ($selection_title,
# "left top right bottom"). It is a window inside the frame, none of the X server.
open_department_selection() {
  close_frame_windows
  cp "$work/settle.png" "$work/empty-frame.png"
  open_department_listing
  selection_title=$(screen_tool active-title "$work/settle.png" 150 2>/dev/null) || selection_title=""
}

# The selection window's title bar is drawn no more: its place shows the empty frame.
selection_gone() {
  scrot -o "$work/selection.png"
  # shellcheck disable=SC2086
  screen_tool same "$work/empty-frame.png" "$work/selection.png" $selection_title
}

# OK ("&Sim"), then "Return Escape" in one burst on its "Previsão" box: Sim answered, the
# output chooser ("Selecione uma Saída") opens and the Esc closes it, no preview opens. The
# listing has run (cancelled) and its selection window leaves the frame, as after every
# run: it is opened again for the next burst.
preview_escape_round() {
  local delay=$1
  [ -n "$selection_title" ] || {
    round_wrong="the listing's selection window is not drawn in the frame"
    return 1
  }
  xdotool key alt+s
  shown_within "Previsão" 120 >/dev/null || {
    round_wrong="OK on the listing's selection window showed no \"Previsão\" box"
    return 1
  }
  program_settles
  burst "$delay" Return Escape
  gone_within "Selecione uma Saída" 20 && gone_within "Previsão" 5 || {
    round_wrong="\"Return Escape\" on \"Previsão\": \"Selecione uma Saída\" stays"
    return 1
  }
  if xdotool search --onlyvisible --name '^Previsão do Relatório$' >/dev/null 2>&1; then
    round_wrong="\"Return Escape\" on \"Previsão\": the preview opened"
    return 1
  fi
  within 20 selection_gone || {
    round_wrong="\"Return Escape\" on \"Previsão\": the listing's selection window stays in the frame"
    return 1
  }
  open_department_selection
}

# The program started again and the clerk's whole way in typed in one burst: the login,
# its Enter, and the working stock room typed and confirmed ("1⇥ Alt+S") before its window
# is there. The keys after Enter wait for the window they are for; the stock room's
# confirmation ("Aviso") follows.
login_round() {
  local delay=$1
  kill "$program_pid" 2>/dev/null || true
  while kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  program_start
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  screen_settles
  burst "$delay" PHJ Tab Clerk2026 Return 1 Tab alt+s
  shown_within "Aviso" 60 >/dev/null || {
    round_wrong="\"PHJ⇥password⏎1⇥ Alt+S\" in one burst: the stock room was not confirmed"
    return 1
  }
  xdotool key alt+s
  gone "Aviso"
  screen_settles
}

# A consumer typed in one burst with a click half-way: the click on the name entry comes
# after "20⏎code⏎" (held behind the department's check) and before the name, and takes
# its turn: every field as typed.
consumer_click_round() {
  local delay=$1 code left top
  code=$(consumer_code "$burst_number")
  xdotool key F2
  program_settles
  scrot -o "$work/click.ppm"
  read -r left top _ < <(python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" \
    active-title "$work/click.ppm" 150)
  key_syms 20 Return "$code" Return
  local -a before=("${syms[@]}")
  key_syms "CLIENTE $code" Return SOLDADOR Return
  xdotool key --delay "$delay" "${before[@]}" \
    mousemove $((left + consumer_name_x)) $((top + consumer_name_y)) click 1 \
    key --delay "$delay" "${syms[@]}"
  program_settles
  xdotool key alt+o
  round_stored "SELECT GRUPOHISTORICO, NOMEHISTORICO, CARGO FROM HISTORIC
                WHERE CODIGOHISTORICO = $code" "20|CLIENTE $code|SOLDADOR" \
    "consumer \"20⏎$code⏎\", a click on the name, \"CLIENTE $code⏎SOLDADOR⏎\"" || return 1
  program_settles
}
# Where the consumer form's name entry lies, from the left end and top of its title bar.
consumer_name_x=200 consumer_name_y=156

# The left end and top of the active window's title bar (a child of the frame's too).
active_title() {
  scrot -o "$work/click.ppm"
  python3 "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" active-title "$work/click.ppm" 150 |
    cut -d' ' -f1-2
}

# One burst at $1 ms a key from one xdotool process: the tokens before "--click", $2 clicks
# (2: a double click) at X Y inside the active window ($3 $4, from the left end and top of
# its title bar, read before the burst), then the tokens after it.
click_burst() {
  local delay=$1 clicks=$2 x=$3 y=$4 left top
  shift 4
  local -a before=() after=()
  while [ $# -gt 0 ] && [ "$1" != --click ]; do before+=("$1"); shift; done
  [ $# = 0 ] || shift
  after=("$@")
  read -r left top < <(active_title)
  local -a command=()
  if [ ${#before[@]} -gt 0 ]; then
    key_syms "${before[@]}"
    command+=(key --delay "$delay" "${syms[@]}")
  fi
  command+=(mousemove $((left + x)) $((top + y)) click --repeat "$clicks" --delay 40 1)
  if [ ${#after[@]} -gt 0 ]; then
    key_syms "${after[@]}"
    command+=(key --delay "$delay" "${syms[@]}")
  fi
  xdotool "${command[@]}"
  program_settles
}

# A new department "code⇥nom", then the rest of its name, a click on "Endereço:" and its
# address in one burst: the name's list of earlier values ("nom…" of the rounds before)
# stands over "Endereço:" as the click is sent, and the letters before the click close
# it. Nothing is held before the click: it goes to "Endereço:", and the letters after it
# into the address, not the name.
department_click_round() {
  local delay=$1 code=$((100 + burst_number % 900)) letters
  letters=$(tr 0-9 a-j <<<"$code") # a name of its own: names are unique
  xdotool key F2
  program_settles
  burst "$delay" "$code" Tab nom # its list up
  click_burst "$delay" 1 $department_address_x $department_address_y "$letters" \
    --click "end$letters"
  xdotool key alt+o
  round_stored "SELECT NOMECLIENTE, ENDERECOR FROM CLIENTES WHERE CODIGOCLIENTE = $code" \
    "nom$letters|end$letters" \
    "department \"$code⇥nom$letters\", a click on \"Endereço:\", \"end$letters\"" || return 1
  program_settles
}
# Where the department form's address entry lies, from the left end and top of its title bar.
department_address_x=240 department_address_y=128

# The department form opened and left ("F2 Alt+C"), then a double click on the first row of
# the browse, in one burst: the double click waits behind the form and opens the row's
# change form (its title bar the active one), not only its highlight.
department_double_click_round() {
  local delay=$1 browse
  browse=$(active_title)
  click_burst "$delay" 2 $department_row_x $department_row_y F2 alt+c --click
  [ "$(active_title)" != "$browse" ] || {
    round_wrong="\"F2 Alt+C\" and a double click on the first department: the browse keeps the keyboard, no change form"
    return 1
  }
  xdotool key alt+c # the change form, nothing changed
  program_settles
}
# Where the browse's first row (department 20) lies, from the left end and top of its title bar.
department_row_x=127 department_row_y=112

# A consumer "20⏎code⏎CLIENTE", then " code", a click on "Cargo:" and "SOLDADOR⏎ Alt+O" in
# one burst: the name's list of earlier values ("CLIENTE n" of the rounds before) stands
# over "Cargo:" as the click is sent, and the code typed before the click closes it. The
# click goes to "Cargo:" beneath, never to the list: the name as typed, SOLDADOR in "Cargo:".
consumer_list_click_round() {
  local delay=$1 code
  code=$(consumer_code "$burst_number")
  xdotool key F2
  program_settles
  burst "$delay" 20 Return "$code" Return CLIENTE # its list up
  click_burst "$delay" 1 $consumer_job_x $consumer_job_y " $code" --click SOLDADOR Return alt+o
  round_stored "SELECT GRUPOHISTORICO, NOMEHISTORICO, CARGO FROM HISTORIC
                WHERE CODIGOHISTORICO = $code" "20|CLIENTE $code|SOLDADOR" \
    "consumer \"20⏎$code⏎CLIENTE $code\", a click on \"Cargo:\", \"SOLDADOR⏎ Alt+O\"" || return 1
  program_settles
}
# Where the consumer form's "Cargo:" entry lies, from the left end and top of its title bar.
consumer_job_x=250 consumer_job_y=182

# The department listing run over its range as the program starts it (0 to 0: nothing
# selected), its preview asked for ("Sim", the output chooser's Return): the "NOTA..." box
# ("Sem Previsão.") comes up after the selection window has gone and takes the keyboard,
# so the Return typed at it closes it.
empty_listing_round() {
  local delay=$1
  xdotool key alt+s
  shown_within "Previsão" 120 >/dev/null || {
    round_wrong="OK on the listing's selection window showed no \"Previsão\" box"
    return 1
  }
  program_settles
  burst "$delay" Return Return
  shown_within "NOTA..." 120 >/dev/null || {
    round_wrong="the listing of departments 0 to 0 showed no \"NOTA...\" box"
    return 1
  }
  program_settles
  xdotool key Return
  gone_within "NOTA..." 20 || {
    round_wrong="Return on \"NOTA...\" (\"Sem Previsão.\") left it open: the box came up without the keyboard"
    return 1
  }
  program_settles
  open_department_listing
}

# The save dialog answered in one burst, "Ctrl+A name ⏎", the moment it is there: the
# file is saved under the name typed, and a box says where. $1 the pace, $2 the box's
# title, $3 what asked for the dialog, $4 the name's extension (pdf unless given).
saved_as_typed() {
  local delay=$1 title=$2 what=$3 file box log
  file=$work/pdf/saved-$burst_number.${4:-pdf}
  mkdir -p "$work/pdf"
  shown_within 'Salva em qual arquivo \?' 60 >/dev/null || {
    round_wrong="$what: no save dialog"
    return 1
  }
  log=$(stat -c %s "$work/program.log")
  burst "$delay" ctrl+a "$file" Return
  box=$(shown_within "$title" 60) || {
    round_wrong="$what, \"Ctrl+A name⏎\": no box \"$title\" ($(ls "$work/pdf" | tr '\n' ' '))"
    return 1
  }
  answer_box "$box"
  [ -s "$file" ] || {
    round_wrong="$what, \"Ctrl+A name⏎\": saved as \"$(ls "$work/pdf" | tr '\n' ' ')\", not $(basename "$file")"
    return 1
  }
  rm -rf "${work:?}/pdf"/*
  [ -z "${TREV_KEY_TIMES:-}" ] || echo "    $what: $(keys_held_since "$log")"
}

# How long the keys the program held since byte $1 of its log waited, read from its key
# trace (on in the key check): each held key paired with its release, in order.
keys_held_since() {
  tail -c +$(($1 + 1)) "$work/program.log" |
    awk '/ held: "/ { held[n++] = $1 } / released: "/ && gone < n { d = ($1 - held[gone++]) * 1000; if (d > most) most = d }
         / goes: "/ { straight++ }
         END { printf "%d keys went straight on, %d were held, the longest %d ms\n", straight, n, most + 0.5 }'
}

# The exit order: F11 on the exits browse's highlighted exit (the one the exit case
# stored, else one stored now), its save dialog answered in one burst.
open_exits_with_an_exit() {
  open_exits
  [ "$(stored "SELECT COUNT(*) FROM VENDAS" 1)" -gt 0 ] 2>/dev/null || exit_round 40
}

save_exit_order_round() {
  xdotool key F11
  shown_within "(Salva em qual arquivo \\?|Previsão)" 60 >/dev/null || true
  # With a company profile the order asks whether to preview it first: no.
  if xdotool search --onlyvisible --name '^Previsão$' >/dev/null 2>&1; then
    xdotool key alt+n
  fi
  saved_as_typed "$1" "Impressão" "F11 on an exit" || return 1
  program_settles
  # The browse closes after printing the order.
  xdotool search --onlyvisible --name '^Pesquisa SAÍDAS$' >/dev/null 2>&1 || open_exits
}

# The department listing (its department 20, a listing of one page) previewed with "PDF"
# chosen in "Selecione uma Saída", from its selection window.
listing_previewed() {
  xdotool key ctrl+a; typed 20; xdotool key Tab
  program_settles
  xdotool key ctrl+a; typed 20; xdotool key Tab
  program_settles
  xdotool key alt+s
  shown_within "Previsão" 120 >/dev/null || {
    round_wrong="OK on the listing's selection window showed no \"Previsão\" box"
    return 1
  }
  program_settles
  xdotool key alt+s
  shown_within "Selecione uma Saída" 60 >/dev/null || {
    round_wrong="no output chooser before the preview"
    return 1
  }
  program_settles
  xdotool key End Return # "PDF", the last row
  shown_within "Previsão do Relatório" 120 >/dev/null || {
    round_wrong="the preview did not open"
    return 1
  }
  program_settles
}

# The preview's "Sair" asks where to save (PDF chosen), answered in one burst.
save_from_preview_round() {
  listing_previewed || return 1
  xdotool key alt+a s # "&Arquivo", "&Sair"
  saved_as_typed "$1" "PDF" "the preview's Sair after PDF" || return 1
  program_settles
  open_department_listing
}

open_listing_preview() {
  open_department_listing
  listing_previewed
}

# The preview left by "Sair" (its PDF saved, as chosen) and the listing's window closed.
close_listing_preview() {
  xdotool key alt+a s
  saved_as_typed 40 "PDF" "the preview's Sair after its buttons" || true
  program_settles
  close_frame_windows
}

# A format button of the preview's toolbar clicked ($preview_format: HTML, PDF or TEXTO;
# where they stand on the maximised preview at 1280 pixels): its save dialog answered
# "Ctrl+A name⏎" at once saves under the name typed, the preview staying for the next.
declare -A preview_format_x=([HTML]=1063 [PDF]=1112 [TEXTO]=1164)
declare -A preview_format_extension=([HTML]=htm [PDF]=pdf [TEXTO]=txt)
preview_button_round() {
  local delay=$1 id X=0 Y=0
  id=$(shown_within "Previsão do Relatório" 60) || {
    round_wrong="no preview to click \"$preview_format\" on"
    return 1
  }
  read -r X Y < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
  xdotool mousemove $((X + preview_format_x[$preview_format])) $((Y + 35)) click 1
  saved_as_typed "$delay" "$preview_format" "the preview's \"$preview_format\" button" \
    "${preview_format_extension[$preview_format]}" || return 1
  program_settles
}
preview_html_round() { preview_format=HTML preview_button_round "$1"; }
preview_pdf_round() { preview_format=PDF preview_button_round "$1"; }
preview_text_round() { preview_format=TEXTO preview_button_round "$1"; }

# The stock room and date window (D-2) opened from its menu and left beneath the
# department listing's selection window.
open_listing_over_rooms() {
  xdotool key alt+d 2
  program_settles
  open_department_listing
}

# OK, then "Return Escape Alt+C 1 1" in one burst on the "Previsão" box: the listing's
# windows close (no output chosen), the frame brings D-2 beneath to the front by itself,
# and the Alt+C there opens the frame's "C-Relatórios/Listagens", whose "1 1" opens the
# listing again, its first department with the keyboard: nothing of the burst is typed
# into D-2's stock-room code.
rooms_beneath_round() {
  local delay=$1 got
  xdotool key alt+s
  shown_within "Previsão" 120 >/dev/null || {
    round_wrong="OK on the listing's selection window showed no \"Previsão\" box"
    return 1
  }
  program_settles
  burst "$delay" Return Escape alt+c 1 1
  got=$(focused_text | sed 's/ *$//')
  [ "$got" = 000000 ] || {
    round_wrong="\"Return Escape Alt+C 1 1\" over D-2: the keyboard is on \"$got\", not on the listing's first department \"000000\""
    return 1
  }
}

# The listing closed, D-2 confirmed as it stands (its "&Sim" and the question after it).
close_listing_and_rooms() {
  xdotool key ctrl+F4
  program_settles
  xdotool key alt+s
  answer_box "$(window "Aviso")" alt+s
  program_settles
}

# A purchase header typed to its series ("5", not left), then a click on the supplier's
# "..." and the supplier picked by Enter: the series is taken before the lookup runs, so
# it shows "5" still (read by a click on it) and is stored with the header; then its item.
series_lookup_round() {
  local delay=$1 got
  xdotool key F2
  program_settles
  burst "$delay" "$(date +%d/%m/%Y)" Return "$burst_number" Return 5
  click_in_window 396 273 # the supplier's "..."
  program_settles
  xdotool key Return # the only supplier, picked
  program_settles
  click_in_window 279 242 # in the series
  got=$(focused_text | sed 's/ *$//')
  [ "$got" = 5 ] || {
    round_wrong="the series typed before the supplier's \"...\" shows \"$got\", not \"5\""
    return 1
  }
  xdotool key F10 # the header stored, the items shown
  round_stored "SELECT SERIE, FORNECE FROM COMPRAS WHERE NUMERONOTAF = $burst_number" "5|5" \
    "purchase header \"date⏎$burst_number⏎5\" and the supplier's \"...\"" || return 1
  program_settles
  purchase_item_round "$delay"
}

open_departments() {
  xdotool key alt+a 1 1 # Departamentos
  program_settles
}

# "30" typed into a new department's code and Alt+C in one burst: Cancela asks about the
# code typed ("Alteração Cancelada"), Não keeps the form with the code shown, and Alt+C
# answered Sim leaves it; no department 30 is stored.
cancel_letter_round() {
  local delay=$1 got
  xdotool key F2
  program_settles
  burst "$delay" 30 alt+c
  shown_within "Alteração Cancelada" 20 >/dev/null || {
    round_wrong="\"30 Alt+C\" in a new department: no question (the form closed at once)"
    return 1
  }
  xdotool key alt+n # Não
  gone_within "Alteração Cancelada" 20 || {
    round_wrong="Não left the question open"
    return 1
  }
  program_settles
  got=$(focused_text | sed 's/ *$//')
  [ "$got" = 030 ] || {
    round_wrong="after Não the keyboard is on \"$got\", not on the code \"030\""
    return 1
  }
  xdotool key alt+c
  shown_within "Alteração Cancelada" 20 >/dev/null || {
    round_wrong="the second Alt+C asked nothing"
    return 1
  }
  xdotool key alt+s # Sim: the form goes
  gone_within "Alteração Cancelada" 20 || return 1
  program_settles
  round_stored "SELECT COUNT(*) FROM CLIENTES WHERE CODIGOCLIENTE = 30" 0 \
    "departments 30 after \"30 Alt+C\", Não, Alt+C, Sim"
}

# Where OK ("x y") is drawn in the active window inside the frame: the first button of its
# lowest row of buttons.
ok_button() {
  local left right bottom
  read -r left _ right _ < <(screen_tool active-title "$work/settle.png" 150 2>/dev/null) || return 1
  bottom=$(($(client_area "$(frame_id)" | awk '{print $2 + $4}') - 30))
  python3 "$(dirname "${BASH_SOURCE[0]}")/button-row.py" --places "$work/settle.png" \
    "$left" "$right" "$bottom" | awk 'NR == 1 { print int(($1 + $2) / 2), $3 + 10; found = 1 }
      END { exit !found }'
}

# A new department "code⏎OFICINA code", a click back on its code, " 1 2" typed at its end and a
# click on OK: the code refuses " 1 2" and the click does nothing more (nothing stored, the
# code shown again with the keyboard). The same click on OK then stores the department as it
# stands: a click that misses OK stores nothing and the case fails.
click_ok_refused_round() {
  local delay=$1 code got ok
  code=$((100 + burst_number % 900))
  xdotool key F2
  program_settles
  ok=$(ok_button) || {
    round_wrong="no OK found in the department form"
    return 1
  }
  burst "$delay" "$code" Return "OFICINA $code"
  click_in_window 239 76 # in the code
  burst "$delay" End space 1 space 2
  # shellcheck disable=SC2086
  xdotool mousemove $ok click 1
  program_settles
  round_stored "SELECT COUNT(*) FROM CLIENTES WHERE CODIGOCLIENTE = $code" 0 \
    "department \"$code⏎OFICINA $code\", \" 1 2\" after a click on the code and a click on OK" ||
    return 1
  got=$(focused_text | sed 's/ *$//')
  [ "$got" = "$code" ] || {
    round_wrong="after the refused \" 1 2\" the keyboard is on \"$got\", not on the code \"$code\""
    return 1
  }
  # shellcheck disable=SC2086
  xdotool mousemove $ok click 1
  round_stored "SELECT NOMECLIENTE FROM CLIENTES WHERE CODIGOCLIENTE = $code" "OFICINA $code" \
    "department \"$code⏎OFICINA $code\" after the refusal, by the same click on OK (at $ok)" ||
    return 1
  program_settles
}

# The label definitions, reached as a label run reaches them ("Sim" of the run's selection).
open_label_definitions() {
  xdotool key alt+c 3 0 # Etiquetas de Fornecedores
  program_settles
  xdotool key alt+s
  program_settles
}

close_label_definitions() {
  xdotool key alt+s # the definitions' Saída: the run ends
  program_settles
}

# A new definition named, the "Tipo do Papel" list opened by a click on its arrow, Down and
# one Return: the paper is chosen and the form stays open (nothing stored); the label width
# typed after it and Alt+O store the definition with both.
label_paper_return_round() {
  local delay=$1 name
  name="RETURN $burst_number"
  xdotool key F2
  program_settles
  burst "$delay" "$name"
  click_in_window 376 128 # the arrow of "Tipo do Papel"
  program_settles
  burst "$delay" Down Return
  program_settles
  round_stored "SELECT COUNT(*) FROM DynaLbls WHERE LabelName = '$name'" 0 \
    "\"$name\", the paper's list opened by its arrow, Down, Return" || return 1
  burst "$delay" Tab ctrl+a 2.625
  xdotool key alt+o
  round_stored "SELECT PaperName, LabelWidth FROM DynaLbls WHERE LabelName = '$name'" \
    "5   8.5x14|2625" "\"$name\", paper picked by Down Return, label width 2.625, Alt+O" ||
    return 1
  program_settles
}

# "Seleção de Produtos" (C-1-9), stock room 1 and the product PARAFUSO as both bounds: the
# last bound typed and left by Tab, then its "&Sim" by the letter: the listing runs
# ("Previsão" asks).
last_bound_letter_round() {
  local delay=$1
  burst "$delay" ctrl+a 1 Tab ctrl+a 1 Tab Tab Tab ctrl+a PARAFUSO Tab ctrl+a PARAFUSO Tab alt+s
  shown_within "Previsão" 120 >/dev/null || {
    round_wrong="the last bound left by Tab, then Alt+S: no \"Previsão\" box (nothing ran)"
    return 1
  }
  # The listing ended step by step: this case is about the letter, not what follows it.
  xdotool key Return # Sim
  shown_within "Selecione uma Saída" 60 >/dev/null || return 1
  program_settles
  xdotool key Escape
  gone_within "Selecione uma Saída" 20 || return 1
  program_settles
  open_product_listing
}

# The top of the program's menu popped up, in screen pixels, waiting up to 10 s for one;
# empty when none shows.
menu_top() {
  local id info props
  for _ in $(seq 1 50); do
    for id in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      grep -q IsViewable <<<"$info" && grep -q "Override Redirect State: yes" <<<"$info" || continue
      props=$(xprop -id "$id" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null) || continue
      grep -q '"trevolandime"' <<<"$props" && ! grep -q _NET_WM_WINDOW_TYPE_TOOLTIP <<<"$props" ||
        continue
      awk '/Absolute upper-left Y/{print $NF}' <<<"$info"
      return 0
    done
    sleep 0.2
  done
}

# The frame empty, the top of its own menus noted (Alt+B over it opens "B-Editar" under
# the frame's menu bar): a window's own menu opens lower, under its own bar.
open_empty_frame() {
  close_frame_windows
  xdotool key alt+b
  program_settles
  frame_menu_top=$(menu_top)
  [ -n "$frame_menu_top" ] || fail "Alt+B over the empty frame opened no menu"
  xdotool key Escape
  program_settles
}

# The ABC chart (C-2-6) opened and Alt+A typed in one burst: the chart's own "A-Curva ABC"
# opens (under the chart's menu bar, below the frame's), not the frame's "A-Cadastros".
# Esc leaves the menu and Ctrl+F4 the chart.
abc_letter_round() {
  local delay=$1 top settled
  burst "$delay" alt+c 2 6 alt+a
  top=$(menu_top)
  xdotool key Escape Escape
  program_settles
  # Again once the chart stands open: the letter then meets no held key.
  xdotool key alt+a
  settled=$(menu_top)
  xdotool key Escape Escape
  program_settles
  xdotool key ctrl+F4
  program_settles
  [ -n "$top" ] && [ -n "$settled" ] && [ -n "$frame_menu_top" ] &&
    [ "$top" -gt $((frame_menu_top + 20)) ] && [ "$settled" -gt $((frame_menu_top + 20)) ] &&
    return 0
  round_wrong="Alt+A in the ABC chart opened menus at y=${top:-none} (in the burst) and y=${settled:-none} (then), not its own \"A-Curva ABC\" (the frame's menus open at y=${frame_menu_top:-?})"
  return 1
}

# The ABC chart (C-2-6) open, the keyboard on it.
open_abc_chart() {
  xdotool key alt+c 2 6
  program_settles
}

# The chart's "Im&primir" (its menu "&A-Curva ABC") asks where to save the page, answered
# "Ctrl+A name⏎" at once.
abc_print_round() {
  xdotool key alt+a p
  saved_as_typed "$1" "Impressão" "the ABC chart's Imprimir" || return 1
  program_settles
}

# The login typed into and left by its own letter in one burst: "phj" and Alt+C press its
# "&Cancela" (whose shortcut is Escape) and the program ends, with no "c" typed into the
# login. The program is started again and logged into after each burst.
login_letter_round() {
  local delay=$1 ended=0
  kill "$program_pid" 2>/dev/null || true
  while kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  program_start
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  screen_settles
  burst "$delay" phj alt+c
  for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || { ended=1; break; }
    sleep 0.2
  done
  [ $ended = 1 ] || round_wrong="Alt+C in the login left it open, its entry \"$(focused_text)\""
  restart_program
  [ $ended = 1 ]
}

# "F2, a code, Tab, 12 letters" in one burst on the departments list, as a scanner sends
# them: the keys held while the form opens go on together once it holds the keyboard. A
# line a burst: how long after the first key reached the form the last one did, read from
# the program's key trace (the program started with trev.keys on, as typing-walk.sh does);
# $TREV_FORM_BURSTS bursts (10 unless set).
check_held_keys_follow_the_form() {
  local n code name log first last worst=0 spread letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
  files_made "a 1 1"
  open_departments
  for ((n = 1; n <= ${TREV_FORM_BURSTS:-10}; n++)); do
    # A name of its own each burst (a department's name is its list's key).
    code=$((300 + n)) name=${letters:$(((n - 1) % 15)):12}
    log=$(stat -c %s "$work/program.log")
    burst 0 F2 "$code" Tab "$name"
    snap "held-keys-burst-$n"
    read -r first last < <(tail -c +$((log + 1)) "$work/program.log" |
      awk -v last="\"Shift+${name: -1}\"" '/(released|goes): "/ && / to "QLineEdit/ {
             if (f == "") f = $1; if ($3 == last) l = $1 }
           END { print f, l }')
    xdotool key alt+o
    stored_right "SELECT NOMECLIENTE FROM CLIENTES WHERE CODIGOCLIENTE = $code" "$name" \
      "department \"F2 $code⇥$name\""
    program_settles
    [ -n "$first" ] && [ -n "$last" ] || { fail "burst $n: no trace of its keys"; continue; }
    spread=$(awk -v f="$first" -v l="$last" 'BEGIN { printf "%d", (l - f) * 1000 + 0.5 }')
    [ "$spread" -gt "$worst" ] && worst=$spread
    echo "burst $n: the last key reached the form $spread ms after the first"
  done
  echo "held keys after the form: at most $worst ms over ${TREV_FORM_BURSTS:-10} bursts, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  list_closed
}

# The quick-access tree ("Rotina Principal": the toolbar's "Acesso Rápido", then "Menu
# Vertical de Acesso"), its help reminder opened beside it, "A-Cadastros" highlighted.
open_quick_tree() {
  local frame buttons top bottom left right
  close_frame_windows
  frame=$(frame_id)
  mapfile -t buttons < <(screen_tool toolbar "$work/settle.png" "$(client_area "$frame" | awk '{print $2}')" 7)
  [ ${#buttons[@]} = 8 ] || { fail "the frame's seven tool buttons are not found on the screen"; return 1; }
  read -r top bottom <<<"${buttons[0]}"
  read -r left right <<<"${buttons[6]}"
  xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
  screen_settles
  xdotool key Tab Tab space # "Menu Vertical de Acesso"
  # The mouse over the status bar: no row of the tree lit under it.
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8))
  screen_settles
  cp "$work/settle.png" "$work/tree-opened.png"
  xdotool key Down
  # Until Down is drawn (the first key may wait once for the reminder beside the tree).
  for _ in $(seq 1 50); do
    screen_settles
    [ "$(screen_tool changed "$work/tree-opened.png" "$work/settle.png")" != "0 0" ] && return 0
  done
  fail "Down in the quick-access tree is not drawn"
  return 1
}

# Ctrl+Right on "A-Cadastros" shows its four entries, Ctrl+Left closes it again: each
# drawn on the screen at once (0.3 s after the program has read the key), not a moment
# later nor at the next move of the mouse.
tree_keys_round() {
  local opened closed
  screen_settles
  cp "$work/settle.png" "$work/tree-before.png"
  xdotool key ctrl+Right
  screen_settles
  cp "$work/settle.png" "$work/tree-right.png"
  xdotool key ctrl+Left
  screen_settles
  cp "$work/settle.png" "$work/tree-left.png"
  opened=$(screen_tool changed "$work/tree-before.png" "$work/tree-right.png")
  closed=$(screen_tool changed "$work/tree-before.png" "$work/tree-left.png")
  [ "$opened" != "0 0" ] && [ "$closed" = "0 0" ] && return 0
  round_wrong="the tree after Ctrl+Right changed by \"$opened\" (its entries shown), after Ctrl+Left by \"$closed\" (none)"
  return 1
}

# The files the cases use, made by their browses, and their rows: department 20 (the only
# one), its consumer 4, manufacturer 3, supplier 5, group 7, products CLK040 and CLK041
# (supplier 5), PAR010 and EPI888 (CA 888) with stock.
key_cases_seeded() {
  local menu
  # Each browse awaited as the cases' steps are (the screen is not watched: nothing is typed
  # into them).
  for menu in "a 1 1" "a 1 2" "a 1 3" "a 1 4" "a 2 0" "a 2 1"; do
    # shellcheck disable=SC2086
    xdotool key alt+${menu%% *} ${menu#* }
    program_settles
    xdotool key ctrl+F4
    program_settles
  done
  seed "INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE) VALUES (20,'COMPRAS');
        INSERT OR IGNORE INTO HISTORIC(GRUPOHISTORICO,CODIGOHISTORICO,NOMEHISTORICO)
          VALUES (20,4,'ANA PEREIRA');
        INSERT OR IGNORE INTO FABRICAN(CODFABRICANTE,NOMEFABRICANTE) VALUES (3,'TRES');
        INSERT OR IGNORE INTO FORNECE(CODIGOFORNE,NOMEFORNE) VALUES (5,'FORNECEDOR CINCO');
        INSERT OR IGNORE INTO GRUPO(CODIGOGRUPO,NOMEGRUPO) VALUES (7,'FERRAGENS');
        INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          QUANTEMBALAGEM,CODIGOFORNE,ESTOQUEATUAL,CA,SITUACAO) VALUES
          (1,'CLK040','CLIPE','UN',1,5,0,0,'ATIVO'),
          (1,'CLK041','CLIPE GRANDE','UN',1,5,0,0,'ATIVO'),
          (1,'PAR010','PARAFUSO','UN',1,0,1000000000,0,'ATIVO'),
          (1,'EPI888','LUVA','PR',1,0,1000000000,888,'ATIVO');"
}

# The key check's ctest entries: one a group below, each on a display of its own
# (tests/shell/CMakeLists.txt reads the group names here). A group is sized to end within
# five minutes with the sanitizer build on a machine loaded to 16, its program's start
# (two or three minutes of it) included: each entry prints its time. A new case goes into
# the group of the windows it types in, or a new group when that one would pass its time;
# a case in no group runs in the entry "others".
declare -A key_check_groups=(
  [purchases]="purchase ok-items cancel-date-menu series-lookup"
  [exits]="exit lookup-enter save-order"
  [stock]="delivery empty-date adjustment filled-date"
  [consumers]="product consumer ok-consumers click-consumer"
  [departments]="cancel-letter click-ok-refused"
  [selections]="refused-menu preview-escape"
  [listings]="rooms-beneath save-preview"
  [preview]="save-html save-pdf save-text"
  [frame]="tree-keys abc-letter abc-print"
  [login]="login-letter login"
  [clicks]="click-department double-click-department"
  [popups]="click-list-consumer empty-listing"
  [forms]="no-consumer label-paper-return last-bound-letter"
)

# The names of every case of check_key_cases, in its order.
key_case_ids() {
  declare -f check_key_cases | awk '$1 == "key_case" { print $2 }'
}

# The cases of a group ($1): its own, or for "others" those that no group names.
key_group_cases() {
  local id
  if [ "$1" = others ]; then
    for id in $(key_case_ids); do
      [[ " ${key_check_groups[*]} " == *" $id "* ]] || echo "$id"
    done
  else
    [ -n "${key_check_groups[$1]:-}" ] || return 1
    echo "${key_check_groups[$1]}"
  fi
}

# Every case of the key check, "Enter = Tab" on (the program started again for it).
check_key_cases() {
  key_cases_seeded
  enter_as_tab_on
  [ -z "${check_started:-}" ] || echo "the program ready for the cases after $(($(date +%s) - check_started)) s"
  key_case purchase "purchase through a refused date's box and an unknown supplier's lookup left by Esc, then its item" \
    open_purchases purchase_round list_closed
  key_case exit "exit \"20⏎4⏎\" and its item" open_exits exit_round list_closed
  key_case lookup-enter "exit \"77⏎⏎4⏎\", the department's lookup picked by Enter" \
    open_exits exit_lookup_round list_closed
  key_case delivery "delivery \"20⏎4⏎date⏎888⏎q⏎6⏎\"" open_deliveries delivery_round list_closed
  key_case empty-date "delivery typed right after a click on its empty date" \
    open_deliveries empty_date_round list_closed
  key_case no-consumer "F2 after a click from a consumer onto a department without consumers" \
    open_deliveries_with_no_consumer no_consumer_round deliveries_closed_with_no_consumer
  key_case product "product \"3⏎5⏎7⏎code⏎ENTRADA⏎UN⏎\"" open_products product_round list_closed
  key_case consumer "consumer \"20⏎n⏎CLIENTE n⏎\"" open_consumers consumer_round list_closed
  key_case ok-consumers "two consumers, the first saved by Alt+O, the next opened by F2 at once" \
    open_consumers consumers_after_ok_round list_closed
  key_case adjustment "adjustment \"date⏎1⏎PAR010⏎q⏎\"" open_adjustments adjustment_round list_closed
  key_case filled-date "adjustment typed right after a click on its filled date" \
    open_adjustments filled_date_round list_closed
  key_case ok-items "two purchase items, the first saved by Alt+O, the next opened by F2 at once" \
    open_purchases items_after_ok_round list_closed
  key_case cancel-date-menu "a purchase's cancellation date typed, a menu opened and closed over it, OK" \
    open_purchases cancel_date_menu_round list_closed
  key_case refused-menu "\" 1 2\" in C-1-9's first entry, then Alt+D, Esc, Esc, Tab" \
    open_product_listing refused_then_menu_round close_frame_windows
  key_case preview-escape "\"Return Escape\" on the department listing's \"Previsão\" box" \
    open_department_selection preview_escape_round close_frame_windows
  key_case rooms-beneath "\"Return Escape Alt+C 1 1\" on the \"Previsão\" box, D-2 left beneath" \
    open_listing_over_rooms rooms_beneath_round close_listing_and_rooms
  key_case click-consumer "consumer \"20⏎n⏎\", a click on the name, \"CLIENTE n⏎SOLDADOR⏎\"" \
    open_consumers consumer_click_round list_closed
  key_case click-department "department \"code⇥\" and six letters, a click on \"Endereço:\", six more" \
    open_departments department_click_round list_closed
  key_case double-click-department "\"F2 Alt+C\" and a double click on a department in one burst" \
    open_departments department_double_click_round list_closed
  key_case click-list-consumer "consumer \"20⏎n⏎CLIENTE n\", a click on \"Cargo:\" where the name's list stood, \"SOLDADOR⏎ Alt+O\"" \
    open_consumers consumer_list_click_round list_closed
  key_case empty-listing "the \"NOTA...\" box of a listing that selects nothing takes the keyboard" \
    open_department_listing empty_listing_round close_frame_windows
  key_case save-order "the exit order's save dialog answered \"Ctrl+A name⏎\" at once" \
    open_exits_with_an_exit save_exit_order_round list_closed
  key_case save-preview "the preview's save dialog (PDF chosen, Sair) answered \"Ctrl+A name⏎\" at once" \
    open_department_listing save_from_preview_round close_frame_windows
  key_case save-html "the save dialog of the preview's HTML button answered \"Ctrl+A name⏎\" at once" \
    open_listing_preview preview_html_round close_listing_preview
  key_case save-pdf "the save dialog of the preview's PDF button answered \"Ctrl+A name⏎\" at once" \
    open_listing_preview preview_pdf_round close_listing_preview
  key_case tree-keys "Ctrl+Right and Ctrl+Left in the quick-access tree drawn at once" \
    open_quick_tree tree_keys_round close_frame_windows
  key_case save-text "the save dialog of the preview's TEXTO button answered \"Ctrl+A name⏎\" at once" \
    open_listing_preview preview_text_round close_listing_preview
  key_case series-lookup "the series left by a click on the supplier's \"...\"" \
    open_purchases series_lookup_round list_closed
  key_case cancel-letter "Alt+C over a typed change answered Não" \
    open_departments cancel_letter_round list_closed
  key_case click-ok-refused "a click on OK leaving \" 1 2\" in the code does nothing more" \
    open_departments click_ok_refused_round list_closed
  key_case abc-letter "the ABC chart opened and Alt+A: its own menu" \
    open_empty_frame abc_letter_round close_frame_windows
  key_case abc-print "the save dialog of the ABC chart's \"Imprimir\" answered \"Ctrl+A name⏎\" at once" \
    open_abc_chart abc_print_round close_frame_windows
  key_case label-paper-return "the paper's list of a new label definition: its arrow, Down, one Return" \
    open_label_definitions label_paper_return_round close_label_definitions
  key_case last-bound-letter "\"Seleção de Produtos\": the last bound left by Tab, then Alt+S" \
    open_product_listing last_bound_letter_round close_frame_windows
  case_bursts=${TREV_RESTART_BURSTS:-2}
  key_case login-letter "\"phj\" and Alt+C in the login: its Cancela" \
    : login_letter_round :
  key_case login "the login, the stock room typed and confirmed, in one burst" \
    true login_round true
  unset case_bursts
}

# The key check's wait after each step: until the program has read every key and click
# sent so far and gone round its event loop after them, so that what they opened is open
# (no window of the program waits on a timer to open); the screen grabbed for the steps
# that look at it. Several times quicker than waiting for the screen to stand still.
program_settles() {
  program_answers || true
  scrot -o "$work/settle.png"
}

# Run alone: the desktop key check, every case at 0 ms a key, one burst each unless set
# (the 20-burst rounds at both paces are tools/typing-walk.sh's); $TREV_KEY_GROUP names
# one group of key_check_groups (a ctest entry), $TREV_CASES the cases themselves.
key_check_main() {
  local tool here id
  [ $# = 1 ] || { echo "usage: tools/keys-checks.sh <program>" >&2; exit 2; }
  if [ -n "${TREV_KEY_GROUP:-}" ]; then
    TREV_CASES=$(key_group_cases "$TREV_KEY_GROUP" | xargs) ||
      { echo "FAIL: no group \"$TREV_KEY_GROUP\" of the key check"; exit 1; }
    if [ -z "$TREV_CASES" ]; then
      echo "the key check's group $TREV_KEY_GROUP: every case is in a named group"
      exit 0
    fi
    echo "the key check's group $TREV_KEY_GROUP: $TREV_CASES"
    export TREV_CASES
  fi
  # A name that is no case would check nothing and pass.
  for id in ${TREV_CASES:-}; do
    key_case_ids | grep -qx -- "$id" || { echo "FAIL: no case \"$id\" in the key check"; exit 1; }
  done
  # Not skipped: ./setup-deps.sh installs every one of them.
  for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo scrot python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool (./setup-deps.sh installs it)"; exit 1; }
  done
  here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
  program=$(realpath "$1")
  source "$here/work-folder.sh"
  work=$(work_folder)
  key_shots=${TREV_SCREENSHOT_DIR:-$PWD/key-check-screens${TREV_KEY_GROUP:+/$TREV_KEY_GROUP}}
  rm -rf "$key_shots"
  export TREV_BURSTS=${TREV_BURSTS:-1} TREV_RESTART_BURSTS=${TREV_RESTART_BURSTS:-1}
  export TREV_PACES=${TREV_PACES:-0} TREV_STOP_AFTER=${TREV_STOP_AFTER:-2}
  source "$here/desktop-session.sh"
  source "$here/typing-checks.sh"
  source "$here/entry-checks.sh"
  source "$here/frame-checks.sh"
  burst_settles=program_settles
  # Each key's way through the program, logged for the bursts that go wrong.
  export QT_LOGGING_RULES="trev.keys.debug=true" QT_MESSAGE_PATTERN="%{time process} %{message}"
  failed=0
  fail() { failed=1; }
  # A step that cannot go on (a window that never opens) ends the check: its screen kept.
  trap 'echo "FAIL: the key check stopped at line $LINENO of ${BASH_SOURCE[0]}"; failure_shot key-check-stopped' ERR
  check_started=$(date +%s)
  desktop_session
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "FAIL: openbox did not start"; exit 1; }
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  typed PHJ; xdotool key Tab; typed PHJ; xdotool key Return
  window "Troca de Senha Obrigatória" >/dev/null
  enter_frame
  check_key_cases
  echo "key check${TREV_KEY_GROUP:+ (group $TREV_KEY_GROUP)}: ${#cases_run[@]} cases, $cases_failed case paces wrong, $(($(date +%s) - check_started)) s, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  [ $failed = 0 ] || echo "screens of the wrong bursts: $key_shots"
  exit $failed
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eEuo pipefail
  key_check_main "$@"
fi
