#!/usr/bin/env bash
# The printing checks alone (tools/printing-checks.sh), without the whole desktop check:
# the program on a fresh folder under openbox, the frame entered, then each output
# written to PDF through the windows.
#   [TREV_CHECKS="check_..."] tools/printing-walk.sh <program>   ($TREV_SCREENSHOT_DIR:
#   where the screens go; $TREV_CHECKS: the checks to run, all the printing ones by default)
# Exit 0 when every output is written, 1 when one is not.
set -euo pipefail
program=$(realpath "$1")
shots=${TREV_SCREENSHOT_DIR:-}
[ -z "$shots" ] || mkdir -p "$shots"
work=$(mktemp -d)
tools=$(dirname "$0")
source "$tools/desktop-session.sh"
source "$tools/printing-checks.sh"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# The desktop check's own window measures.
source <(sed -n '/^framed() {/,/^}/p;/^onScreen() {/,/^}/p' "$tools/openbox-placement.sh")
desktop_session
window "CONTROLE DE TREVOLANDIME" >/dev/null
typed PHJ
xdotool key Tab
typed PHJ
xdotool key Return
window "Troca de Senha Obrigatória" >/dev/null
source "$tools/typing-checks.sh"
source "$tools/abc-chart-checks.sh"
enter_frame
for check in ${TREV_CHECKS:-check_printing_without_a_printer}; do
  "$check"
done
[ $failed = 0 ] && echo "every output written to PDF without a printer"
exit $failed
