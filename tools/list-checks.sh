#!/usr/bin/env bash
# The lists as the clerk sees them on a screen, under Xvfb and openbox: the window tests
# whose faults show only at the row heights, fonts and drawing of a real screen, run on
# one (1280×900 unless $TREV_SCREEN).
#   tools/list-checks.sh <build folder>   [TREV_CASES="departments arrows tree font bars"]
#                                         [TREV_SCREENSHOT_DIR=<folder>]
#   TREV_CASES="fit fontwalk": every window of the menu, the browses whole at 1280×900
#   (fit), and every list column and row at Sans Serif 14, the lookups the windows' "..."
#   open included (fontwalk): the columns near their declared widths, the headings inside
#   their lists; with TREV_SCREENSHOT_DIR the screen with each window that shows a list is
#   saved there, once a title: minutes each.
# - departments: the deliveries browse's department page holds only rows the list draws
#   (tab W, Down, End, the wheel, tab M, maximised, opened again), at its real row height;
# - arrows: the arrows move the purchases and the exits from their other lists;
# - tree: Ctrl+Right and Ctrl+Left in the quick-access tree are drawn at once;
# - font: a list's columns and rows grow with a chosen window font;
# - bars: the product form's bars and the change-mode notice whole at the frame's size.
# One line a case; exit 1 when one fails, matches no test or skips one.
set -uo pipefail
[ $# = 1 ] || { echo "usage: tools/list-checks.sh <build folder>" >&2; exit 2; }
for tool in Xvfb openbox xdpyinfo xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: no $tool (./setup-deps.sh installs it)"; exit 1; }
done
build=$(realpath "$1")
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
work=$(mktemp -d)
source "$here/desktop-session.sh"
desktop_display || { echo "FAIL: no screen"; exit 1; }
cd "$work" || exit 1

failed=0
# How many tests a run's JSON report counts, and the names of those that skipped.
gtest_counts() {
  python3 - "$1" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
tests = [t for suite in report.get("testsuites", []) for t in suite.get("testsuite", [])]
ran = [t for t in tests if t.get("status") == "RUN"]
skipped = [t["classname"] + "." + t["name"] for t in ran if t.get("result") == "SKIPPED"]
print(len(ran), " ".join(skipped))
PY
}
# A test executable of the build folder run on the screen with a filter; $3... as
# environment settings. A filter that matches no test, or a test that skips, fails the
# case: either way the screen checked nothing.
on_screen() {
  local name=$1 executable=$2 filter=$3 started ran skipped
  shift 3
  started=$SECONDS
  if env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$@" \
    "$build/tests/$executable" --gtest_filter="$filter" --gtest_brief=1 \
    --gtest_output="json:$work/$name.json" >"$work/$name.log" 2>&1; then
    read -r ran skipped < <(gtest_counts "$work/$name.json")
    if [ "${ran:-0}" = 0 ]; then
      failed=1
      echo "FAIL: $name: no test matches \"$filter\" in $executable"
    elif [ -n "$skipped" ]; then
      failed=1
      echo "FAIL: $name: skipped on the screen: $skipped"
      grep -A1 ': Skipped$' "$work/$name.log" | head -20
    else
      echo "$name: $ran tests passed on the screen ($((SECONDS - started)) s)"
      grep -h "^screen " "$work/$name.log" || true
    fi
  else
    failed=1
    echo "FAIL: $name on the screen"
    tail -40 "$work/$name.log"
  fi
}

for case in ${TREV_CASES:-departments arrows tree font bars}; do
  case $case in
  departments)
    on_screen departments epi/epi_tests \
      'DeliveryBrowseTest.TheDepartmentsPageHoldsOnlyRowsTheListDraws:DeliveryBrowseTest.FromTheLetterTab*' ;;
  arrows)
    on_screen exits-arrows exits/exits_tests 'ExitsBrowseTest.TheArrowsMoveTheExitsFromEveryList'
    on_screen purchases-arrows purchases/purchases_tests \
      'PesquisaComprasTest.TheArrowsMoveThePurchasesFromEveryList' ;;
  tree)
    on_screen tree shell/shell_tests 'QuickWindowsTest.*Ctrl*:QuickWindowsTest.TheTreeOpens*' ;;
  font)
    on_screen font ui/ui_tests 'WindowFont.*' ;;
  bars)
    on_screen bars app/app_tests \
      'DocumentKeysTest.TheProductFormShowsItsBarsAtTheirHeight:DocumentKeysTest.TheSecondF2OnTheHeaderOpensTheItemFormAndTheNoticeShowsWhole' ;;
  fit)
    on_screen fit app/app_tests 'MenuWindowsFitTest.OnThisScreen' TREV_MENU_WALK=1 ;;
  fontwalk)
    on_screen fontwalk app/app_tests 'MenuWindowsFitTest.OnThisScreen' TREV_MENU_WALK=1 \
      "TREV_MENU_FONT=Sans Serif:14" ;;
  *) echo "FAIL: no case $case"; failed=1 ;;
  esac
done
exit $failed
