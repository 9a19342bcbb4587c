"""Finds the tones in a raw sound file of SDL's disk writer and checks them against the beats
of a song whose every beat has its own pitch, a semitone above the one before
(scripts/demo/click.py, pitched_song).

    music_tones.py RAWFILE CHANNELS REPLAY_OUTPUT BEAT_MS FIRST_BEAT TONES [REFERENCE]

The first TONES tones heard are the beats FIRST_BEAT, FIRST_BEAT + 1, ..., each due BEAT_MS after
the one before from the play's start tick. A soundfont tunes its samples a little off their
keys, differently from one range of keys to the next, so the pitch of a beat is taken from a
play of the whole song: the keys heard are printed ("key N: K"), and with REFERENCE (that output of a whole play) each tone must
be nearest to its own beat's key there, within a third of a semitone. Prints one line per tone
and, last, "max_error_ms: E"; exits 1 when a tone is missing or not its beat's."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from music_onsets import onsets, read_fields, read_recording  # noqa: E402


def key_of(frames, start, rate):
    """The key of the tone that starts at `start`: its period by autocorrelation over 40 ms
    from 10 ms in (past the strike), the shortest period whose match is within 10 % of the best,
    refined between samples by a parabola through its neighbours."""
    window = frames[start + rate // 100:start + rate // 100 + rate // 25]
    lags = range(rate // 2500, rate // 150)
    scores = {}
    for lag in lags:
        scores[lag] = sum(window[i] * window[i + lag] for i in range(len(window) - lag))
    best = max(scores.values())
    # Local maxima only, so a lag next to the true period does not count as a peak.
    peaks = [lag for lag in lags if lag - 1 in scores and lag + 1 in scores and
             scores[lag] >= scores[lag - 1] and scores[lag] >= scores[lag + 1]]
    lag = next(lag for lag in peaks if scores[lag] >= 0.9 * best)
    left, middle, right = scores[lag - 1], scores[lag], scores[lag + 1]
    bend = left - 2 * middle + right
    period = lag + (0.5 * (left - right) / bend if bend else 0.0)
    return 69 + 12 * math.log2(rate / period / 440.0)


def main():
    raw, channels, replay, beat_ms, first_beat, tones = sys.argv[1:7]
    channels, beat_ms, first_beat, tones = int(channels), float(beat_ms), int(first_beat), int(tones)
    reference = read_fields(sys.argv[7]) if len(sys.argv) > 7 else None
    fields, frames = read_recording(raw, channels, replay)
    start_tick = int(fields["start_tick"])
    mixed = int(fields["output_frames_mixed"])
    music_tick = float(fields["music_start_tick"])
    rate = int(fields["output_rate"])
    lead = len(frames) - mixed
    music_frame = lead + int(fields["music_start_frame"])
    # The tones of the fastest rate come a third of a second apart.
    found = onsets(frames, rate, 50)
    if len(found) < tones:
        print(f"found {len(found)} tones, not {tones}", file=sys.stderr)
        sys.exit(1)
    worst = 0.0
    keys = []
    for n, frame in enumerate(found[:tones]):
        heard = music_tick + (frame - music_frame) * 1000.0 / rate
        due = start_tick + n * beat_ms
        error = heard - due
        worst = max(worst, abs(error))
        keys.append(key_of(frames, frame, rate))
        print(f"tone {n}: heard {heard:.2f} due {due:.2f} error {error:+.2f} ms")
        print(f"key {first_beat + n}: {keys[-1]:.2f}")
    print(f"max_error_ms: {worst:.2f}")
    wrong = []
    if reference is not None:
        known = {int(name[4:]): float(value) for name, value in reference.items()
                 if name.startswith("key ")}
        for n, key in enumerate(keys):
            beat = first_beat + n
            nearest = min(known, key=lambda b: abs(known[b] - key))
            if nearest != beat or abs(known[beat] - key) > 1 / 3:
                wrong.append(n)
    if wrong:
        print(f"tones {wrong} are not their beats' pitch", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
