#!/usr/bin/env bash
# The shell helpers of scripts/: the files that scripts and readers source (scripts/setup.sh, as
# the README shows it, and the session and Wine helpers) change none of the reader's shell
# options, whichever they were, and report a failure by a status instead of ending the reader's
# shell; a program that never started (ended at once without a word) is started once more, and
# that is said, both by the Wine emulator of the cross build's tests and by the session's launch.
#
#   check-scripts.sh <scripts folder>
set -uo pipefail
scripts=$(realpath "$1")
failures=0
fail() { echo "scripts: FAIL: $*" >&2; failures=$((failures + 1)); }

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

# session_need: 77 (skipped) and the missing tool's name, 0 when every tool is there.
result=$(bash -c 'source "$1/session.sh"; session_need check bash no-such-tool-here; echo "status $?"
    session_need check bash >/dev/null; echo "status $?"' _ "$scripts")
[ "$result" = "$(printf 'check: no-such-tool-here is not installed; skipping\nstatus 77\nstatus 0')" ] ||
    fail "session_need: '$result'"

# A program that fails silently at its first start, as Wine can while its server is busy; then it
# runs (and says so). Started through wine-run.sh with a stand-in for Wine, and through
# session_launch; a program that fails loudly is not started again.
scratch=$(mktemp -d)
cat >"$scratch/flaky" <<EOF
#!/bin/bash
case "\$1" in wineboot|regedit|cmd) exit 0 ;; esac
if [ ! -e "$scratch/started-once" ]; then : >"$scratch/started-once"; exit 53; fi
echo "ran \$*"
EOF
cat >"$scratch/loud" <<'EOF'
#!/bin/bash
echo "no sprite sheet" >&2
exit 3
EOF
printf '#!/bin/bash\nexit 0\n' >"$scratch/server"
chmod +x "$scratch/flaky" "$scratch/loud" "$scratch/server"
out=$(WINEPREFIX="$scratch/prefix" RADOZU_WINE="$scratch/flaky" RADOZU_WINESERVER="$scratch/server" \
    bash "$scripts/wine-run.sh" test.exe --gtest_list_tests 2>"$scratch/err")
status=$?
[ "$status" -eq 0 ] && [ "$out" = "ran test.exe --gtest_list_tests" ] ||
    fail "wine-run.sh after a silent failure: status $status, output '$out'"
grep -q "never started" "$scratch/err" || fail "wine-run.sh did not say that the program never started"
rm -f "$scratch/started-once"
status=0
WINEPREFIX="$scratch/prefix" RADOZU_WINE="$scratch/loud" RADOZU_WINESERVER="$scratch/server" \
    bash "$scripts/wine-run.sh" test.exe >/dev/null 2>"$scratch/err" || status=$?
[ "$status" -eq 3 ] && ! grep -q "never started" "$scratch/err" ||
    fail "wine-run.sh with a program that fails loudly: status $status, $(cat "$scratch/err")"
mkdir -p "$scratch/run"
result=$(bash -c 'source "$1/session.sh"; session_begin check
    session_launch "$2/run" "$2/flaky" go || exit 9; wait "$app"; cat "$2/run/stdout.txt"' _ "$scripts" "$scratch" 2>"$scratch/err")
[ "$result" = "ran go" ] || fail "session_launch after a silent failure: '$result' $(cat "$scratch/err")"
grep -q "starting it once more" "$scratch/err" || fail "session_launch did not say that it started the program again"
rm -f "$scratch/started-once"
result=$(bash -c 'source "$1/session.sh"; session_begin check
    session_launch "$2/run" "$2/loud" || exit 9; wait "$app"; echo "status $?"' _ "$scripts" "$scratch" 2>"$scratch/err")
[ "$result" = "status 3" ] && ! grep -q "once more" "$scratch/err" ||
    fail "session_launch with a program that fails loudly: '$result' $(cat "$scratch/err")"
rm -rf "$scratch"

[ "$failures" -eq 0 ] || exit 1
echo "scripts: passed"
