#!/usr/bin/env bash
# Runs a benchmark of the engine and its twin interleaved N times, each run a process of
# its own pinned to one core, and prints the CPU-time ratio (engine ÷ twin) of every pair
# with their median and range and the load average beside each pair.
#
#   bench/pair.sh <bench program> <engine filter> <twin filter> [N=5] [-- program arguments]
#
#   bench/pair.sh build-rel/bench/views_bench BM_EveryRecordNext BM_EveryRecordRaw 7
#   bench/pair.sh build-rel/bench/balance_rebuild_bench BM_BalanceRebuild/1000000 \
#       BM_RawRebuild/1000000 5
#   bench/pair.sh build-rel/bench/files_bench 'BM_EnginePage/start_middle_end:2' \
#       'BM_RawPage/start_middle_end:2' 5 -- --benchmark_min_time=2
#
# A filter is a benchmark regular expression matched from the start of a name to its end
# or to a "/" (^filter(/.*)?$); when it selects several cases their CPU times add up.
# The pairs alternate which side runs first, so neither always finds the caches warm.
# A case that reports the rows it left (its label "digest:<hex>") must report the same
# digest as the other side of its pair, or the pair fails.
# Environment:
#   CPU=n        the core to pin to (default: the last one)
#   BURNERS=n    start n CPU-burning loops on the measured core beside the runs (a loaded
#                machine on demand: the runs share their core with them)
#   KEEP=folder  keep each run's JSON output and messages there
# Benchmarks whose data drifts with every run (the rebuild) want TREV_BENCH_FRESH=1.
# Release builds only: a Debug or sanitized program measures the checks, not the engine.
set -euo pipefail

if (($# < 3)); then
  sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
program=$1
engine=$2
twin=$3
shift 3
pairs=5
if (($# > 0)) && [[ $1 != -- ]]; then
  pairs=$1
  shift
fi
[[ ${1:-} == -- ]] && shift
extra=("$@")

[[ -x $program ]] || { echo "pair.sh: $program is not a program" >&2; exit 2; }
command -v jq >/dev/null || { echo "pair.sh: jq is missing" >&2; exit 2; }
cpu=${CPU:-$(($(nproc) - 1))}
out=${KEEP:-$(mktemp -d)}
mkdir -p "$out"

loops=()
finish() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
  [[ -n ${KEEP:-} ]] || rm -rf "$out"
}
trap finish EXIT
for _ in $(seq "${BURNERS:-0}"); do
  taskset -c "$cpu" bash -c 'while :; do :; done' &
  loops+=($!)
done

# CPU time in seconds of the cases `filter` selects, from one pinned run.
run() {
  local filter=$1 json=$2
  if ! taskset -c "$cpu" "$program" "--benchmark_filter=^($filter)(/.*)?\$" \
    --benchmark_format=json "--benchmark_out=$json" --benchmark_out_format=json "${extra[@]}" \
    >/dev/null 2>"$json.log"; then
    echo "pair.sh: $program failed:" >&2
    tail -20 "$json.log" >&2
    exit 1
  fi
  local failed
  failed=$(jq -r '[.benchmarks[] | select(.error_occurred == true) |
                   .name + ": " + .error_message] | join("; ")' "$json")
  if [[ -n $failed ]]; then
    echo "pair.sh: $failed" >&2
    exit 1
  fi
  jq -r '[.benchmarks[] | select((.run_type // "iteration") == "iteration")] |
         if length == 0 then "none" else
         (map(.cpu_time * ({"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[.time_unit]))
          | add) end' "$json"
}

# The digests a run's cases report, in order.
digests() {
  jq -r '[.benchmarks[] | select((.run_type // "iteration") == "iteration") | .label // "" |
          select(startswith("digest:"))] | join(" ")' "$1"
}

ratios=()
echo "$(basename "$program"): $engine ÷ $twin, $pairs pairs on core $cpu"
for i in $(seq "$pairs"); do
  if ((i % 2)); then
    e=$(run "$engine" "$out/engine-$i.json")
    t=$(run "$twin" "$out/twin-$i.json")
  else
    t=$(run "$twin" "$out/twin-$i.json")
    e=$(run "$engine" "$out/engine-$i.json")
  fi
  if [[ $e == none || $t == none ]]; then
    echo "pair.sh: a filter selected no benchmark" >&2
    exit 1
  fi
  ed=$(digests "$out/engine-$i.json")
  td=$(digests "$out/twin-$i.json")
  if [[ $ed != "$td" ]]; then
    echo "pair.sh: pair $i: the two sides left different rows (engine ${ed:-no digest}," \
      "twin ${td:-no digest})" >&2
    exit 1
  fi
  ratio=$(awk -v e="$e" -v t="$t" 'BEGIN { printf "%.3f", e / t }')
  ratios+=("$ratio")
  printf 'pair %d: engine %.4f s, twin %.4f s, ratio %s, load %s\n' "$i" "$e" "$t" "$ratio" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '
  { r[NR] = $1 }
  END {
    median = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "median %.3f, range %.3f–%.3f over %d pairs\n", median, r[1], r[NR], NR
  }'
