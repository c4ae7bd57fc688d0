#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix (scripts/wine-env.sh), making the prefix
# and starting its server first when needed. The cross build's ctest and the GoogleTest
# discovery use it as the emulator:  wine-run.sh program.exe [arguments...]
# A program that ends with a failure without a word on either output never started (Wine can
# fail that way while its server is busy starting or stopping): it is started once more, and
# that is said on standard error, so a failure of its own stays a failure and a lost start shows.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/wine-env.sh"
radozu_wine_warm
said=$(mktemp "${TMPDIR:-/tmp}/radozu-wine-run.XXXXXX")
trap 'rm -f "$said" "$said.err"' EXIT
for try in 1 2; do
    # Standard output goes through as it comes; standard error is kept and shown at the end.
    set +e
    "$RADOZU_WINE" "$@" 2>"$said.err" | tee "$said"
    status=${PIPESTATUS[0]}
    set -e
    cat "$said.err" >&2
    if [ "$status" -eq 0 ] || [ -s "$said" ] || [ -s "$said.err" ]; then
        exit "$status"
    fi
    echo "wine-run: $(basename "$1") ended with $status without a word: it never started (start $try)" >&2
    if [ "$try" -eq 1 ]; then
        echo "wine-run: starting it once more" >&2
        radozu_wine_warm
    fi
done
exit "$status"
