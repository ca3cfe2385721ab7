# Sourced by the desktop scripts: the program on a data and settings folder of its own
# ($work), on a 1280×900 Xvfb screen under openbox ($TREV_SCREEN, e.g. 800x600, for
# another size). The caller sets $work and $program,
# may prepare settings in $work/config before desktop_session starts it; everything
# started and $work go when the script ends.
# The interpreter itself, found once and first on the path (the screen tools' helpers
# call it too): a version manager's launcher in front of it can take seconds a call on a
# loaded machine, and the checks call it at every step.
mkdir -p "$work/bin"
ln -sf "$(python3 -c 'import sys; print(sys.executable)')" "$work/bin/python3"
export PATH="$work/bin:$PATH"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The Xvfb screen (1280×900 unless $TREV_SCREEN) under openbox alone, DISPLAY set to it.
# The server picks a free display number itself and names it once it takes connections:
# desktop checks started side by side (ctest -j) never race for one number.
desktop_display() {
  local display=${TREV_DISPLAY:-} # $TREV_DISPLAY (":75") where set
  if [ -n "$display" ]; then
    Xvfb "$display" -screen 0 "${TREV_SCREEN:-1280x900}x24" -nolisten tcp >/dev/null 2>&1 &
    pids=($! "${pids[@]}")
  else
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${TREV_SCREEN:-1280x900}x24" -nolisten tcp \
      3>"$work/display" >/dev/null 2>&1 &
    pids=($! "${pids[@]}")
    for _ in $(seq 1 600); do
      [ -s "$work/display" ] && break
      kill -0 "${pids[0]}" 2>/dev/null || break
      sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    display=:$(head -1 "$work/display")
  fi
  export DISPLAY=$display
  for _ in $(seq 1 600); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
  openbox >/dev/null 2>&1 &
  pids=($! "${pids[@]}")
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

desktop_session() {
  desktop_display || return 1
  mkdir -p "$work/dados" "$work/config"
  cp "$program" "$work/trevolandime"
  printf '[Preserved]\r\nGLO:DefaultPath=%s\r\nGLO:SetDefaultPath=1\r\n' "$work/dados" \
    >"$work/TREVOLANDIME.INI"
  chmod 600 "$work/TREVOLANDIME.INI"
  # Settings of its own too: a first start, whatever earlier runs left in the home folder;
  # and a runtime folder of its own, where the one-copy lock of another run is not seen.
  mkdir -m 700 -p "$work/runtime"
  program_start
}

# The program started in $work, its id in $program_pid (desktop_session does it once).
program_start() {
  (cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    exec ./trevolandime >>"$work/program.log" 2>&1) &
  program_pid=$!
  pids=($! "${pids[@]}")
}

# Until the program has read every key and click sent so far and gone round its event
# loop after them (five minutes at most): a still screen alone can be a busy program
# that has not yet read them. At once when the program is not running or shows nothing.
program_answers() {
  local id
  for _ in $(seq 1 60); do
    kill -0 "${program_pid:-0}" 2>/dev/null || return 0
    id=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1)
    [ -n "$id" ] || return 0
    python3 "$(dirname "${BASH_SOURCE[0]}")/x-ping.py" "$id" 3 5 && return 0
  done
  echo "the program did not read its events in five minutes" >&2
  return 1
}

# Waits (up to five minutes) until a visible window has the title and prints its id.
window() {
  for _ in $(seq 1 3000); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep . && return 0
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  cat "$work/program.log" >&2
  return 1
}

# Waits (up to five minutes) until no visible window has the title.
gone() {
  for _ in $(seq 1 3000); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "window \"$1\" stays" >&2
  return 1
}

typed() { xdotool type --delay 40 "$1"; }

# Rows straight into a table the program created, with its name collation.
seed() {
  python3 - "$work/dados/trevolandime.db3" "$1" <<'PY'
import sqlite3, sys, unicodedata
def key(s):
    return ''.join(c for c in unicodedata.normalize('NFD', s.casefold()) if not unicodedata.combining(c))
db = sqlite3.connect(sys.argv[1])
db.create_collation('TREV_NOCASE', lambda a, b: (key(a) > key(b)) - (key(a) < key(b)))
db.executescript(sys.argv[2])
db.commit()
PY
}
