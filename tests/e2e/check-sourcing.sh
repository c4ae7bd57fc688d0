#!/usr/bin/env bash
# The shell files that scripts and readers source (scripts/setup.sh, as the README shows it, and
# the session and Wine helpers) change none of the reader's shell options, whichever they were,
# and report a failure by a status instead of ending the reader's shell.
#
#   check-sourcing.sh <scripts folder>
set -uo pipefail
scripts=$(realpath "$1")
failures=0
fail() { echo "sourcing: FAIL: $*" >&2; failures=$((failures + 1)); }

# Each helper sourced into a shell with these options, which must be the same afterwards.
for options in "" "set -euo pipefail" "set -u" "set -e; shopt -s nullglob"; do
    for helper in setup.sh session.sh trace-log.sh wine-env.sh; do
        # shellcheck disable=SC2016
        result=$(WINEPREFIX=/nonexistent bash -c "$options"'
            before=$(set +o; shopt -p)
            source "$1/$2" || { echo "sourcing ended with $?"; exit 0; }
            after=$(set +o; shopt -p)
            diff <(echo "$before") <(echo "$after") || true' _ "$scripts" "$helper" 2>&1)
        [ -z "$result" ] || fail "$helper sourced with '${options:-no options}' changed: $result"
    done
done

# setup.sh: an unknown group is a status of 2 and a message, never the end of the shell.
result=$(bash -c 'set -u; source "$1/setup.sh"; radozu_setup no-such-group 2>/dev/null; echo "status $?"' _ "$scripts")
[ "$result" = "status 2" ] || fail "radozu_setup with an unknown group: '$result'"

# session.sh: session_wait keeps to its deadline on the clock, and its folder goes at the end
# (or is kept when one is named).
result=$(bash -c 'source "$1/session.sh"; session_begin check; echo "$work"
    start=${EPOCHREALTIME/./}; session_wait 1 false; status=$?
    echo "$status $(( (${EPOCHREALTIME/./} - start) / 100000 ))"' _ "$scripts")
folder=$(head -n1 <<<"$result")
read -r status tenths <<<"$(tail -n1 <<<"$result")"
[ "$status" -eq 1 ] || fail "session_wait of a command that never succeeds gave $status"
[ "$tenths" -ge 10 ] && [ "$tenths" -lt 100 ] || fail "session_wait 1 took $tenths tenths of a second"
[ ! -e "$folder" ] || fail "the session's scratch folder $folder was left"
kept=$(mktemp -d)
bash -c 'source "$1/session.sh"; session_begin check "$2/out"; touch "$work/shot.png"' _ "$scripts" "$kept"
[ -f "$kept/out/shot.png" ] || fail "a named session folder was not kept"
rm -rf "$kept"

[ "$failures" -eq 0 ] || exit 1
echo "sourcing: passed"
