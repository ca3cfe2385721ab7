# Sourced by tools/openbox-placement.sh after typing-checks.sh (seed, stored, keys, snap,
# screen_settles, answer_box, fail): what an entry shows is what it holds. The name beside
# a code is that code's, blank after a lookup closed without a choice; an entry the
# program gives the focus to (a window opening, the way back from a box) selects its
# whole text, so the keys typed next replace it. Runs after check_lookup_entry_typing
# (departments 10 and 20, consumers 20/4 and 20/5) and check_product_typing (the product
# file is there). With $TREV_SCREENSHOT_DIR set, each step's screen goes there.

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
