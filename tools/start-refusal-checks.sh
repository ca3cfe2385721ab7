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
#      program ends instead of taking it for a first start.
#   tools/start-refusal-checks.sh <program> <shots folder> [account]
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
    ./trevolandime >>"$1/program.log" 2>&1) &
  program_pid=$!
  pids=($! "${pids[@]}")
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
titles() { xdotool search --onlyvisible --pid "$program_pid" --name . getwindowname %@ 2>/dev/null; }
# Answers every box until the login window shows; their titles on the standard output.
boxes_until_login() {
  local n=0 id
  for _ in $(seq 1 3000); do
    if xdotool search --onlyvisible --name '^CONTROLE DE TREVOLANDIME$' >/dev/null 2>&1; then
      return 0
    fi
    id=$(xdotool search --onlyvisible --pid "$program_pid" --name '^(Atenção|Erro de Acesso de Arquivo|Aviso)$' 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      n=$((n + 1))
      [ $n -le 12 ] || { echo "more than 12 boxes: a loop" >&2; return 1; }
      echo "box $n: $(xdotool getwindowname "$id")"
      shot "$2-$n"
      xdotool windowactivate --sync "$id" 2>/dev/null || true
      xdotool key Return 2>/dev/null || true
      for _ in $(seq 1 50); do
        xdotool getwindowname "$id" >/dev/null 2>&1 || break
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$id" || break
        sleep 0.1
      done
    fi
    sleep 0.1
  done
  echo "no login window" >&2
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
    id=$(xdotool search --onlyvisible --pid "$program_pid" --name '^Atenção$' 2>/dev/null | head -1 || true)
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
echo "A: $(grep -c . "$a/prog/program.log" || true) lines of log"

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
echo "screenshots in $shots"
