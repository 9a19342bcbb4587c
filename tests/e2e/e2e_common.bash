# Helpers shared by the game's end-to-end scripts (sourced, not run on its own): tools,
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

# A fresh $WORK with a lock folder and user folders of its own, apart from a game the user
# runs and from the user's preferences.
fresh_work() {
    rm -rf "$WORK"
    mkdir -p "$WORK/run" "$WORK/game"
    chmod 700 "$WORK/run"
    export XDG_RUNTIME_DIR="$WORK/run"
    private_user_folders
}

# copy_game_program FOLDER: the game's executable and its dialogs module, which it loads from
# beside itself when the first dialog opens.
copy_game_program() {
    cp "$BIN/tovar_orb" "$BIN/tovar_orb_dialogs.so" "$1/"
}

# A private copy of the game and its demo stage folder in $WORK/game, with no "setting.dat",
# so that the settings are written beside it and not into the build.
copy_game_with_demo_stages() {
    copy_game_program "$WORK/game"
    cp -r "$BIN/data" "$WORK/game/data"
    rm -f "$WORK/game/data/setting.dat"
}

# copy_game_with FILE...: a private copy of the game in $WORK/game with only the named files of
# the demo stage folder in $data ($WORK/game/data), for scripts that write their own stages.
copy_game_with() {
    data=$WORK/game/data
    mkdir -p "$data"
    copy_game_program "$WORK/game"
    local name
    for name in "$@"; do
        cp "$BIN/data/$name" "$data/"
    done
}

# The game's sound goes to a file in $WORK instead of a sound card.
sound_to_file() {
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/audio.raw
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

# find_window_named NAME_TEXT WHAT: a window of $game whose _NET_WM_NAME line holds NAME_TEXT,
# as $found, waited for up to 10 s; WHAT says in the failure which window was looked for.
find_window_named() {
    found=""
    local candidate
    for _ in $(seq 100); do
        for candidate in $(xdotool search --pid "$game" 2>/dev/null || true); do
            if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -qF "$1"; then
                found=$candidate
            fi
        done
        [ -n "$found" ] && return
        sleep 0.1
    done
    echo "no window $2"
    cat "$WORK/output.txt"
    exit 1
}

# find_window_titled TITLE: a window of $game whose title is exactly TITLE, as $found.
find_window_titled() {
    find_window_named "= \"$1\"" "titled $1"
}

# find_window_starting TEXT: a window of $game whose title starts with TEXT, as $found.
find_window_starting() {
    find_window_named "= \"$1" "whose title starts with $1"
}

# geometry_of WINDOW: "x y width height" on the screen.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Settings, data and state folders of the test's own, so that the game writes nothing of the
# user's.
private_user_folders() {
    mkdir -p "$WORK/config" "$WORK/share" "$WORK/state" "$WORK/cache"
    export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/share XDG_STATE_HOME=$WORK/state
    export XDG_CACHE_HOME=$WORK/cache
}

# The pointer rests on the game window, which has the keyboard, as a player's would: keys reach
# the game even while nobody has given it the keyboard.
point_at_game() {
    xdotool mousemove --window "$window" 160 160
    xdotool windowfocus --sync "$window"
    sleep 1
}

# close_and_wait WINDOW: the close button of WINDOW; sets $closed_ms and $status of $game.
close_and_wait() {
    closed_ms=$("$python" "$SRC/tests/e2e/close_window.py" "$1" "$game" 5) ||
        { echo "close: $closed_ms"; exit 1; }
    status=0
    wait "$game" || status=$?
    trap - EXIT
}

# --- checks on the game's screen ---------------------------------------------------------------
# They use $game (start_game), $window (find_game_window) and $SHOTS, the script's folder of
# screenshots.

# fail REASON: the test fails, with what the game printed when there is such a file.
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/output.txt" ] && cat "$WORK/output.txt"
    exit 1
}

repeat() {  # repeat TEXT COUNT
    local out="" i
    for ((i = 0; i < $2; i++)); do out+=$1; done
    printf '%s' "$out"
}

shot() {  # shot NAME: the window's 320 x 320 drawing area
    import -window "$window" "$SHOTS/$1.png"
}

# count NAME X Y W H COLOUR [FUZZ]: pixels of about that colour in the rectangle.
count() {
    convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-12}%" -fill black \
        +opaque "$6" -fill white -opaque "$6" -format '%[fx:round(mean*w*h)]' info:
}

alive() {  # alive WHAT: fails when the game has ended
    kill -0 "$game" 2>/dev/null || fail "the game ended: $1"
}

# press KEY [SECONDS]: held for about one turn of a screen that polls ten times a second, so
# that it acts once or not at all; the checks never count on how many steps a press made.
press() {
    xdotool keydown "$1"
    sleep "${2:-0.08}"
    xdotool keyup "$1"
}

# wait_for SECONDS NAME CHECK...: takes the screenshot NAME until CHECK NAME succeeds.
wait_for() {
    local limit=$1 name=$2 start=$SECONDS
    shift 2
    while ((SECONDS - start < limit)); do
        alive "waiting for $name"
        shot "$name"
        "$@" "$name" && return 0
        sleep 0.3
    done
    fail "no $name after $limit s (last screenshot: $SHOTS/$name.png)"
}

# The screens, each known by a few pixels of its own colours.
Green="rgb(0,255,0)"

is_title() {  # the green subtitle on the title picture
    (($(count "$1" 60 8 200 22 "$Green") > 40))
}

is_play() {  # the header band's score text and the green lane marks under it
    (($(count "$1" 16 4 120 20 white 10) > 30)) &&
        (($(count "$1" 16 64 288 32 "$Green" 15) > 100))
}

is_result() {  # the green heading
    (($(count "$1" 50 10 220 24 "$Green") > 80))
}

# The music select screen drawn whole, in the normal mode: its cyan title and both sides of the
# panel's white frame (where a dialog stood, the window stays black until the game draws again).
is_select_whole() {
    (($(count "$1" 50 16 200 28 "rgb(0,255,255)" 8) > 40)) &&
        (($(count "$1" 20 60 1 140 white 8) > 130)) &&
        (($(count "$1" 299 60 1 140 white 8) > 130))
}

# The visible window of $game titled exactly $Title (a dialog) as $dialog, or nothing; unlike
# find_window_titled it does not wait.
find_dialog() {
    dialog=""
    local candidate
    for candidate in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null || true); do
        if xprop -id "$candidate" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$Title\""; then
            dialog=$candidate
        fi
    done
}

# Waits up to 5 s for the dialog (find_dialog) to be open and have the keyboard; fails the
# return status when it never does.
wait_for_focused_dialog() {
    for _ in $(seq 50); do
        find_dialog
        [ -n "$dialog" ] && [ "$(xdotool getwindowfocus)" = "$dialog" ] && return 0
        sleep 0.1
    done
    [ -n "$dialog" ]
}
