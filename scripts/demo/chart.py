"""Charts made from the songs, and the stage line that holds them.

A chart follows its song's lead part: every note of the melody becomes a chart note at the same
position, its lane following the melody's contour. Harder charts also take kick and snare hits
from the rests of the melody."""

from dataclasses import dataclass

from .song import Clap, Kick, Snare

NoteChars = "-ZXCVB"  # position without a note, then lanes 1 to 5
MaxPositions = 2001


@dataclass
class ChartRules:
    lead: str  # name of the part the chart follows
    grid: int = 1  # only notes on multiples of this many positions
    fill_gap: int = 0  # drum hits are taken where no chart note is this close; 0 = none
    fill_grid: int = 4  # drum hits only on multiples of this
    first: int = 16  # no chart note before this position (the count-in)


def _lane_for_degree(degree, low, high):
    span = max(1, high - low + 1)
    return 1 + min(4, (degree - low) * 5 // span)


def make_chart(song, rules):
    """Returns the lanes of positions 0 to song.length (0 = no note)."""
    lanes = [0] * (song.length + 1)
    lead = sorted((n for n in song.part(rules.lead).notes
                   if n.position >= rules.first and n.position % rules.grid == 0),
                  key=lambda n: n.position)
    degrees = [n.degree for n in lead]
    low, high = min(degrees), max(degrees)

    lane, last_position, last_degree = 3, -100, None
    for n in lead:
        gap = n.position - last_position
        if last_degree is None or gap >= 8:
            lane = _lane_for_degree(n.degree, low, high)  # a new phrase starts where it sounds
        else:
            step = n.degree - last_degree
            move = max(-2, min(2, step))
            if move == 0 and gap <= 2:
                move = 1 if lane < 3 else -1  # fast repeats alternate instead of one key drumming
            # At an edge the line turns back, so a rising run never sticks on one key.
            target = lane + move
            if target > 5:
                target = 5 if lane < 5 else 4
            if target < 1:
                target = 1 if lane > 1 else 2
            lane = target
        lanes[n.position] = lane
        last_position, last_degree = n.position, n.degree

    if rules.fill_gap:
        drums = song.part("Drums").notes
        taken = [p for p, l in enumerate(lanes) if l]
        turn = {Kick: [2, 1], Snare: [4, 5], Clap: [4, 5]}  # kicks left, snares right
        count = {Kick: 0, Snare: 0, Clap: 0}
        for hit in sorted(drums, key=lambda n: n.position):
            p = hit.position
            if (hit.pitch not in (Kick, Snare, Clap) or p < rules.first or p >= song.length or
                    p % rules.fill_grid or lanes[p]):
                continue
            if any(abs(p - q) < rules.fill_gap for q in taken):
                continue
            lanes[p] = turn[hit.pitch][count[hit.pitch] % 2]  # alternate: no one-key runs
            count[hit.pitch] += 1
            taken.append(p)
    return lanes


def note_string(lanes):
    return "".join(NoteChars[lane] for lane in lanes)


def stage_line(name, subtitle, genre, artist, music, bg, obj, title_bpm, level, tempo, lanes):
    """The stage's one line: header fields, two empty reserved fields, the BPM pairs in
    ascending order, then the one note string (one character a position)."""
    if not 1 <= len(lanes) <= MaxPositions:
        raise ValueError("a chart holds 1 to 2001 positions")
    if any(lanes[:1]):
        raise ValueError("a note at position 0 can never be judged GREAT")
    fields = [name, subtitle, genre, artist, music, bg, obj, title_bpm, str(level), "", ""]
    for text in fields:
        if "," in text or text.startswith(('"', " ")):
            raise ValueError(f"field cannot be stored: {text!r}")
    last = -1
    for position, bpm in tempo:
        if position <= last or position >= len(lanes) or not 1 <= bpm <= 32767:
            raise ValueError("BPM pairs must ascend inside the chart")
        last = position
        fields += [str(position), str(bpm)]
    if tempo[0][0] != 0:
        raise ValueError("the first BPM pair is at position 0")
    fields.append(note_string(lanes))
    return ",".join(fields)


def write_stage(path, line):
    with open(path, "wb") as f:
        f.write(line.encode("cp932") + b"\r\n")
