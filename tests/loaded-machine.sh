#!/usr/bin/env bash
# Runs the whole test suite several times in a row (three by default) in one build
# tree while one CPU-burning loop per core keeps the machine busy, and reports each
# run's wall time. A test that races the clock fails here.
#   tests/loaded-machine.sh [build folder]      RUNS=3 BURNERS=$(nproc) JOBS=$(nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
burners=${BURNERS:-$(nproc)}
jobs=${JOBS:-$(nproc)}

cmake --build "$build" -j "$jobs"

loops=()
stop_loops() {
  for pid in "${loops[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${loops[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_loops EXIT
for _ in $(seq "$burners"); do
  (while :; do :; done) &
  loops+=($!)
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
summary=()
for run in $(seq "$runs"); do
  started=$(date +%s)
  result=passed
  (cd "$build" && ctest --output-on-failure -j "$jobs") || { result=FAILED; status=1; }
  line="run $run: $result in $(($(date +%s) - started)) s, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  summary+=("$line")
  echo "$line"
done
echo "With $burners busy loops on $(nproc) cores:"
printf '  %s\n' "${summary[@]}"
exit $status
