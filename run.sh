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
mkdir -p workdir/dados
cd workdir
# The program's folder is where the program lies: its settings live beside it.
cp -f ../build-release/src/app/trevolandime ./trevolandime
# A new user starts on a data folder of its own.
if [ ! -f TREVOLANDIME.INI ]; then
  printf '[Preserved]\r\nGLO:DefaultPath=%s\r\nGLO:SetDefaultPath=1\r\n' "$PWD/dados" > TREVOLANDIME.INI
fi
# It may hold the update server's password.
chmod 600 TREVOLANDIME.INI
exec ./trevolandime "$@"
