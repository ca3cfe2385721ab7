#!/usr/bin/env bash
# pair.sh on a stand-in benchmark program: a pair whose two sides report the same digest
# gives its ratio, one whose digests differ (or that only one side reports) fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes one case named after the filter, its label the variable LABEL_<name>.
cat >"$work/fake_bench" <<'FAKE'
#!/usr/bin/env bash
for a in "$@"; do
  case $a in
  --benchmark_filter=*) name=${a#--benchmark_filter=^(}; name=${name%%)*} ;;
  --benchmark_out=*) out=${a#--benchmark_out=} ;;
  esac
done
label=LABEL_$name
printf '{"benchmarks":[{"name":"%s","run_type":"iteration","cpu_time":2,"time_unit":"ms","label":"%s"}]}\n' \
  "$name" "${!label:-}" >"$out"
FAKE
chmod +x "$work/fake_bench"

failures=0
check() { # <what> <expected exit: 0 or 1> <engine label> <twin label>
  local what=$1 expected=$2
  LABEL_E=$3 LABEL_T=$4 CPU=0 "$here/pair.sh" "$work/fake_bench" E T 2 >"$work/out" 2>&1
  local rc=$?
  if { ((expected == 0)) && ((rc != 0)); } || { ((expected != 0)) && ((rc == 0)); }; then
    echo "FAIL: $what (exit $rc)"
    cat "$work/out"
    failures=$((failures + 1))
  elif ((expected != 0)) && ! grep -q "different rows" "$work/out"; then
    echo "FAIL: $what: no message naming the digests"
    cat "$work/out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

check "same digests" 0 digest:abc digest:abc
check "no digests" 0 "" ""
check "other labels" 0 "rows 5" "rows 6"
check "digests differ" 1 digest:abc digest:abd
check "the twin reports none" 1 digest:abc ""
exit $((failures > 0))
