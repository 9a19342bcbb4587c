# Helpers shared by the editor's end-to-end scripts (sourced, not run on its own): waiting for
# the editor's windows, keys to its main window, and loading a stage by the keyboard.

fail() { echo "FAIL: $*"; exit 1; }

# wait_titled TITLE: the visible window of the editor ($editor) titled exactly TITLE, as $found.
wait_titled() {
    found=""
    local candidate
    for _ in $(seq 100); do
        for candidate in $(xdotool search --onlyvisible --pid "$editor" 2>/dev/null || true); do
            if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$1\""; then
                found=$candidate
            fi
        done
        [ -n "$found" ] && { sleep 0.5; return 0; }
        sleep 0.1
    done
    fail "no window titled $1"
}

gone() {  # gone WINDOW: waits until WINDOW is no longer shown
    for _ in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    fail "window $1 is still shown"
}

# wait_named PATTERN: waits up to 20 s for a visible window whose name matches PATTERN, and
# gives the first as $named; 1 when none comes. Each look is a new search whose errors are ignored:
# xdotool ends on the X error of a window that closes while it looks (a dialog just answered).
wait_named() {
    named=""
    for _ in $(seq 200); do
        named=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$named" ] && return 0
        sleep 0.1
    done
    return 1
}

# start_editor EXECUTABLE: starts it as $editor and waits for its main window, $main_window.
start_editor() {
    "$1" &
    editor=$!
    wait_named '^QXE -Tovarinth Stage Editor- : NewData$' || fail "no editor window"
    main_window=$named
    sleep 1
}

# With no window manager the editor window gets the keyboard back only when given it.
keys_to_main_window() {
    xdotool windowfocus --sync "$main_window"
    xdotool key "$@"
}

# load_stage_by_keys FILE: Alt+L, the file's path typed into the open dialog, Enter; fails
# unless the editor's caption then names the file. Leaves the open dialog as $found.
load_stage_by_keys() {
    keys_to_main_window alt+l
    wait_titled "ファイルを開く"
    xdotool type "$1"
    xdotool key Return
    gone "$found"
    wait_named "^QXE -Tovarinth Stage Editor- : $(basename "$1")\$" || fail "the stage was not loaded"
}
