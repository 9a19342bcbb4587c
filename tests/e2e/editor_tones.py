"""Finds the tones in a raw sound file of SDL's disk writer recorded while the editor played a
song whose every beat has its own pitch (scripts/demo/click.py), and checks that they are the
beats from FIRST_BEAT on, in order, BEAT_MS apart.

    editor_tones.py RAWFILE CHANNELS RATE BEAT_MS FIRST_BEAT TONES REFERENCE [MOST_MS]

REFERENCE holds "key N: K" lines, the key heard for beat N (music_tones.py's output of a whole
play); each tone must be nearest to its own beat's key there, within a third of a semitone. The
disk writer runs a little ahead of real time, but a sound device plays the frames one after
another at the output's rate, so the frames between two tones are the time between them. Prints
one line per tone and, last, "max_error_ms: E" (the worst gap's distance from BEAT_MS); exits 1
when a tone is missing, not its beat's, or a gap is more than MOST_MS (default 3) off."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from music_onsets import onsets, read_fields, read_frames  # noqa: E402
from music_tones import key_of  # noqa: E402


def main():
    raw, channels, rate, beat_ms, first_beat, tones, reference = sys.argv[1:8]
    most = float(sys.argv[8]) if len(sys.argv) > 8 else 3.0
    channels, rate, beat_ms = int(channels), int(rate), float(beat_ms)
    first_beat, tones = int(first_beat), int(tones)
    known = {int(name[4:]): float(value) for name, value in read_fields(reference).items()
             if name.startswith("key ")}
    frames = read_frames(raw, channels)
    found = onsets(frames, rate, 50)
    if len(found) < tones:
        print(f"found {len(found)} tones, not {tones}", file=sys.stderr)
        sys.exit(1)
    worst = 0.0
    wrong = []
    for n, frame in enumerate(found[:tones]):
        key = key_of(frames, frame, rate)
        beat = first_beat + n
        gap = (frame - found[n - 1]) * 1000.0 / rate if n > 0 else beat_ms
        worst = max(worst, abs(gap - beat_ms))
        print(f"tone {n}: frame {frame} gap {gap:.2f} ms key {key:.2f} (beat {beat}: "
              f"{known.get(beat, float('nan')):.2f})")
        nearest = min(known, key=lambda b: abs(known[b] - key))
        if nearest != beat or abs(known[beat] - key) > 1 / 3:
            wrong.append(n)
    print(f"max_error_ms: {worst:.2f}")
    if wrong:
        print(f"tones {wrong} are not their beats' pitch", file=sys.stderr)
        sys.exit(1)
    if worst > most:
        print(f"a gap is {worst:.2f} ms off {beat_ms} ms", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
