#!/usr/bin/env bash
# The game's and the editor's own files on the real programs, where another user or a mistake has
# put something in their way:
# - a runtime folder open to everybody (0777), with the click track's name planted as a link to a
#   file of the player's and the lock's name as a link: the game starts, F7 writes the click track
#   into the private folder in the cache folder, and both links' targets stay untouched; a second
#   start says so on standard error, and a second --play ends with status 1;
# - (as root) a runtime folder of another user: not used either;
# - a read-only preferences.ini and a binary 100 MB one: F10 changes the window but the file stays
#   as it was, and the game says once why;
# - the editor's list of test plays as a named pipe, a link to /dev/zero and a sparse gigabyte:
#   the editor starts at once; a list naming files of similar names removes only the one it made;
# - a recovery copy far too large: the editor says so at its start and keeps it aside;
# - the recovery copy's name planted as a link: the copy replaces the link, not its target.
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop import convert
[[ -x $BIN/tovar_orb && -x $BIN/qxe ]] || fail "tovar_orb or qxe is not built"
fresh_work
SHOTS=$WORK/shots
mkdir -p "$SHOTS"
copy_game_with_demo_stages
sound_to_file
export XDG_CACHE_HOME=$WORK/cache
private=$XDG_CACHE_HOME/tovarinth-runtime
precious=$WORK/precious.txt
printf 'the player'\''s own file\n' >"$precious"

mode_of() { stat -c %a "$1"; }
unchanged() {  # unchanged WHAT: the player's file is as it was
    [ "$(cat "$precious")" = "the player's own file" ] || fail "$1: the player's file was written"
}

# --- a runtime folder open to everybody, with links planted in it --------------------------------
shared=$WORK/shared
mkdir -p "$shared/tovar_orb"
chmod 777 "$shared" "$shared/tovar_orb"
ln -s "$precious" "$shared/tovar_orb/click.mid"
ln -s "$WORK/lock-made-here" "$shared/tovar_orb.lock"
export XDG_RUNTIME_DIR=$shared

start_game "$WORK/game/tovar_orb"
find_game_window
wait_for 10 title is_title
[ -f "$private/tovar_orb.lock" ] || fail "no lock in the private runtime folder"
[ "$(mode_of "$private")" = 700 ] || fail "the private runtime folder is $(mode_of "$private")"
[ ! -e "$WORK/lock-made-here" ] || fail "the lock was made through the planted link"

# A second start: refused with a word on standard error; a second --play ends with status 1.
set +e
timeout 10 "$WORK/game/tovar_orb" >"$WORK/second.txt" 2>&1
second=$?
timeout 10 "$WORK/game/tovar_orb" --play "$WORK/game/data/01_morning.sdt" >"$WORK/second-play.txt" 2>&1
second_play=$?
set -e
((second == 0)) || fail "a second start ended with status $second"
grep -q "already running" "$WORK/second.txt" || fail "a second start said nothing"
((second_play == 1)) || fail "a second --play ended with status $second_play"
grep -q "already running" "$WORK/second-play.txt" || fail "a second --play said nothing"
echo "second start: $(cat "$WORK/second.txt"); --play: status $second_play"

point_at_game
press space
wait_for 10 select is_select_whole
press F7
for _ in $(seq 50); do
    [ -f "$private/tovar_orb/click.mid" ] && break
    sleep 0.1
done
# The calibration screen with its click track playing: the white line (not the yellow "CANNOT BE
# WRITTEN") under its cyan title.
is_calibration_playing() {
    (($(count "$1" 50 16 200 28 "rgb(0,255,255)" 8) > 40)) &&
        (($(count "$1" 30 58 260 16 white 8) > 40)) &&
        (($(count "$1" 30 58 260 16 yellow 8) == 0))
}
wait_for 10 calibration is_calibration_playing
[ "$(head -c 4 "$private/tovar_orb/click.mid")" = MThd ] || fail "no click track in $private"
[ "$(mode_of "$private/tovar_orb")" = 700 ] || fail "the click track's folder is not private"
[ -L "$shared/tovar_orb/click.mid" ] || fail "the planted link was touched"
unchanged "F7"
echo "F7: the click track went to $private/tovar_orb/click.mid; the planted link's target is untouched"
press Escape
close_and_wait "$window"
((status == 0)) || fail "the game ended with status $status"

# --- a runtime folder of another user, private to that user ---------------------------------------
if [ "$(id -u)" = 0 ]; then
    foreign=$WORK/foreign
    mkdir -p "$foreign"
    chmod 700 "$foreign"
    chown 65534:65534 "$foreign"
    export XDG_RUNTIME_DIR=$foreign
    rm -rf "$private"
    start_game "$WORK/game/tovar_orb"
    find_game_window
    wait_for 10 title_foreign is_title
    [ -f "$private/tovar_orb.lock" ] || fail "another user's runtime folder was used"
    [ -z "$(ls -A "$foreign")" ] || fail "something was made in another user's runtime folder"
    close_and_wait "$window"
    echo "another user's runtime folder: not used"
else
    echo "SKIP: only root can give a runtime folder to another user"
fi
export XDG_RUNTIME_DIR=$WORK/run

# --- preferences the player protected --------------------------------------------------------------
prefs=$XDG_CONFIG_HOME/tovar_orb/preferences.ini
mkdir -p "$(dirname "$prefs")"
for kind in read-only binary; do
    rm -f "$prefs"
    if [ $kind = read-only ]; then
        printf 'scale = 1\n' >"$prefs"
        chmod 444 "$prefs"
    else
        truncate -s 100M "$prefs"
    fi
    before=$(stat -c '%s %Y %a' "$prefs")
    start_game "$WORK/game/tovar_orb"
    find_game_window
    wait_for 10 "title_$kind" is_title
    point_at_game
    press F10
    sleep 1
    press F10
    sleep 1
    close_and_wait "$window"
    [ "$(stat -c '%s %Y %a' "$prefs")" = "$before" ] || fail "$kind preferences.ini was replaced"
    told=$(grep -c "preferences cannot be kept" "$WORK/output.txt" || true)
    ((told == 1)) || fail "$kind: told $told times: $(cat "$WORK/output.txt")"
    echo "$kind preferences.ini kept: $(grep "cannot be kept" "$WORK/output.txt")"
done
rm -f "$prefs"

# --- the editor's state folder ----------------------------------------------------------------------
source "$SRC/tests/e2e/editor_common.bash"
state=$XDG_STATE_HOME/qxe
mkdir -p "$state"
chmod 700 "$state"
list=$state/test-plays
docs=$WORK/docs
mkdir -p "$docs/real"
ln -s "$docs/real" "$docs/linked"

# stop_editor: ends $editor.
stop_editor() {
    kill "$editor" 2>/dev/null || true
    wait "$editor" 2>/dev/null || true
    trap - EXIT
}
editor=""
trap 'kill $editor 2>/dev/null || true' EXIT

for kind in pipe zero huge; do
    rm -f "$list"
    case $kind in
        pipe) mkfifo "$list" ;;
        zero) ln -s /dev/zero "$list" ;;
        huge) truncate -s 1G "$list" ;;
    esac
    started=$SECONDS
    start_editor "$BIN/qxe"
    trap 'kill $editor 2>/dev/null || true' EXIT
    echo "a list that is a $kind: the editor is up after $((SECONDS - started)) s"
    ps -o rss= -p "$editor" | awk '{ if ($1 > 400000) exit 1 }' || fail "$kind: the list was read"
    stop_editor
done

made=$docs/.qxe-testplay-Ab12Cd.sdt
similar=("$docs/.qxe-testplay-user-important.sdt" "$docs/real/.qxe-testplay-Zz99Zz.sdt"
    "$docs/.qxe-testplay-Ww22Ww.sdt")
for file in "$made" "${similar[@]:0:2}"; do printf 'stage\r\n' >"$file"; done
ln -s "$precious" "${similar[2]}"
mkdir "$docs/.qxe-testplay-Qq11Qq.sdt"
printf '%s\n' "$made" "${similar[0]}" "$docs/linked/.qxe-testplay-Zz99Zz.sdt" "${similar[2]}" \
    "$docs/.qxe-testplay-Qq11Qq.sdt" >"$list"
start_editor "$BIN/qxe"
stop_editor
[ ! -e "$made" ] || fail "the listed temporary stage was not removed"
for file in "${similar[@]}" "$docs/.qxe-testplay-Qq11Qq.sdt"; do
    [ -e "$file" ] || [ -L "$file" ] || fail "$file was removed"
done
unchanged "the list"
echo "the editor's start removed only the temporary stage it made"

# A recovery copy far too large: said at the start, and kept aside.
recovery=$state/recovery.txt
head -c 30M /dev/zero | tr '\0' 'Z' >"$recovery"
"$BIN/qxe" &
editor=$!
wait_titled TovarinthStageEditor
import -window root "$SHOTS/refused-copy.png"
# OK; the box may be mapped again while Qt settles, so it is looked up on every try.
for _ in $(seq 50); do
    boxes=$(xdotool search --onlyvisible --name '^TovarinthStageEditor$' 2>/dev/null || true)
    [ -z "$boxes" ] && break
    for id in $boxes; do
        xdotool windowfocus --sync "$id" key Return 2>/dev/null || true
    done
    sleep 0.2
done
main_window=$(timeout 20 xdotool search --sync --onlyvisible \
    --name '^QXE -Tovarinth Stage Editor- : NewData$' | head -n1) || fail "no editor window"
[ "$(stat -c %s "$recovery.refused-1")" = $((30 * 1024 * 1024)) ] || fail "the copy was not kept"
echo "a recovery copy of 30 MB: told of at the start and kept as $recovery.refused-1"

# The recovery copy's name planted as a link while the editor runs (at its start, a link there
# is refused and kept aside as above): a note put by the keyboard is kept in a copy over it.
ln -s "$precious" "$recovery"
xdotool mousemove --window "$main_window" $((68 + 2 * 40 + 16)) $((32 + 2 * 20 + 8)) click 1
sleep 1
keys_to_main_window z
import -window root "$SHOTS/note-put.png"
# A note is no command: the copy follows within the ten seconds of the editor's timer.
for _ in $(seq 150); do
    [ -L "$recovery" ] || break
    sleep 0.1
done
[ -f "$recovery" ] && [ ! -L "$recovery" ] || fail "no recovery copy in place of the link"
unchanged "the recovery copy"
stop_editor
echo "the recovery copy replaced the planted link; its target is untouched"
echo "all cases done; screenshots in $SHOTS"
