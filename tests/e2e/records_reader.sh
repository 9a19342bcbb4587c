#!/usr/bin/env bash
# `tovar_orb --records` only reads, on the real game run by an ordinary user (when the test runs
# as root, it runs everything as the user "nobody", for whom file permissions hold): with no
# file it says so, creates nothing and ends with status 1; a pipe, a device and a file far
# larger than any records answer at once with a reason; after a real whole play it reads the
# file in a folder the user cannot write and from a file the user cannot write, and leaves no
# "-wal" or "-shm" file; a play after those reads is recorded as usual (a reader never leaves a
# file that stops a writer).
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop xwininfo import convert iconv setpriv
[[ -x $BIN/tovar_orb ]] || fail "tovar_orb is not built"

if [[ $(id -u) == 0 && -z ${RECORDS_READER_AS_USER:-} ]]; then
    # A folder of the user's own for everything the test makes; the report comes back to $WORK.
    rm -rf "$WORK" && mkdir -p "$WORK"
    home=$(mktemp -d)
    chown nobody: "$home"
    trap 'rm -rf "$home"' EXIT
    status=0
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        env RECORDS_READER_AS_USER=1 WORK="$home/work" HOME="$home" \
        bash "$0" >"$WORK/as_user.txt" 2>&1 || status=$?
    cat "$WORK/as_user.txt"
    cp -r "$home/work/shots" "$WORK/" 2>/dev/null || true
    exit "$status"
fi

fresh_work
SHOTS=${SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
sound_to_file
copy_game_with titlebg.png morning.mid
stage=$data/00_reader.sdt
printf 'Reader,Sub,Genre,Artist,morning.mid,,,120,1,,,0,120,%s\r\n' \
    "--X-------C-------" | iconv -f UTF-8 -t CP932 >"$stage"
folder=$XDG_DATA_HOME/tovar_orb
records=$folder/records.sqlite3
echo "as $(id -un), uid $(id -u)"

# report [ARGUMENT...]: the CSV report within 5 s; its output in $out, its status in $status.
report() {
    status=0
    out=$(timeout 5 "$WORK/game/tovar_orb" --records --csv "$@" 2>&1) || status=$?
    ((status != 124)) || fail "the report did not answer within 5 s: $out"
}

companions() { ls -A "$folder" | grep -E -- '-(wal|shm|journal)$' || true; }

whole_play() {  # whole_play NAME: tovar_orb --play of the stage to its result, Z ends it
    "$WORK/game/tovar_orb" --play "$stage" >"$WORK/output.txt" 2>&1 &
    game=$!
    trap 'kill $game 2>/dev/null || true' EXIT
    find_game_window
    point_at_game
    wait_for 60 "$1" is_result
    press z 0.3
    for _ in $(seq 100); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null && fail "the game did not end after $1"
    wait "$game" || fail "the play $1 ended with status $?"
    trap - EXIT
}

# --- no file, and paths that are no records file --------------------------------------------

report
((status == 1)) && [[ $out == *"no records yet"* ]] || fail "with no file: $status $out"
[[ ! -e $folder ]] || fail "the report made the data folder"

mkdir -p "$folder"
mkfifo "$records"
report
((status == 1)) && [[ $out == *"not a regular file"* ]] || fail "with a pipe: $status $out"
rm "$records"
ln -s /dev/zero "$records"
report
((status == 1)) && [[ $out == *"not a regular file"* ]] || fail "with /dev/zero: $status $out"
rm "$records"
truncate -s 3G "$records"
report
((status == 1)) && [[ $out == *"far too large"* ]] || fail "with a 3 GB file: $status $out"
rm -rf "$folder"

# --- a real file, read where nothing can be written -----------------------------------------

whole_play whole_1
report
((status == 0)) || fail "after a play: $status $out"
first=$out
[[ $(sed -n 2p <<<"$first") =~ ^Reader,normal,0,F,1, ]] || fail "the play's line: $first"
[[ -z $(companions) ]] || fail "the game left $(companions)"
sum=$(sha256sum <"$records")

chmod 555 "$folder"
report
((status == 0)) && [[ $out == "$first" ]] || fail "in a read-only folder: $status $out"
chmod 755 "$folder"
chmod 444 "$records"
report
((status == 0)) && [[ $out == "$first" ]] || fail "from a read-only file: $status $out"
chmod 644 "$records"
report
((status == 0)) && [[ $out == "$first" ]] || fail "in a writable folder: $status $out"
[[ -z $(companions) ]] || fail "the reports left $(companions)"
[[ $(sha256sum <"$records") == "$sum" ]] || fail "the reports changed the file"

# --- a writer after the readers --------------------------------------------------------------

whole_play whole_2
report
[[ $(sed -n 2p <<<"$out") =~ ^Reader,normal,0,F,2, ]] || fail "the play after the reports: $out"
echo "PASS"
