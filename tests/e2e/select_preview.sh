#!/usr/bin/env bash
# The music select screen of the real tovar_orb with SDL's disk audio driver: the shown stage's
# music is heard within 2 s, a MIDI stage's and then an MP3 stage's; "/" then "mp3" then Enter
# selects the stage titled with "ＭＰ３" (full width), and Z plays it, as the records then show.
# Runs on its own Xvfb with BIN, SRC and WORK set.
set -euo pipefail
: "${BIN:?}" "${SRC:?}" "${WORK:?}"
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool import convert iconv
fresh_work
SHOTS=${SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
sound_to_file

copy_game_with titlebg.png morning.mid neon.mp3 01_morning.sdt 02_neon.sdt
# Two notes at 120 BPM: a play of about two seconds that ends in its result without a key.
printf 'ＭＰ３ Short Run,Sub,Genre,Artist,neon.mp3,,,120,1,,,0,120,%s\r\n' \
    "--X-------C-------" | iconv -f UTF-8 -t CP932 >"$data/03_short.sdt"

# frames: the frames the disk driver has written so far (16-bit stereo).
frames() { echo $(($(stat -c %s "$SDL_DISKAUDIOFILE") / 4)); }
# heard NAME FROM UNTIL: some tenth of a second between the two frames is plainly not silent.
heard() {
    "$python" - "$SDL_DISKAUDIOFILE" "$2" "$3" <<'PY' || fail "$1: no preview heard"
import math, os, sys
sys.path.insert(0, os.path.join(os.environ["SRC"], "tests/e2e"))
from music_onsets import read_recording
_, frames = read_recording(sys.argv[1], 2, os.devnull)
first, last = int(sys.argv[2]), min(int(sys.argv[3]), len(frames))
window = 4410
loudest = max((math.sqrt(sum(v * v for v in frames[i:i + window]) / window)
               for i in range(first, max(first + 1, last - window), window)), default=0)
print(f"loudest tenth of a second: {loudest:.0f}")
sys.exit(0 if loudest > 300 else 1)
PY
}

start_game "$WORK/game/tovar_orb"
find_game_window
point_at_game
wait_for 30 title is_title
press space 0.3
wait_for 10 select is_select_whole

# The first stage (MIDI) is shown: its preview within 2 s.
from=$(frames)
sleep 2
heard "the MIDI stage" "$from" "$(frames)"

# The next stage (MP3): the MIDI preview fades out at the step, so the second after the first
# half second is the MP3's.
press c
from=$(frames)
sleep 2
heard "the MP3 stage" $((from + 22050)) "$(frames)"

# The search line: typed text finds the full-width title; Enter keeps it; Z plays it.
press slash
sleep 0.3
xdotool type --delay 120 mp3
sleep 0.3
shot search
press Return
sleep 0.5
press z 0.3
wait_for 30 result is_result
xdotool getwindowname "$window" >"$WORK/caption.txt" || true
"$WORK/game/tovar_orb" --records --csv >"$WORK/records.csv" 2>"$WORK/records.err" ||
    fail "--records --csv ended with $? ($(cat "$WORK/records.err"))"
grep -q "ＭＰ３ Short Run" "$WORK/records.csv" || fail "the searched stage was not played: $(cat "$WORK/records.csv")"
# The scan kept the headers for the next start in a private folder of the cache folder.
cache=$XDG_CACHE_HOME/tovar_orb
[[ $(stat -c %a "$cache") == 700 ]] || fail "the header cache's folder is not private"
grep -q "ＭＰ３ Short Run" "$cache/stage_headers.cache" || fail "no header cache"
echo "PASS"
