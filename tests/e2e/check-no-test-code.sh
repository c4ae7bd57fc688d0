#!/usr/bin/env bash
# The programs a player gets carry no test code: none of the switches or doubles the tests use
# ("...ForTesting", the fault-injecting file system, the drawing-object limit, the test-support
# library) is linked in. Reads each program's symbols with the build's nm.
#   check-no-test-code.sh NM PROGRAM...
set -euo pipefail
nm=$1
shift
status=0
for program in "$@"; do
    symbols=$("$nm" -C "$program")
    [ -n "$symbols" ] || { echo "check-no-test-code: $nm shows no symbols in $program" >&2; exit 1; }
    found=$(grep -E 'ForTesting|FaultInjecting|GdiObjectLimit' <<<"$symbols" || true)
    if [ -n "$found" ]; then
        echo "check-no-test-code: $program holds test code:" >&2
        echo "$found" >&2
        status=1
    fi
done
exit $status
