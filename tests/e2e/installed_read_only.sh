#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed programs as a player and a chart author meet them: the build installed with
# DESTDIR into a staging root under $WORK, made read-only (and, run as root, root-owned, the
# programs then run as the ordinary user nobody with a home of their own). The game shows the
# demo stages from ../share, opens its folder dialog from ../lib, keeps a changed key set in
# the user's configuration folder, and records a play; the installed editor opens the stage
# named on its command line, plays its music with the sound module from ../lib, and its start
# button starts the installed game. The installed
# desktop files and metainfo pass their validators.
# Screenshots stay in $WORK/shots.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop import convert compare iconv cmake setpriv desktop-file-validate appstreamcli
build=$(cd "$BIN/.." && pwd)
rm -rf "$WORK"
mkdir -p "$WORK/shots"
chmod 755 "$WORK"
SHOTS=$WORK/shots
root=$WORK/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$WORK/install.log" ||
    fail "the install failed: $(cat "$WORK/install.log")"
chmod -R a-w "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop files"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$WORK/appstream.log" ||
    fail "metainfo: $(cat "$WORK/appstream.log")"

home=$WORK/home
mkdir -p "$home/run" "$home/stages"
user_prefix=()
if [ "$(id -u)" -eq 0 ]; then
    # The ordinary user every Debian system has, so that a new machine needs no account made.
    chown -R root:root "$root"
    chown -R nobody:nogroup "$home"
    user_prefix=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
fi
chmod 700 "$home" "$home/run"
# exec_as_user COMMAND...: becomes it, run as the player with only the player's own folders (so
# that a background start's $! is the program itself).
exec_as_user() {
    exec "${user_prefix[@]}" env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$home/run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$home/audio.raw" \
        LANG=C.UTF-8 ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
        ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$@"
}
as_user() { (exec_as_user "$@"); }
game_exe=$root/usr/bin/tovar_orb
[ -x "$game_exe" ] || fail "no installed game"
as_user "$game_exe" --version | grep -q "^tovar_orb (Tovarinth ORB) " || fail "--version"

# A short stage of the player's own, beside the installed demo music.
cp "$root/usr/share/tovar_orb/data/morning.mid" "$home/stages/"
printf 'Short,Sub,Genre,Artist,morning.mid,,,120,1,,,0,120,%s\r\n' "--X-------C-------" |
    iconv -f UTF-8 -t CP932 >"$home/stages/short.sdt"
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home"

start_as_user() {  # start_as_user EXECUTABLE ARGS...: as $game
    exec_as_user "$@" >"$WORK/output.txt" 2>&1 &
    game=$!
    trap 'kill $game 2>/dev/null || true' EXIT
}

# --- the game on its demo stages ----------------------------------------------------------
start_as_user "$game_exe"
find_game_window
point_at_game
wait_for 30 title is_title
press space 0.3
wait_for 10 select is_select_whole
# The first demo stage's genre, in the panel: not the empty folder's message.
(($(count select 25 50 270 30 "rgb(0,255,0)" 15) > 30)) || fail "no demo stage on the select screen"

# The key configuration: B, one type to the right, Space keeps it in the user's folder.
# The arrow is tapped, not held: a held arrow steps the type every turn of the screen, and a
# tap counts once. A tap lost to a slow turn (the lane marks unchanged) is tapped again.
press b 0.3
sleep 0.8
shot key_type_0
for _ in 1 2 3; do
    xdotool key Right
    sleep 0.5
    shot key_type_1
    diff=$(compare -metric AE -crop 160x32+80+112 "$SHOTS/key_type_0.png" \
        "$SHOTS/key_type_1.png" null: 2>&1 || true)
    [ "${diff%% *}" != 0 ] && break
done
press space 0.3
wait_for 10 select_after_keys is_select_whole
settings=$home/.config/tovar_orb/setting.dat
[ -f "$settings" ] || fail "no setting.dat in the configuration folder ($(cat "$WORK/output.txt"))"
[ "$(od -An -c "$settings")" = "$(printf '1,"CVBNM"\r\n' | od -An -c)" ] ||
    fail "setting.dat holds $(od -An -c "$settings")"
[ "$(stat -c %a "$home/.config/tovar_orb")" = 700 ] || fail "the game's config folder is not 0700"
find "$root" -name setting.dat | grep -q . && fail "setting.dat was written into the install"

# The folder dialog, from the installed module; its cancel button's access key leaves it.
Title="ステージデータフォルダ選択"
xdotool keydown Return
wait_for_focused_dialog || { xdotool keyup Return; fail "Enter opened no folder dialog"; }
xdotool keyup Return
sleep 0.5
import -window "$dialog" "$SHOTS/folder_dialog.png"
xdotool key alt+c
for _ in $(seq 50); do
    find_dialog
    [ -z "$dialog" ] && break
    sleep 0.1
done
[ -z "$dialog" ] || fail "キャンセル(C) did not close the folder dialog"
alive "after the folder dialog"
close_and_wait "$window"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# The key set is read back from the configuration folder at the next start (type 1: C..M).
grep -q "CVBNM" "$settings" || fail "the key set is gone"

# --- a recorded play ----------------------------------------------------------------------
start_as_user "$game_exe" --play "$home/stages/short.sdt"
find_game_window
point_at_game
wait_for 60 result is_result
# The key set is now type 1: its first lane's key, C, quits.
press c 0.3
status=0
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game did not end after the result"
wait "$game" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "the direct play ended with status $status"
as_user "$game_exe" --records --csv >"$WORK/records.csv" || fail "--records: $(cat "$WORK/records.csv")"
grep -q '^"\?Short' "$WORK/records.csv" || fail "the play was not recorded: $(cat "$WORK/records.csv")"
[ -f "$home/.local/share/tovar_orb/records.sqlite3" ] || fail "no records in the data folder"

# --- the installed editor -----------------------------------------------------------------
rm -f "$home/audio.raw"
start_as_user "$root/usr/bin/qxe" "$home/stages/short.sdt"
editor=$game
timeout 20 bash -c "until xdotool search --onlyvisible --name '^QXE -Tovarinth Stage Editor- : short.sdt\$' >/dev/null 2>&1; do sleep 0.2; done" ||
    fail "the editor did not open the stage named on its command line ($(cat "$WORK/output.txt"))"
editor_window=$(xdotool search --onlyvisible --name '^QXE -Tovarinth Stage Editor- : short.sdt$' | head -1)
# F6 plays the stage's music through the sound module from ../lib: sound in the disk writer's
# file; F6 again stops it.
xdotool windowfocus --sync "$editor_window" key F6
sounding() { [ -f "$home/audio.raw" ] && [ "$(tr -d '\0' <"$home/audio.raw" | head -c 1 | wc -c)" = 1 ]; }
for _ in $(seq 100); do
    sounding && break
    sleep 0.1
done
sounding || fail "the installed editor played no music ($(cat "$WORK/output.txt"))"
xdotool windowfocus --sync "$editor_window" key F6
xdotool windowfocus --sync "$editor_window" key alt+e
started=""
for _ in $(seq 100); do
    for candidate in $(xdotool search --class '^tovar_orb$' 2>/dev/null || true); do
        started=$candidate
    done
    [ -n "$started" ] && break
    sleep 0.2
done
[ -n "$started" ] || fail "the start button started no game ($(cat "$WORK/output.txt"))"
game_pid=$(xprop -id "$started" _NET_WM_PID | awk '{print $3}')
[ "$(readlink "/proc/$game_pid/exe")" = "$game_exe" ] ||
    fail "the started game is $(readlink "/proc/$game_pid/exe"), not the installed one"
kill "$game_pid" "$editor" 2>/dev/null || true
wait "$editor" 2>/dev/null || true
trap - EXIT
echo "installed programs ok"
