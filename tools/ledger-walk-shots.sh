#!/usr/bin/env bash
# The stock walk's pictures under Xvfb and openbox: the window test that takes two stock
# rooms through invoices out of date order, exits, a catalogue copy, a delivery and a
# killed rebuild saves the product lists of both rooms and the inventory balance's
# preview after it; and the inventory balance of a period deletion's kept balance.
#   tools/ledger-walk-shots.sh <build folder> <shots folder>
set -euo pipefail
tests=$(realpath "$1")/tests/exits/exits_tests
shots=$(realpath -m "$2")
mkdir -p "$shots"
work=$(mktemp -d)
source "$(dirname "$0")/desktop-session.sh"
desktop_display
cd "$work"
TREV_SHOTS="$shots" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  "$tests" --gtest_filter='StockWalkTest.*:StockThroughWindowsTest.ADeletionsOpeningSaysWhatItIs'
ls "$shots"/ledger-walk-*.png "$shots"/deleted-period-kept-balance.png
