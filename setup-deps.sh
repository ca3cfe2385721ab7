#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-charts-dev libgl-dev
  libsqlite3-dev zlib1g-dev libcurl4-openssl-dev libsodium-dev qcoro-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-liberation python3-pyftpdlib xvfb zbar-tools
  qt6-translations-l10n adwaita-icon-theme libqt6svg6 openbox xdotool scrot x11-utils
  ccache ninja-build lld libxcb1-dev locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
# The toolkit's dialogs give dates in Brazilian Portuguese only where the system has the locale.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
