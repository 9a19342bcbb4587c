#!/usr/bin/env bash
# The real qxe on Xvfb: it starts with its caption and its fixed size, a click on a note cell
# marks it, and a second start shows the warning and ends while the first goes on.
set -euo pipefail
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] || { echo "no qxe in $BIN"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"  # the instance lock of this test only
mkdir -p "$WORK/config" "$WORK/share" "$WORK/state"
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/share XDG_STATE_HOME=$WORK/state
export XDG_CACHE_HOME=$WORK/cache
cd "$WORK"

first=""
second=""
cleanup() {
    [ -n "$second" ] && kill "$second" 2>/dev/null || true
    [ -n "$first" ] && kill "$first" 2>/dev/null || true
}
trap cleanup EXIT

source "$SRC/tests/e2e/editor_common.bash"

"$BIN/qxe" &
first=$!
wait_named '^QXE -Tovarinth Stage Editor- : NewData$' || fail "no window with the start caption"
main_window=$named
sleep 1
import -window "$main_window" "$WORK/main_window.png"
size=$(identify -format '%wx%h' "$WORK/main_window.png")
# The form, 671 x 471, and the music panel of 262 to its right.
[ "$size" = "933x471" ] || fail "the window is $size, not 933x471"

# Brightness 0..255 of one pixel of a screenshot.
brightness() { convert "$WORK/$1" -format "%[fx:round(255*p{$2,$3}.intensity)]" info:; }

# The note cell of position 0002, lane C: white inside before the click, marked after it.
cell_x=$((68 + 2 * 40 + 16))
cell_y=$((32 + 2 * 20 + 8))
[ "$(brightness main_window.png $cell_x $cell_y)" -gt 240 ] || fail "the empty cell is not white"
xdotool mousemove --window "$main_window" $cell_x $cell_y click 1
sleep 1
import -window "$main_window" "$WORK/marked.png"
# Dark pixels inside the cell, its border left out.
dark=$(convert "$WORK/marked.png" -crop 27x11+$((68 + 80 + 3))+$((32 + 40 + 3)) -threshold 50% \
       -negate -format '%[fx:mean*w*h]' info:)
[ "${dark%.*}" -gt 20 ] || fail "the clicked cell shows no mark ($dark dark pixels)"

"$BIN/qxe" &
second=$!
wait_named '^TovarinthStageEditor$' || fail "the second start shows no message"
box=$named
sleep 1
import -window "$box" "$WORK/second.png" || true
# Answer OK; the box may be mapped again while Qt settles, so look it up on every try.
for _ in $(seq 50); do
    kill -0 "$second" 2>/dev/null || break
    for id in $(xdotool search --onlyvisible --name '^TovarinthStageEditor$' 2>/dev/null); do
        xdotool key --window "$id" Return 2>/dev/null || true
    done
    sleep 0.2
done
kill -0 "$second" 2>/dev/null && fail "the second instance did not end"
wait "$second" || true
second=""
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
# The click marked a note: the caption carries the mark of unsaved work.
[ -n "$(xdotool search --onlyvisible --name '^QXE -Tovarinth Stage Editor- : NewData \*$')" ] \
    || fail "the first window is gone"
echo "screenshots in $WORK"
