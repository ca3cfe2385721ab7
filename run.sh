#!/usr/bin/env bash
# Installs what is missing, builds an optimised program and starts it in its own
# working folder (workdir/, created on first run).
set -euo pipefail
cd "$(dirname "$0")"
./setup-deps.sh
generator=()
if command -v ninja >/dev/null && [ ! -f build-release/Makefile ]; then
  generator=(-G Ninja)
fi
cmake -S . -B build-release "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DTREV_TESTS=OFF -DTREV_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON
cmake --build build-release -j "$(nproc)" --target trevolandime
mkdir -p workdir
cd workdir
exec ../build-release/src/app/trevolandime "$@"
