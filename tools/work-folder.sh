# Sourced by the desktop scripts that store records: `work_folder` makes the folder of the
# program and its data, in memory where the machine has room for it (a gigabyte: the
# program is copied there too), else in $TMPDIR. A save waits on the disk's sync, which a
# machine writing a build can stretch past any wait of a check; the checks are about keys.
work_folder() {
  local memory=/dev/shm
  [ -d "$memory" ] && [ -w "$memory" ] &&
    [ "$(df -Pk "$memory" | awk 'NR == 2 { print $4 }')" -gt 1048576 ] || memory=${TMPDIR:-/tmp}
  mktemp -d -p "$memory"
}
