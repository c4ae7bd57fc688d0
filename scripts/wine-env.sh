#!/usr/bin/env bash
# The Wine set-up of the Windows build's tests, sourced by wine-run.sh and test-windows.sh.
#   radozu_wine_prefix   makes $WINEPREFIX ready once (a throw-away prefix in a temporary folder
#                        unless WINEPREFIX names one): no Mono or Gecko prompts, unmanaged
#                        windows (without a window manager, closing a managed window stalls 2 s),
#                        and the Japanese fonts the program's menus, boxes and dialogs ask for
#   radozu_wine_warm     starts the Wine server and its services with their output going nowhere:
#                        services started by a later command would keep that command's pipes
#                        open, and ctest would wait for ever on them
#   radozu_wine_stop     ends the Wine server of the prefix (and its services)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
export WINEARCH=win64
: "${WINEPREFIX:=${TMPDIR:-/tmp}/radozu-wine-$(id -u)}"
export WINEPREFIX
# The 64-bit loader itself: Debian's wine wrapper would ask for wine32 on every start.
RADOZU_WINE=${RADOZU_WINE:-$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || command -v wine || echo wine)}
RADOZU_WINESERVER=${RADOZU_WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver64)}

# The registry of the prefix, in the format regedit reads (UTF-16 with its byte-order mark).
radozu_wine_registry() {
  # The fonts the program names map to the installed IPA fonts; the system's message, menu and
  # status fonts (Tahoma in Wine) fall back to them for Japanese, as Windows' own Tahoma falls
  # back to its Japanese fonts.
  local gothic="ipagp.ttf,IPAPGothic"
  cat <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"ＭＳ 明朝"="IPAMincho"
"ＭＳ Ｐ明朝"="IPAPMincho"
"MS PGothic"="IPAPGothic"
"MS Gothic"="IPAGothic"
"MS Mincho"="IPAMincho"
"MS UI Gothic"="IPAPGothic"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$(radozu_multi_sz "$gothic")
"MS Shell Dlg"=hex(7):$(radozu_multi_sz "$gothic")
"MS Shell Dlg 2"=hex(7):$(radozu_multi_sz "$gothic")
"Microsoft Sans Serif"=hex(7):$(radozu_multi_sz "$gothic")
REG
}

# A REG_MULTI_SZ value of one string as regedit's hex list of UTF-16 bytes.
radozu_multi_sz() {
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ' ' |
    sed 's/^ //; s/ $//; s/ /,/g; s/$/,00,00,00,00/'
}

radozu_wine_prefix() {
  local stamp="$WINEPREFIX/.radozu-ready"
  [ -f "$stamp" ] && return 0
  mkdir -p "$WINEPREFIX"
  (
    # Several test programs may start at once; one makes the prefix, the others wait.
    flock 9
    [ -f "$stamp" ] && exit 0
    # 9>&-: the lock's descriptor stays here; Wine's server and services, which outlive the
    # command, would otherwise hold the lock for as long as they run.
    "$RADOZU_WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&-
    local reg="$WINEPREFIX/radozu.reg"
    radozu_wine_registry | iconv -f UTF-8 -t UTF-16 >"$reg"
    "$RADOZU_WINE" regedit /S "$(winepath_of "$reg")" </dev/null >/dev/null 2>&1 9>&-
    "$RADOZU_WINESERVER" -w 9>&-
    touch "$stamp"
  ) 9>"$WINEPREFIX.lock"
}

# The prefix's Z: drive shows the whole Unix file system.
winepath_of() {
  printf 'Z:%s' "$(realpath "$1" | tr / '\\')"
}

radozu_wine_running() {
  # The server of a prefix works in a folder named after the prefix's device and inode (under
  # a temporary folder whose name differs between Wine's builds). Its process id is kept beside
  # the prefix, so that most calls look at one process only.
  local dev ino name cwd pid
  read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null) || return 1
  name=$(printf 'server-%x-%x' "$dev" "$ino")
  pid=$(cat "$WINEPREFIX.server" 2>/dev/null || true)
  [ -n "$pid" ] && [[ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" == */"$name" ]] && return 0
  # One look at every process (find reads the links itself: a readlink per process took seconds).
  cwd=$(find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "*/$name" -print -quit 2>/dev/null) || true
  [ -n "$cwd" ] || return 1
  pid=${cwd#/proc/}
  # Written whole and then renamed: another test may be reading it at this moment.
  echo "${pid%/cwd}" >"$WINEPREFIX.server.$$" && mv -f "$WINEPREFIX.server.$$" "$WINEPREFIX.server"
}

radozu_wine_warm() {
  radozu_wine_prefix
  radozu_wine_running && return 0
  (
    flock 9
    radozu_wine_running && exit 0
    # Either may find a server that is starting or running already; that is what is wanted.
    "$RADOZU_WINESERVER" -p </dev/null >/dev/null 2>&1 9>&- || true
    "$RADOZU_WINE" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  ) 9>"$WINEPREFIX.lock"
}

radozu_wine_stop() {
  "$RADOZU_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  "$RADOZU_WINESERVER" -w </dev/null >/dev/null 2>&1 || true
  rm -f "$WINEPREFIX.server"
}
