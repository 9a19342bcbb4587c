# Helpers shared by the shell's end-to-end scripts (sourced, not run on its own): tools,
# a private copy of the game, finding its windows, and closing it like a window manager does.

# require TOOL...: fail the test when a tool is missing (scripts/bootstrap installs them all).
require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
    done
    python=$(command -v /usr/bin/python3 || command -v python3) ||
        { echo "FAIL: no python3"; exit 1; }
}

# A fresh $WORK with a lock folder of its own, apart from a game the user runs.
fresh_work() {
    rm -rf "$WORK"
    mkdir -p "$WORK/run" "$WORK/game"
    chmod 700 "$WORK/run"
    export XDG_RUNTIME_DIR="$WORK/run"
}

# A private copy of the game and its demo stage folder in $WORK/game, with no "setting.dat",
# so that the settings are written beside it and not into the build.
copy_game_with_demo_stages() {
    cp "$BIN/tovar_orb" "$WORK/game/"
    cp -r "$BIN/data" "$WORK/game/data"
    rm -f "$WORK/game/data/setting.dat"
}

# start_game EXECUTABLE: starts it in the background as $game, killed on exit.
start_game() {
    [ -x "$1" ] || { echo "FAIL: $1 is not built"; exit 1; }
    "$1" >"$WORK/output.txt" 2>&1 &
    game=$!
    trap 'kill $game 2>/dev/null || true' EXIT
}

# The game window of the running game, as $window.
find_game_window() {
    window=$(timeout 20 xdotool search --sync --class '^tovar_orb$' | head -1)
    [ -n "$window" ] || { echo "no game window"; exit 1; }
}

# find_window_titled TITLE: a window of $game whose title is exactly TITLE, as $found.
find_window_titled() {
    found=""
    local candidate
    for _ in $(seq 100); do
        for candidate in $(xdotool search --pid "$game" 2>/dev/null || true); do
            if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$1\""; then
                found=$candidate
            fi
        done
        [ -n "$found" ] && return
        sleep 0.1
    done
    echo "no window titled $1"
    cat "$WORK/output.txt"
    exit 1
}

# close_and_wait WINDOW: the close button of WINDOW; sets $closed_ms and $status of $game.
close_and_wait() {
    closed_ms=$("$python" "$SRC/tests/e2e/shell_close_window.py" "$1" "$game" 5) ||
        { echo "close: $closed_ms"; exit 1; }
    status=0
    wait "$game" || status=$?
    trap - EXIT
}
