#!/usr/bin/env bash
# The demo stages of data/ as a player meets them: each one loads (the scrambled one too) and
# AUTO plays it to its end with every note GREAT, rank "MAX"; and in each plain stage with MIDI
# music the BPM pairs are the MIDI file's tempo changes and every chart note falls on a note of
# the music, so the notes land on the beat.
set -euo pipefail

: "${BIN:?}" "${SRC:?}"
if [[ ! -x $BIN/tovar-replay ]]; then
    echo "FAIL: tovar-replay is not built in $BIN"
    exit 1
fi

shopt -s nullglob
stages=("$SRC"/data/*.sdt "$SRC"/data/*.sdx)
((${#stages[@]} >= 4)) || { echo "FAIL: only ${#stages[@]} demo stages"; exit 1; }

failures=0
for stage in "${stages[@]}"; do
    out=$("$BIN/tovar-replay" "$stage" --mode auto) || {
        echo "FAIL: $(basename "$stage"): tovar-replay failed"
        failures=$((failures + 1))
        continue
    }
    value() { awk -F': ' -v k="$1" '$1 == k {print $2}' <<<"$out"; }
    notes=$(value notes) great=$(value great) end=$(value end) rank=$(value rank)
    echo "$(basename "$stage"): $(value title) | notes $notes, great $great, end $end, rank $rank"
    if [[ $end != finished || $rank != '"MAX"' || $great != "$notes" || ${notes:-0} -le 0 ]]; then
        echo "FAIL: $(basename "$stage") is not played to its end with every note GREAT"
        failures=$((failures + 1))
    fi
done

python3 - "$SRC/data" <<'EOF' || failures=$((failures + 1))
import glob, os, struct, sys


def read_midi(path):
    """Tempo changes as (tick, bpm) and the ticks of every note-on."""
    data = open(path, "rb").read()
    assert data[:4] == b"MThd"
    division = struct.unpack(">H", data[12:14])[0]
    tempos, onsets, at = [], set(), 8 + struct.unpack(">I", data[4:8])[0]
    while at < len(data):
        size = struct.unpack(">I", data[at + 4:at + 8])[0]
        track, at = data[at + 8:at + 8 + size], at + 8 + size
        i, tick, status = 0, 0, 0
        while i < len(track):
            delta = 0
            while True:
                b = track[i]; i += 1
                delta = (delta << 7) | (b & 0x7F)
                if b < 0x80:
                    break
            tick += delta
            if track[i] >= 0x80:
                status = track[i]; i += 1
            if status == 0xFF:
                kind, length = track[i], track[i + 1]; i += 2
                if kind == 0x51:
                    micros = int.from_bytes(track[i:i + 3], "big")
                    tempos.append((tick, 60_000_000 / micros))
                i += length
            elif status in (0xF0, 0xF7):
                length = track[i]; i += 1 + length
            else:
                kind = status & 0xF0
                args = 1 if kind in (0xC0, 0xD0) else 2
                if kind == 0x90 and track[i + 1] > 0:
                    onsets.add(tick)
                i += args
    return division // 4, tempos, onsets


bad = 0
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.sdt"))):
    raw = open(path, "rb").read()
    assert raw.endswith(b"\r\n") and raw.count(b"\n") == 1, f"{path}: not one CR LF line"
    fields = raw[:-2].decode("cp932").split(",")
    music, pairs, chart = fields[4], fields[11:-1], fields[-1]
    bpm = [(int(pairs[k]), int(pairs[k + 1])) for k in range(0, len(pairs), 2)]
    name = os.path.basename(path)
    if not music.endswith(".mid"):
        continue
    per_position, tempos, onsets = read_midi(os.path.join(sys.argv[1], music))
    midi_bpm = [(tick // per_position, round(b)) for tick, b in tempos]
    if midi_bpm != bpm:
        print(f"FAIL: {name}: BPM pairs {bpm}, the music's tempo changes {midi_bpm}")
        bad += 1
    off_beat = [p for p, c in enumerate(chart) if c != "-" and p * per_position not in onsets]
    if off_beat:
        print(f"FAIL: {name}: chart notes with no note of the music at positions {off_beat[:10]}")
        bad += 1
    if midi_bpm == bpm and not off_beat:
        print(f"{name}: BPM pairs {bpm} match {music}; "
              f"{sum(c != '-' for c in chart)} notes on notes of the music")
sys.exit(1 if bad else 0)
EOF

((failures == 0)) || { echo "FAIL: $failures problem(s)"; exit 1; }
