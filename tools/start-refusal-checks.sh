#!/usr/bin/env bash
# What a clerk's account meets when the system refuses it a folder above the data, the
# data file or the rights, under Xvfb and openbox, with a screenshot at each step:
#   A  a folder above the data folder that the account may not pass: one box naming it
#      and its cause, no question to make it, then the login, which says the users could
#      not be read;
#   B  the data file refused after a first start: the start's boxes, then the login with
#      the right password, which says the users could not be read;
#   C  the data file refused while the program runs: a menu window (A-1-0) ends with the
#      file warning instead of "Acesso restrito";
#   D  a TREVOLANDIME.INI that root made for the account: named with its cause, and the
#      program ends instead of taking it for a first start;
#   E  a data folder the account may read but not write (its files 0660): the login's box
#      names the folder, which refuses the journal, not the files;
#   F  another account's journal (0600) left by a write killed half way: one box names the
#      journal and its owner, who must open the program once, and the program ends; the
#      owner's next open undoes the write and nothing is lost;
#   G  a program folder root keeps, with only the settings files given to the account: told
#      at start, naming the folder and its cause;
#   H  a data folder with accents in its path, written by printf (UTF-8): taken as it is,
#      no question to make it and no second folder beside it;
#   I  the database replaced by a text file, J by an empty file, K a file where the data
#      folder should be: one box each, naming it and its cause, and the program ends;
#   L  an empty database another process holds the lock of (a station making it): the start
#      waits, saying so, then reaches the login, with no box calling it empty;
#   M  two stations started on one empty data folder, the second 0, 50 and 200 ms after the
#      first, 20 times (TREV_PAIRS): every start reaches the login, and no box advises
#      removing the database;
#   N  another account's journal that this account may read but not write: named with its
#      owner, as in F;
#   O  a data folder whose name ends in a blank, written as run.sh writes it: that folder
#      is used, no question to make one and no second folder.
#   tools/start-refusal-checks.sh <program> <shots folder> [account]   (TREV_CASES=EFG: some)
# Run as root: the program runs as `account` (default nobody), the refusals are root's
# folders and files. Every folder it makes goes at the end.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
account=${3:-nobody}
[ "$(id -u)" = 0 ] || { echo "run as root: the program runs as $account" >&2; exit 77; }
mkdir -p "$shots"
work=$(mktemp -d /tmp/trev-recusa-XXXXXX)
chmod 755 "$work"
source "$(dirname "$0")/desktop-session.sh"
# The screen on display $TREV_DISPLAY (a free one when unset), open to the account's
# clients (-ac: the program runs as another account than the server).
if [ -n "${TREV_DISPLAY:-}" ]; then
  Xvfb "$TREV_DISPLAY" -screen 0 "${TREV_SCREEN:-1280x900}x24" -nolisten tcp -ac >/dev/null 2>&1 &
  pids=($! "${pids[@]}")
  export DISPLAY=$TREV_DISPLAY
  for _ in $(seq 1 600); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids=($! "${pids[@]}")
  sleep 1
else
  desktop_display
  xhost +local: >/dev/null 2>&1 || true
fi

# A program folder of the account, its settings naming the data folder $2.
program_folder() {
  mkdir -p "$1/config" "$1/runtime"
  printf '[Preserved]\r\nGLO:DefaultPath=%s\r\nGLO:SetDefaultPath=1\r\n' "$2" >"$1/TREVOLANDIME.INI"
  chmod 600 "$1/TREVOLANDIME.INI"
  chmod 700 "$1/runtime"
  chown -R "$account:" "$1"
  # The program itself stays root's, as an installed one is (a link: no copy of it).
  ln -f "$program" "$1/trevolandime" 2>/dev/null || cp "$program" "$1/trevolandime"
}
# The program of folder $1, run as the account.
program_start() {
  (cd "$1" && exec runuser -u "$account" -- env DISPLAY="$DISPLAY" XDG_CONFIG_HOME="$1/config" \
    XDG_RUNTIME_DIR="$1/runtime" HOME="$1" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    QT_LOGGING_RULES="trev.boxes.info=true" \
    ./trevolandime >>"$1/program.log" 2>&1) &
  program_pid=$!
  pids=($! "${pids[@]}")
}
# The program's own process, whose windows carry its id (runuser keeps a process of its own
# above it): $1, or the program last started.
windows_pid() { pgrep -n -P "${1:-$program_pid}" 2>/dev/null || echo "${1:-$program_pid}"; }
# The first visible box of the program ($1: its process, else the program last started),
# told by its title: xdotool's own pattern also takes the login window for one.
box_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$(windows_pid "${1:-}")" --name . 2>/dev/null); do
    case $(xdotool getwindowname "$w" 2>/dev/null) in
      Atenção | "Erro de Acesso de Arquivo" | Aviso | Suspender) echo "$w"; return 0 ;;
    esac
  done
}
program_ended() {
  for _ in $(seq 1 600); do
    kill -0 "$program_pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "the program did not end" >&2
  return 1
}
shot() {
  sleep 1.5 # the box's frame and text drawn
  scrot -o "$shots/$1.png"
}
# The texts of the visible boxes, as the program's log does not hold them: their titles.
titles() { xdotool search --onlyvisible --pid "$(windows_pid)" --name . getwindowname %@ 2>/dev/null; }
# Answers every box until $1 ("login": the login window shows; "end": the program has
# ended); each one's title on the standard output and its screenshot as $2-<n>, their count
# in $boxes_seen.
boxes_until() {
  local id
  boxes_seen=0
  for _ in $(seq 1 3000); do
    case $1 in
      login) xdotool search --onlyvisible --name '^CONTROLE DE TREVOLANDIME$' >/dev/null 2>&1 && return 0 ;;
      end) kill -0 "$program_pid" 2>/dev/null || return 0 ;;
    esac
    id=$(box_window)
    if [ -n "$id" ]; then
      boxes_seen=$((boxes_seen + 1))
      [ $boxes_seen -le 12 ] || { echo "more than 12 boxes: a loop" >&2; return 1; }
      echo "box $boxes_seen: $(xdotool getwindowname "$id")"
      shot "$2-$boxes_seen"
      xdotool windowactivate --sync "$id" 2>/dev/null || true
      xdotool key Return 2>/dev/null || true
      for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$id" || break
        sleep 0.1
      done
    fi
    sleep 0.1
  done
  echo "no $1" >&2
  return 1
}
boxes_until_login() { boxes_until login "$2"; }
# The boxes' texts, as the program logs them (trev.boxes), of the program folder $1.
boxes_said() { grep -a 'box: ' "$1/program.log" || true; }
# Fails unless a box of the program folder $1 said $2 (a fixed text).
said() {
  boxes_said "$1" | grep -qF -- "$2" && return 0
  echo "no box said: $2" >&2
  boxes_said "$1" >&2
  return 1
}
# Fails when a box of the program folder $1 said $2.
never_said() {
  boxes_said "$1" | grep -qF -- "$2" || return 0
  echo "a box said: $2" >&2
  boxes_said "$1" >&2
  return 1
}
# Answers the visible box titled $1 with its default button until it has gone.
answer() {
  local id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] || return 0
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
    sleep 1
  done
  echo "the box \"$1\" stays" >&2
  return 1
}
# The message log lies behind the same refusal: its notice comes once, after the box whose
# answer it could not record ($1: the screenshot's name).
answer_log_notice() {
  local id
  for _ in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --pid "$(windows_pid)" --name '^Atenção$' 2>/dev/null | head -1 || true)
    [ -z "$id" ] || break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no notice of the message log" >&2; return 1; }
  shot "$1"
  answer "Atenção"
}
cancel_login() {
  local id
  id=$(window "CONTROLE DE TREVOLANDIME")
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool key Escape
}
login_phj() {
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  sleep 1
  typed PHJ; xdotool key Tab; typed PHJ; xdotool key Return
}

# The message log's notice where the log lies behind the same refusal: shot as $1 when it
# comes within five seconds.
log_notice_if_any() {
  local id
  for _ in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --pid "$(windows_pid)" --name '^Atenção$' 2>/dev/null | head -1 || true)
    [ -z "$id" ] || { shot "$1"; answer "Atenção"; return 0; }
    sleep 0.1
  done
}
# A data folder of the account with its database and first user made by a first start.
first_start() {
  mkdir -p "$2"
  chown "$account:" "$2"
  chmod 2770 "$2"
  program_folder "$1" "$2"
  program_start "$1"
  window "CONTROLE DE TREVOLANDIME" >/dev/null
  sleep 2
  cancel_login
  program_ended
}
# One box, then the end of the program: the box's screenshot is $2-1.
one_box_and_end() {
  program_start "$1"
  boxes_until end "$2"
  program_ended
  [ "$boxes_seen" = 1 ] || { echo "$2: $boxes_seen boxes, not one" >&2; return 1; }
}

# The cases to run (all unless TREV_CASES names some, as "EFG").
want() { [[ ${TREV_CASES:-ABCDEFGHIJKLMNO} == *$1* ]]; }

if want A; then
# ---- A: a folder above the data folder that the account may not pass
a=$work/a
mkdir -p "$a/outra/dados"
chmod 700 "$a/outra" # root's
program_folder "$a/prog" "$a/outra/dados"
program_start "$a/prog"
window "Atenção" >/dev/null
shot A1-folder-above-refused
boxes_until_login "$a/prog" A2-after
login_phj
window "Aviso" >/dev/null
shot A3-login-users-unreadable
answer "Aviso"
answer_log_notice A4-message-log-refused
cancel_login
program_ended
boxes_said "$a/prog"
fi

if want B; then
# ---- B: the data file refused after a first start
b=$work/b
mkdir -p "$b/dados"
chown "$account:" "$b/dados"
chmod 2770 "$b/dados"
program_folder "$b/prog" "$b/dados"
program_start "$b/prog" # the first start makes the files and the first user
window "CONTROLE DE TREVOLANDIME" >/dev/null
sleep 2
cancel_login
program_ended
chown root: "$b/dados/trevolandime.db3"
chmod 600 "$b/dados/trevolandime.db3"
program_start "$b/prog"
boxes_until_login "$b/prog" B1-start
login_phj
window "Aviso" >/dev/null
shot B2-login-users-unreadable
answer "Aviso"
cancel_login
program_ended
boxes_said "$b/prog"
fi

if want C; then
# ---- C: the data file refused while the program runs
c=$work/c
mkdir -p "$c/dados"
chown "$account:" "$c/dados"
chmod 2770 "$c/dados"
program_folder "$c/prog" "$c/dados"
program_start "$c/prog"
login_phj
window "Troca de Senha Obrigatória" >/dev/null
sleep 1
typed PHJ; xdotool key Tab; typed Clerk2026; xdotool key Tab; typed Clerk2026; xdotool key Return
window "Aviso" >/dev/null
answer "Aviso"
sleep 4 # the frame and the working stock room window
shot C1-frame
xdotool key Escape
sleep 1
chown root: "$c/dados/trevolandime.db3"
chmod 600 "$c/dados/trevolandime.db3"
xdotool key alt+a 1 0
window "Erro de Acesso de Arquivo" >/dev/null
shot C2-menu-window-rights-unreadable
answer "Erro de Acesso de Arquivo"
shot C3-frame-after
chown "$account:" "$c/dados/trevolandime.db3"
chmod 660 "$c/dados/trevolandime.db3"
kill "$program_pid" # runuser ends the program with it
program_ended
boxes_said "$c/prog"
fi

if want D; then
# ---- D: a settings file made by root for the account
d=$work/d
mkdir -p "$d/dados"
chown "$account:" "$d/dados"
program_folder "$d/prog" "$d/dados"
chown root: "$d/prog/TREVOLANDIME.INI"
program_start "$d/prog"
window "Atenção" >/dev/null
shot D1-settings-unreadable
answer "Atenção"
program_ended
boxes_said "$d/prog"
fi

if want E; then
# ---- E: a data folder the account may read but not write
e=$work/e
first_start "$e/prog" "$e/dados"
chown root "$e/dados"
chmod 2550 "$e/dados"
program_start "$e/prog"
boxes_until_login "$e/prog" E1-start
login_phj
window "Aviso" >/dev/null
shot E2-login-folder-read-only
answer "Aviso"
log_notice_if_any E3-message-log-folder-read-only
cancel_login
program_ended
said "$e/prog" "Somente leitura: a pasta $e/dados só deixa ler; o sistema não deixa criar nela o diário de gravação trevolandime.db3-journal"
never_said "$e/prog" "não encontrado"
boxes_said "$e/prog"
echo "E: the data folder read only"
fi

# A write of root's in the database $1 that dies before its end leaves its journal behind.
# Its cache kept small, the write spills: the journal is whole (hot) before the kill.
killed_write() {
  python3 - "$1" <<'PY' || true
import os, signal, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA cache_size=1")
db.execute("BEGIN IMMEDIATE")
db.execute("CREATE TABLE interrompida(x)")
db.execute("INSERT INTO interrompida SELECT randomblob(1000) FROM (WITH RECURSIVE c(i) AS "
           "(SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 2000) SELECT i FROM c)")
os.kill(os.getpid(), signal.SIGKILL)
PY
  [ "$(head -c 4 "$1-journal" | od -An -tx1 | tr -d ' ')" = d9d505f9 ] ||
    { echo "no whole journal left" >&2; exit 1; }
}
# The database $1 whole after its owner's next open undid the write: the journal gone.
undone() {
  python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
# The program's collation, as near as the check needs it for the indexes' order.
db.create_collation("TREV_NOCASE", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
assert db.execute("PRAGMA quick_check").fetchone()[0] == "ok"
assert not db.execute("SELECT 1 FROM sqlite_master WHERE name='interrompida'").fetchall()
PY
  [ ! -e "$1-journal" ] || { echo "the journal stayed" >&2; exit 1; }
}

if want F; then
# ---- F: another account's journal left by a write killed half way
f=$work/f
first_start "$f/prog" "$f/dados"
killed_write "$f/dados/trevolandime.db3" 2>/dev/null
journal="$f/dados/trevolandime.db3-journal"
chown root: "$journal"
chmod 600 "$journal"
one_box_and_end "$f/prog" F-journal-of-another-account
said "$f/prog" "O diário de gravação $f/dados/trevolandime.db3-journal é do usuário root"
said "$f/prog" "root (ou o administrador, entrando como root) deve abrir o programa uma vez"
never_said "$f/prog" "Acesso negado"
boxes_said "$f/prog"
# The owner's next open undoes the write: the journal goes, the data are whole.
undone "$f/dados/trevolandime.db3"
echo "F: the journal named; rolled back by its owner, nothing lost"
fi

if want G; then
# ---- G: a program folder the account cannot write
g=$work/g
mkdir -p "$g/dados"
chown "$account:" "$g/dados"
program_folder "$g/prog" "$g/dados"
chown root: "$g/prog"
chmod 755 "$g/prog"
program_start "$g/prog"
window "Atenção" >/dev/null
shot G1-program-folder-refused
boxes_until_login "$g/prog" G2-after
cancel_login
program_ended
said "$g/prog" "A pasta do programa $g/prog não aceita gravação.|Erro: Acesso negado pelo sistema a $g/prog."
boxes_said "$g/prog"
echo "G: the program folder told"
fi

# The data folder $3 of the base $2, named in the settings as run.sh writes them, is taken
# as it is after a first start: no box, no second folder beside it (case $1).
taken_as_written() {
  first_start "$2/prog" "$3"
  program_start "$2/prog"
  boxes_until_login "$2/prog" "${1}1-start" | tee "$work/$1-boxes"
  shot "${1}2-login"
  cancel_login
  program_ended
  [ ! -s "$work/$1-boxes" ] || { echo "$1: boxes at start" >&2; boxes_said "$2/prog" >&2; exit 1; }
  local top=${3#"$2/"}
  top=${top%%/*}
  [ "$(ls "$2")" = "$(printf '%s\n' prog "$top" | sort)" ] ||
    { echo "$1: a second folder: $(ls "$2")" >&2; exit 1; }
  [ -s "$3/trevolandime.db3" ] || { echo "$1: no database" >&2; exit 1; }
}

if want H; then
# ---- H: an accented data path written in UTF-8
taken_as_written H "$work/h" "$work/h/Pasta com espaço/Ações & Cia/dados"
echo "H: the accented folder used"
fi

# ---- I, J, K: a text, an empty file, a file where the data folder should be
if want I; then
i=$work/i
mkdir -p "$i/dados"
chown "$account:" "$i/dados"
echo "Isto não é um banco de dados." >"$i/dados/trevolandime.db3"
chown "$account:" "$i/dados/trevolandime.db3"
program_folder "$i/prog" "$i/dados"
one_box_and_end "$i/prog" I-text-for-database
said "$i/prog" "O arquivo de dados $i/dados/trevolandime.db3 não é um banco de dados"
boxes_said "$i/prog"
echo "I: the text named once"
fi
if want J; then
j=$work/j
mkdir -p "$j/dados"
chown "$account:" "$j/dados"
: >"$j/dados/trevolandime.db3"
touch -d '-1 hour' "$j/dados/trevolandime.db3" # long made: nobody is making it now
chown "$account:" "$j/dados/trevolandime.db3"
program_folder "$j/prog" "$j/dados"
one_box_and_end "$j/prog" J-empty-database
[ ! -s "$j/dados/trevolandime.db3" ] && [ "$(ls "$j/dados")" = trevolandime.db3 ] ||
  { echo "J: the empty file changed: $(ls -l "$j/dados")" >&2; exit 1; }
said "$j/prog" "O arquivo de dados $j/dados/trevolandime.db3 está vazio (0 bytes)."
said "$j/prog" "com o programa fechado em todas as estações"
never_said "$j/prog" "remova"
boxes_said "$j/prog"
echo "J: the empty file named, nothing made"
fi
if want K; then
k=$work/k
mkdir -p "$k"
: >"$k/dados"
program_folder "$k/prog" "$k/dados"
one_box_and_end "$k/prog" K-data-path-a-file
said "$k/prog" "Erro: $k/dados não é uma pasta."
boxes_said "$k/prog"
echo "K: the file in the folder's place named once"
fi

if want L; then
# ---- L: an empty database whose lock another process holds: a station making it
l=$work/l
mkdir -p "$l/dados"
chown "$account:" "$l/dados"
chmod 2770 "$l/dados"
: >"$l/dados/trevolandime.db3"
touch -d '-1 hour' "$l/dados/trevolandime.db3" # only the lock says it is being made
chown "$account:" "$l/dados/trevolandime.db3"
program_folder "$l/prog" "$l/dados"
# The other station: its lock taken on the empty file, its first pages written on a word.
python3 - "$l/dados/trevolandime.db3" "$l/go" >"$l/maker.log" 2>&1 <<'PY' &
import os, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
print("held", flush=True)
while not os.path.exists(sys.argv[2]):
    time.sleep(0.1)
db.execute("CREATE TABLE feita(x)")
db.execute("COMMIT")
print("written", flush=True)
PY
maker=$!
pids=($maker "${pids[@]}")
for _ in $(seq 1 100); do grep -q held "$l/maker.log" && break; sleep 0.1; done
grep -q held "$l/maker.log" || { echo "L: the lock was not taken" >&2; exit 1; }
program_start "$l/prog"
window "Arquivo de dados em uso" >/dev/null
shot L1-database-being-made
touch "$l/go"
boxes_until_login "$l/prog" L2-after | tee "$work/l-boxes"
shot L3-login
cancel_login
program_ended
[ ! -s "$work/l-boxes" ] || { echo "L: boxes at start" >&2; boxes_said "$l/prog" >&2; exit 1; }
never_said "$l/prog" "vazio"
grep -q written "$l/maker.log" || { echo "L: the other station did not write" >&2; exit 1; }
echo "L: the database being made waited for, then the login"
fi

if want M; then
# ---- M: two stations starting at once on one empty data folder
m=$work/m
delays=(0 0.05 0.2)
for run in $(seq 1 "${TREV_PAIRS:-20}"); do
  r=$m/$run
  mkdir -p "$r/dados"
  chown "$account:" "$r/dados"
  chmod 2770 "$r/dados"
  program_folder "$r/p1" "$r/dados"
  program_folder "$r/p2" "$r/dados"
  delay=${delays[$((run % 3))]}
  program_start "$r/p1"
  first=$program_pid
  sleep "$delay"
  program_start "$r/p2"
  second=$program_pid
  reached=()
  for _ in $(seq 1 1800); do
    reached=()
    for pid in $first $second; do
      xdotool search --onlyvisible --pid "$(windows_pid "$pid")" --name '^CONTROLE DE TREVOLANDIME$' >/dev/null 2>&1 &&
        reached+=("$pid")
      box=$(box_window "$pid")
      if [ -n "$box" ]; then
        echo "M: run $run (second after ${delay}s): a box, $(xdotool getwindowname "$box")" >&2
        shot "M-$run-box"
        boxes_said "$r/p1" >&2
        boxes_said "$r/p2" >&2
        exit 1
      fi
    done
    [ ${#reached[@]} = 2 ] && break
    sleep 0.1
  done
  [ ${#reached[@]} = 2 ] || { echo "M: run $run: no login for both" >&2; exit 1; }
  for pid in $first $second; do
    # Escape on its login, again until it has ended: the other station's window may take
    # the focus back the first time.
    for _ in $(seq 1 60); do
      kill -0 "$pid" 2>/dev/null || break
      id=$(xdotool search --onlyvisible --pid "$(windows_pid "$pid")" --name '^CONTROLE DE TREVOLANDIME$' | head -1 || true)
      if [ -n "$id" ]; then
        xdotool windowactivate --sync "$id" 2>/dev/null || true
        xdotool key Escape
      fi
      sleep 2
    done
    program_pid=$pid
    program_ended
  done
  for p in p1 p2; do never_said "$r/$p" "remov"; never_said "$r/$p" "vazio"; done
  echo "M: run $run (second after ${delay}s): both at the login"
done
fi

if want N; then
# ---- N: another account's journal this account may read but not write
n=$work/n
first_start "$n/prog" "$n/dados"
killed_write "$n/dados/trevolandime.db3" 2>/dev/null
journal="$n/dados/trevolandime.db3-journal"
chown "root:$(id -gn "$account")" "$journal"
chmod 640 "$journal"
one_box_and_end "$n/prog" N-journal-read-only-of-another-account
said "$n/prog" "O diário de gravação $n/dados/trevolandime.db3-journal é do usuário root, e o sistema não deixa este usuário gravar nele."
said "$n/prog" "root (ou o administrador, entrando como root) deve abrir o programa uma vez"
never_said "$n/prog" "Acesso negado"
boxes_said "$n/prog"
undone "$n/dados/trevolandime.db3"
echo "N: the readable journal named with its owner; rolled back by its owner, nothing lost"
fi

if want O; then
# ---- O: a data folder whose name ends in a blank
taken_as_written O "$work/o" "$work/o/dados "
echo "O: the folder ending in a blank used"
fi

echo "screenshots in $shots"
