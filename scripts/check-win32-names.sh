#!/bin/bash
# Checks that framework/Win32MacroGuard.h takes back every name that the framework's headers and
# the Windows system headers (mingw-w64's <windows.h>, with UNICODE) both define, and names the
# ones missing. Exit 77 (skipped) when mingw-w64 is not installed.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
compiler=$(command -v x86_64-w64-mingw32-g++ || true)
if [ -z "$compiler" ]; then
    echo "mingw-w64 is not installed; the list of Windows macros cannot be made here"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '#include <windows.h>' | "$compiler" -DUNICODE -D_UNICODE -x c++ -dM -E - |
    awk '{ sub(/\(.*/, "", $2); print $2 }' | sort -u >"$work/system"
# The identifiers of the framework's headers, comments left out.
cat "$root"/framework/*.h "$root"/framework/gdi/*.h | grep -v '^#undef' | sed 's://.*$::' |
    grep -oE '\b[A-Za-z_][A-Za-z0-9_]*\b' | sort -u >"$work/framework"
comm -12 "$work/system" "$work/framework" >"$work/both"
grep '^#undef' "$root/framework/Win32MacroGuard.h" | awk '{ print $2 }' | sort -u >"$work/guarded"
missing=$(comm -23 "$work/both" "$work/guarded")
if [ -n "$missing" ]; then
    echo "framework/Win32MacroGuard.h lacks an #undef (and WindowsLikeMacros.h a definition) for:"
    echo "$missing" | sed 's/^/  /'
    exit 1
fi
# Each header that names one of them includes the guard, and the compile test includes each header.
status=0
for header in "$root"/framework/*.h "$root"/framework/gdi/*.h; do
    rel=${header#"$root"/}
    [ "$rel" = framework/Win32MacroGuard.h ] && continue
    if sed 's://.*$::' "$header" | grep -qwFf "$work/both" &&
        ! grep -q '#include "framework/Win32MacroGuard.h"' "$header"; then
        echo "$rel uses a name that <windows.h> defines as a macro but does not include framework/Win32MacroGuard.h"
        status=1
    fi
    if ! grep -q "#include \"$rel\"" "$root/tests/unit/win32_names/Win32NamesTest.cpp"; then
        echo "tests/unit/win32_names/Win32NamesTest.cpp does not include $rel"
        status=1
    fi
done
[ $status = 0 ] || exit 1
echo "all $(wc -l <"$work/both") names shared with <windows.h> are taken back by the guard"
