#!/usr/bin/env bash
# A clerk typing by keyboard only under openbox at 1280×900, at a typist's and at a
# scanner's pace, with screenshots: a consumer after its department lookup entry, a
# product after its group, the primed bar code, and stock-room names beside remembered
# values; each stored record is checked.
#   [TREV_CHECKS="check_..."] tools/typing-walk.sh <program> <shots folder>
# The key check's cases at 20 bursts a case at 0 and at 40 ms a key (the figures of a
# closing note; TREV_BURSTS, TREV_PACES and TREV_CASES as tools/keys-checks.sh reads them):
#   TREV_CHECKS=check_key_cases tools/typing-walk.sh <program> <shots folder>
# How soon keys held while a form opens follow it ("F2, code, Tab, 12 letters"):
#   TREV_CHECKS=check_held_keys_follow_the_form tools/typing-walk.sh <program> <shots folder>
# Exit 0 when every record is stored as typed, 1 when one is not.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
source "$(dirname "$0")/work-folder.sh"
work=$(work_folder)
source "$(dirname "$0")/desktop-session.sh"
source "$(dirname "$0")/typing-checks.sh"
source "$(dirname "$0")/entry-checks.sh"
source "$(dirname "$0")/frame-checks.sh"
source "$(dirname "$0")/keys-checks.sh"
source "$(dirname "$0")/dialog-checks.sh"
# Each key's way through the program in its log, for the checks that read it.
export QT_LOGGING_RULES="trev.keys.debug=true" QT_MESSAGE_PATTERN="%{time process} %{message}"
desktop_session

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

window "CONTROLE DE TREVOLANDIME" >/dev/null
typed PHJ; xdotool key Tab; typed PHJ; xdotool key Return
window "Troca de Senha Obrigatória" >/dev/null
enter_frame
# $TREV_CHECKS names the checks to run, one after another ("check_dialog_over_form");
# the typing ones by default.
for check in ${TREV_CHECKS:-check_lookup_entry_typing check_product_typing check_remembered_value_typing}; do
  "$check"
done
[ $failed = 0 ] && echo "every record stored as typed"
exit $failed
