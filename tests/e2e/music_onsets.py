"""Finds the clicks in a raw sound file of SDL's disk writer (signed 16-bit frames of the given
number of channels) and sets them against the chart's beats.

    music_onsets.py RAWFILE CHANNELS REPLAY_OUTPUT BEAT_MS BEATS

REPLAY_OUTPUT is what tovar-replay --real printed: start_tick, music_start_frame,
music_start_tick, output_rate, output_frames_mixed. Prints one line per click (frame, heard tick, beat tick, error in
ms) and, last, "max_error_ms: E". Exits 1 when the clicks are not the expected number of beats."""

import array
import sys


def read_fields(path):
    fields = {}
    with open(path) as f:
        for line in f:
            name, _, value = line.partition(": ")
            fields[name] = value.strip()
    return fields


def onsets(frames, rate, quiet_ms=200):
    """A click starts at the first frame above 3 % of the loudest one after at least 200 ms
    (or quiet_ms) below it: the clicks are half a second apart and die away well within that."""
    peak = max(abs(v) for v in frames)
    level = peak * 3 // 100
    quiet = rate * quiet_ms // 1000
    found = []
    last_loud = -quiet
    for i, v in enumerate(frames):
        if abs(v) > level:
            if i - last_loud >= quiet:
                found.append(i)
            last_loud = i
    return found


def read_frames(raw, channels):
    """The loudest channel of each frame the disk driver recorded."""
    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    return [max(samples[i:i + channels], key=abs) for i in range(0, len(samples), channels)]


def read_recording(raw, channels, replay):
    """The replay's fields, and the loudest channel of each frame the disk driver recorded."""
    return read_fields(replay), read_frames(raw, channels)


def main():
    raw, channels, replay, beat_ms, beats = sys.argv[1:6]
    channels, beat_ms, beats = int(channels), float(beat_ms), int(beats)
    fields, frames = read_recording(raw, channels, replay)
    start_tick = int(fields["start_tick"])
    mixed = int(fields["output_frames_mixed"])
    music_tick = float(fields["music_start_tick"])
    rate = int(fields["output_rate"])
    # The disk writer writes every mix it is handed, and silence while the output is paused at
    # its opening, before the first mix: the frames beyond those mixed lead the file.
    lead = len(frames) - mixed
    if lead < 0 or any(frames[:lead]):
        print(f"the file's {len(frames)} frames do not hold {mixed} mixed frames after silence",
              file=sys.stderr)
        sys.exit(1)
    music_frame = lead + int(fields["music_start_frame"])
    clicks = onsets(frames, rate)
    worst = 0.0
    for beat, frame in enumerate(clicks):
        # The disk writer writes each mix as soon as it is mixed and then sleeps; it runs a little
        # ahead of real time, so a frame's place in the file is no clock. A device plays the
        # frames one after another at the output's rate: a frame is heard that many frames after
        # the music's first frame, which the output took at music_start_tick.
        heard = music_tick + (frame - music_frame) * 1000.0 / rate
        due = start_tick + beat * beat_ms
        error = heard - due
        worst = max(worst, abs(error))
        print(f"click {beat}: frame {frame} heard {heard:.2f} due {due:.2f} error {error:+.2f} ms")
    print(f"max_error_ms: {worst:.2f}")
    if len(clicks) != beats:
        print(f"found {len(clicks)} clicks, not {beats}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
