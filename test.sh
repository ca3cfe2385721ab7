#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./setup-deps.sh
jobs=$(nproc)
generator=()
if command -v ninja >/dev/null && [ ! -f build/Makefile ]; then
  generator=(-G Ninja)
fi
started=$(date +%s)
# One compile per batch of files (unity build) and line tables only for the
# sanitizers' stack traces: about half the compile time of a cold build.
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DTREV_SANITIZE=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build build -j "$jobs"
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
# Qt's font and platform libraries keep memory until exit: leaks are not reported.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd build && ctest --output-on-failure -j "$jobs") || status=$?
finished=$(date +%s)
echo "Build: $((built - started)) s; tests: $((finished - built)) s"
exit $status
