"""The music model shared by the MIDI writer, the synthesiser and the chart maker.

Time is counted in chart positions (a position is a quarter beat, a 16th note), so a note of
the music and a note of the chart that fall together have the same position."""

from dataclasses import dataclass, field

BarLength = 16  # positions per 4/4 bar

Major = [0, 2, 4, 5, 7, 9, 11]
Minor = [0, 2, 3, 5, 7, 8, 10]

# General MIDI drum keys used by the songs.
Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Ride, LowTom, MidTom, HighTom = (
    36, 38, 39, 42, 46, 49, 51, 45, 47, 50)


@dataclass
class Note:
    position: int
    length: float  # in positions
    pitch: int
    velocity: int
    degree: int = 0  # scale index of a melody note, used for its lane in the chart


@dataclass
class Part:
    name: str
    channel: int
    program: int
    volume: int = 100
    pan: int = 64
    notes: list = field(default_factory=list)
    dry: bool = False  # no reverb and no chorus: the synthesiser's defaults otherwise


@dataclass
class Song:
    title: str
    tempo: list  # (position, bpm) pairs, ascending, first at 0
    bars: int
    parts: list = field(default_factory=list)

    @property
    def length(self):
        return self.bars * BarLength

    def part(self, name):
        return next(p for p in self.parts if p.name == name)

    def seconds(self, position=None):
        """The time of a position from the start of the music."""
        end = self.length if position is None else position
        total = 0.0
        for i, (start, bpm) in enumerate(self.tempo):
            stop = self.tempo[i + 1][0] if i + 1 < len(self.tempo) else end
            span = max(0, min(stop, end) - start)
            total += span * 15.0 / bpm
        return total


class Key:
    """Turns scale indices (0 = the tonic of the octave at root, 7 = an octave up) into
    MIDI pitches."""

    def __init__(self, root, scale):
        self.root = root
        self.scale = scale

    def pitch(self, index):
        octave, step = divmod(index, len(self.scale))
        return self.root + 12 * octave + self.scale[step]

    def chord(self, degree, size=3):
        """The scale indices of a chord built in thirds on a scale degree."""
        return [degree + 2 * i for i in range(size)]


def parse_phrase(text):
    """Reads "4:2 5:2 r:4 ..." (scale index or r for a rest, then length in positions) into
    (offset, length, index-or-None) tuples."""
    events = []
    offset = 0
    for token in text.replace("|", " ").split():
        what, length = token.split(":")
        length = int(length)
        events.append((offset, length, None if what == "r" else int(what)))
        offset += length
    return events, offset


def add_melody(part, key, start, phrases, velocity=100, octave=0):
    """Appends phrases (texts of parse_phrase), one after another from start; returns the
    position after them. Every phrase must fill whole bars."""
    position = start
    for text in phrases:
        events, span = parse_phrase(text)
        if span % BarLength:
            raise ValueError(f"phrase of {span} positions does not fill whole bars: {text}")
        for offset, length, index in events:
            if index is not None:
                accent = 12 if (position + offset) % 4 == 0 else 0
                part.notes.append(Note(position + offset, length, key.pitch(index + 7 * octave),
                                       min(127, velocity + accent - 12), index))
        position += span
    return position


def add_bass(part, key, start, chords, pattern, velocity=96):
    """One bar per chord degree; pattern is a list of (offset, length, chord tone, octave)."""
    for bar, degree in enumerate(chords):
        base = start + bar * BarLength
        tones = key.chord(degree)
        for offset, length, tone, octave in pattern:
            part.notes.append(Note(base + offset, length,
                                   key.pitch(tones[tone] - 14 + 7 * octave), velocity))
    return start + len(chords) * BarLength


def add_chords(part, key, start, chords, pattern, velocity=70):
    """One bar per chord degree; pattern is a list of (offset, length) for the whole chord."""
    for bar, degree in enumerate(chords):
        base = start + bar * BarLength
        for offset, length in pattern:
            for index in key.chord(degree):
                part.notes.append(Note(base + offset, length, key.pitch(index), velocity))
    return start + len(chords) * BarLength


def add_arpeggio(part, key, start, chords, step, order, velocity=72):
    """A broken chord: a tone every step positions, cycling through order (chord tones,
    7 adds an octave)."""
    for bar, degree in enumerate(chords):
        tones = key.chord(degree)
        for i, offset in enumerate(range(0, BarLength, step)):
            t = order[i % len(order)]
            index = tones[t % 7] + 7 * (t // 7)
            part.notes.append(Note(start + bar * BarLength + offset, step, key.pitch(index),
                                   velocity - (0 if offset % 4 else -8)))
    return start + len(chords) * BarLength


def add_drums(part, start, bars, pattern, velocity=100):
    """pattern: {drum key: "x..." one character a position of a bar, x loud, o soft}."""
    for bar in range(bars):
        base = start + bar * BarLength
        for drum, hits in pattern.items():
            for offset, c in enumerate(hits):
                if c in "xo":
                    v = velocity if c == "x" else velocity - 35
                    part.notes.append(Note(base + offset, 1, drum, v))
    return start + bars * BarLength


def add_hit(part, position, drum, velocity=110):
    part.notes.append(Note(position, 1, drum, velocity))
