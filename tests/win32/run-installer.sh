#!/usr/bin/env bash
# End-to-end test of the Windows installer under Wine, as an ordinary user:
#
#   run-installer.sh <radozu.msi> <the installer's source folder> <output directory>
#
# In an X server and a Wine prefix of its own, made by and for an ordinary user (run as root,
# the test becomes the user nobody: Wine lets root open read-only files for writing, which would
# hide the very fault this test is for): msiexec /i installs quietly; radozu.exe and the sheet
# are in Program Files\radozu, the Start-menu shortcut and the installed-programs entry (name,
# version, publisher, icon) exist. Program Files is then made read-only, as it is for an
# ordinary user on Windows, and the shortcut is started as the Start menu starts it
# (start /unix on the .lnk); games are played until one makes the table, a name is entered,
# and the table is in the player's Saved Games\radozu and nowhere under Program Files. An
# installer of a newer version (the same sources with the version raised, built here with wixl)
# then replaces the installed one: one entry, of the newer version, the table untouched. Last,
# msiexec /x removes the program's files, its shortcut and its entry, and the table stays. The
# screenshots are kept in the output directory.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
msi=$(realpath "$1")
stage=$(realpath "$2")
out=$3

source "$here/../../scripts/session.sh"
session_need installer Xvfb xdotool import setpriv wixl || exit 77
session_begin installer-windows "$out" || exit 1
out=$work

fail() {
    echo "installer: FAIL: $*" >&2
    exit 1
}

session_xvfb || fail "no X server"
source "$here/../../scripts/trace-log.sh"

# The player: nobody when the test runs as root, otherwise the user running it. Its home, its
# Wine prefix, the installer and the program's trace are in a temporary folder of its own, which
# the player can reach wherever the build tree lies (a checkout under /root is closed to nobody).
player_dir=$(mktemp -d "${TMPDIR:-/tmp}/radozu-player.XXXXXX")
chmod 755 "$player_dir"
remove_player_dir() { rm -rf "$player_dir"; }
mkdir -p "$player_dir/home"
export WINEPREFIX="$player_dir/prefix"
export HOME_FOR_PLAYER="$player_dir/home"
player_name=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    player_name=nobody
    chown -R 65534:65534 "$player_dir"
fi
cp "$msi" "$player_dir/radozu.msi"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$player_dir/radozu.msi"
as_player() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups \
            env -u XDG_RUNTIME_DIR HOME="$HOME_FOR_PLAYER" USER=nobody LOGNAME=nobody "$@"
    else
        "$@"
    fi
}
wine_env="$here/../../scripts/wine-env.sh"
wine() { as_player bash -c 'source "$0"; "$RADOZU_WINE" "$@"' "$wine_env" "$@"; }
stop_wine() { as_player bash -c 'source "$0"; radozu_wine_stop' "$wine_env" || true; }
session_at_exit stop_wine
session_at_exit 'cp "$trace" "$out/trace.txt" 2>/dev/null; chmod -R u+w "$player_dir"; remove_player_dir'
as_player bash -c 'source "$0"; radozu_wine_warm' "$wine_env" || fail "the player's Wine prefix could not be made"
drive_c="$WINEPREFIX/drive_c"
trace="$player_dir/trace.txt"
[ -d "$drive_c/users/$player_name" ] || fail "the prefix has no profile for $player_name"

# ---------------------------------------------------------------- install
SECONDS=0
wine msiexec /i 'Z:'"$player_dir/radozu.msi" /qn >"$out/install.log" 2>&1 || fail "msiexec /i ended with $?"
echo "installed in $SECONDS s"
program_dir="$drive_c/Program Files/radozu"
[ -f "$program_dir/radozu.exe" ] || fail "no Program Files\\radozu\\radozu.exe"
[ -f "$program_dir/KELDOVAR.DIB" ] || fail "no Program Files\\radozu\\KELDOVAR.DIB"
lnk=$(find "$drive_c" -name 'radozu.lnk' -path '*Start Menu*' | head -n1)
[ -n "$lnk" ] || fail "no Start-menu shortcut"
echo "shortcut: ${lnk#"$drive_c"/}"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
wine reg query "$uninstall_key" /s >"$out/uninstall-entries.txt" 2>/dev/null || true
tr -d '\r' <"$out/uninstall-entries.txt" | awk '/^HKEY/ { key = $0 } /DisplayName.*radozu/ { print key }' >"$out/entry.txt"
[ -s "$out/entry.txt" ] || fail "no installed-programs entry named radozu"
entry=$(tr -d '\r' <"$out/uninstall-entries.txt" | awk -v k="$(cat "$out/entry.txt")" '$0 == k { on = 1; next } /^HKEY/ { on = 0 } on')
echo "$entry" >"$out/entry-values.txt"
for field in "DisplayVersion.*1\.2\.0" "Publisher.*radozu"; do
    grep -q "$field" <<<"$entry" || fail "the installed-programs entry has no $field: $entry"
done
# The entry's icon is the product's, which the installer keeps with the product's record.
wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' >"$out/products.txt" || true
icon=$(awk '/ProductName.*radozu/ { named = 1 } /^HKEY/ { if (named) exit; icon = "" } /ProductIcon/ { icon = $NF } END { print icon }' "$out/products.txt")
[ -n "$icon" ] || fail "the installed product has no icon"
icon_file="$drive_c/$(tr '\\' / <<<"${icon#[Cc]:\\}")"
[ "$(head -c 4 "$icon_file" | od -An -tx1 | tr -d ' ')" = "00000100" ] ||
    fail "the product's icon $icon is not an icon file"
echo "installed-programs entry: $(grep -E 'DisplayName|DisplayVersion|Publisher' <<<"$entry" | tr -s ' ' | tr '\n' ';')"

# Program Files is the administrators' on Windows: the player may not write there.
chmod -R a-w "$program_dir"

# ---------------------------------------------------------------- the shortcut, a ranked game
rm -f "$trace"
as_player env RADOZU_TRACE="Z:$trace" bash -c 'source "$0"; "$RADOZU_WINE" start /unix "$1"' \
    "$wine_env" "$lnk" >"$out/start.log" 2>&1 || fail "start /unix on the shortcut ended with $?"
trace_wait first-paint 1 120 || fail "the program started from its shortcut painted nothing; trace: $(cat "$trace" 2>/dev/null)"
sleep 0.5
session_shot 01-started-from-shortcut "$out"
grep -q " note playing in .*radozu (made it, with a copy of .*KELDOVAR.DIB)" "$trace" ||
    fail "the first start did not say it made the player's folder: $(grep note "$trace" || true)"
table="$drive_c/users/$player_name/Saved Games/radozu/KELDOVAR.dat"
[ -f "$table" ] || fail "no table in the player's Saved Games\\radozu"

start_game() {
    local boxes i
    boxes=$(count_of box-open)
    for ((i = 0; i < 5; ++i)); do
        [ "$i" -ge 2 ] && xdotool mousemove 180 58 click 1 && sleep 0.2
        xdotool key ctrl+a
        trace_wait box-open $((boxes + 1)) 5 && return 0
    done
    fail "Ctrl+A opened no start prompt"
}
score=0
for attempt in $(seq 12); do
    boxes=$(count_of box-open)
    start_game
    # The log names a box just before the system makes it, and the main window takes the
    # keyboard back a moment after a box has gone: keys wait for both.
    # A Return that Wine drops (the keyboard nowhere for a moment) is pressed again.
    sleep 0.3
    trace_press Return box-close $((boxes + 1)) 10 || fail "the start prompt stayed"
    trace_wait box-open $((boxes + 2)) 120 || fail "no verdict"
    sleep 0.3
    verdict=$(last_details box-open)
    case "$verdict" in
    "Score："*) ;;
    *) fail "the verdict reads '$verdict'" ;;
    esac
    score=${verdict#Score：}
    score=${score%%\\n*}
    echo "game $attempt: score $score"
    dialogs=$(count_of dialog-open)
    trace_press Return box-close $((boxes + 2)) 10 || fail "the verdict stayed"
    if [ "$score" -gt 0 ]; then
        trace_wait dialog-open $((dialogs + 1)) 10 || fail "no name dialog"
        sleep 0.3
        xdotool mousemove 230 181 click 1
        sleep 0.2
        xdotool key Tab Tab
        xdotool type --delay 30 "PLAYER"
        session_shot 02-name "$out"
        xdotool key Return
        trace_wait dialog-close $((dialogs + 1)) 10 || fail "the name dialog stayed"
        break
    fi
    sleep 0.5
done
[ "$score" -gt 0 ] || fail "no game made the table in 12 attempts"
sleep 0.5
session_shot 03-after-ranked-game "$out"
grep -q "PLAYER" "$table" || fail "the table in Saved Games\\radozu does not hold the name"
[ "$(tr -d '\0' <"$table" | tr -d ' ' | cut -c2-$((1 + ${#score})))" = "$score" ] ||
    fail "the table does not start with the score $score"
found=$(find "$drive_c/Program Files" "$drive_c/ProgramData" -iname 'KELDOVAR.dat' | head -n1)
[ -z "$found" ] || fail "a table under ${found#"$drive_c"/}"
echo "table: ${table#"$drive_c"/} ($(stat -c %s "$table") bytes), none under Program Files"
[ "$(count_of box-open)" -eq $((boxes + 2)) ] || fail "a box the player did not ask for: $(last_details box-open)"
xdotool key ctrl+x
trace_wait exit 1 20 || fail "Ctrl+X did not end the program"

# ---------------------------------------------------------------- upgrade
chmod -R u+w "$program_dir"
cp "$table" "$out/table-before-uninstall.dat"
mkdir -p "$player_dir/newer"
cp "$stage"/* "$player_dir/newer/"
sed -i 's/ Version="1\.2\.0"/ Version="1.2.1"/' "$player_dir/newer/radozu.wxs"
grep -q ' Version="1.2.1"' "$player_dir/newer/radozu.wxs" || fail "the installer's sources name no version 1.2.0"
(cd "$player_dir/newer" && wixl --arch x64 -o "$player_dir/radozu-newer.msi" radozu.wxs) >"$out/wixl-newer.log" 2>&1 ||
    fail "wixl could not build the newer installer"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$player_dir/radozu-newer.msi"
wine msiexec /i 'Z:'"$player_dir/radozu-newer.msi" /qn >"$out/upgrade.log" 2>&1 || fail "the newer installer ended with $?"
wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' >"$out/uninstall-entries-upgraded.txt" || true
entries=$(grep -c "DisplayName.*radozu" "$out/uninstall-entries-upgraded.txt" || true)
[ "$entries" -eq 1 ] || fail "after the upgrade $entries installed-programs entries are named radozu"
grep -q "DisplayVersion.*1\.2\.1" "$out/uninstall-entries-upgraded.txt" || fail "the entry is not of the newer version"
[ -f "$program_dir/radozu.exe" ] || fail "the upgrade left no radozu.exe"
cmp "$table" "$out/table-before-uninstall.dat" || fail "the upgrade changed the table"
echo "upgraded: one entry, version 1.2.1, the table untouched"

# ---------------------------------------------------------------- uninstall
wine msiexec /x 'Z:'"$player_dir/radozu-newer.msi" /qn >"$out/uninstall.log" 2>&1 || fail "msiexec /x ended with $?"
[ ! -e "$program_dir/radozu.exe" ] || fail "radozu.exe is still installed"
[ ! -e "$program_dir/KELDOVAR.DIB" ] || fail "the installed sheet is still there"
[ ! -e "$lnk" ] || fail "the Start-menu shortcut is still there"
wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | grep -q "DisplayName.*radozu" &&
    fail "the installed-programs entry is still there"
cmp "$table" "$out/table-before-uninstall.dat" || fail "uninstalling changed or removed the table"
echo "uninstalled: the program's files, shortcut and entry gone, the table kept"
echo "installer: PASS"
