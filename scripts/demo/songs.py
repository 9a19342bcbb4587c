"""The four demo songs, composed here: melodies written out as scale indices, with bass,
chords and drums laid under them bar by bar."""

from .song import (BarLength, Clap, ClosedHat, Crash, HighTom, Key, Kick, LowTom, Major,
                   MidTom, Minor, Note, OpenHat, Part, Ride, Snare, Song, add_arpeggio, add_bass,
                   add_chords, add_drums, add_hit, add_melody)


def morning():
    """A gentle pop tune in C major at 100 BPM, quarter and half notes only."""
    song = Song("Hajimari no Asa", [(0, 100)], bars=28)
    key = Key(60, Major)
    melody = Part("Marimba", 0, 12, volume=118, pan=70)
    chords = Part("Piano", 1, 0, volume=72, pan=50)
    bass = Part("Bass", 2, 33, volume=100)
    drums = Part("Drums", 9, 0, volume=96)
    song.parts = [melody, chords, bass, drums]

    a = ["2:4 4:4 7:4 4:4 | 6:8 4:8", "5:4 4:4 2:4 0:4 | 3:8 5:8",
         "2:4 4:4 7:4 9:4 | 8:8 6:8", "5:4 7:4 5:4 3:4 | 4:12 r:4"]
    b = ["7:4 7:4 7:4 6:4 | 5:8 3:8", "4:4 2:4 4:4 7:4 | 6:12 r:4",
         "7:4 9:4 7:4 6:4 | 5:4 7:4 5:8", "3:4 5:4 8:4 6:4 | 4:12 r:4"]
    a2 = ["2:4 4:4 7:4 4:4 | 6:8 4:8", "5:4 4:4 2:4 0:4 | 3:8 5:8",
          "5:4 7:4 9:4 8:4 | 6:8 4:4 6:4", "4:4 2:4 1:4 2:4 | 0:12 r:4"]
    position = add_melody(melody, key, 2 * BarLength, a + b + a2, velocity=104, octave=1)
    assert position == 26 * BarLength

    progression = [0, 0] + [0, 4, 5, 3, 0, 4, 3, 4] + [5, 3, 0, 4, 5, 3, 1, 4] + \
        [0, 4, 5, 3, 3, 4, 0, 0] + [0]
    add_chords(chords, key, 0, progression, [(0, 6), (6, 4), (10, 6)], velocity=58)
    add_bass(bass, key, 0, progression, [(0, 4, 0, 0), (4, 4, 0, 0), (8, 4, 2, 0),
                                         (12, 4, 0, 1)])
    beat = {Kick: "x.......x.x.....", Snare: "....x.......x...",
            ClosedHat: "x.o.x.o.x.o.x.o."}
    add_drums(drums, 0, 27, beat, velocity=92)
    add_hit(drums, 2 * BarLength, Crash)
    add_hit(drums, 18 * BarLength, Crash)
    end = 27 * BarLength
    for index in key.chord(0):
        chords.notes.append(Note(end, 16, key.pitch(index), 70))
    add_hit(drums, end, Crash)
    add_hit(drums, end, Kick)
    return song


def neon():
    """A driving synth-pop tune in A minor at 120 BPM with eighth-note lines."""
    song = Song("Neon Drift", [(0, 120)], bars=40)
    key = Key(57, Minor)
    melody = Part("Lead", 0, 81, volume=110)
    pad = Part("Pad", 1, 89, volume=70)
    bass = Part("Bass", 2, 38, volume=100)
    arp = Part("Arp", 3, 80, volume=60, pan=40)
    drums = Part("Drums", 9, 0, volume=100)
    song.parts = [melody, pad, bass, arp, drums]

    a = ["4:2 4:2 r:2 4:2 5:2 4:2 2:4 | 0:4 r:2 0:2 2:4 3:4",
         "2:2 2:2 r:2 2:2 4:2 2:2 0:4 | 1:4 r:2 3:2 1:8",
         "4:2 4:2 r:2 4:2 5:2 7:2 5:4 | 4:4 r:2 2:2 3:4 4:4",
         "2:2 4:2 7:4 6:2 4:2 2:4 | 1:6 0:2 1:8"]
    b = ["3:6 5:6 7:4 | 4:6 2:6 0:4", "5:6 7:6 9:4 | 8:6 6:6 3:4",
         "3:2 5:2 7:2 10:4 9:2 7:4 | 7:4 4:4 r:8", "5:2 7:2 9:2 7:2 5:2 7:2 9:4 | 8:8 r:8"]
    position = add_melody(melody, key, 4 * BarLength, a + b + a + b, velocity=100, octave=1)
    assert position == 36 * BarLength

    verse = [0, 5, 2, 6] * 2
    chorus = [3, 0, 5, 6] * 2
    progression = [0, 0, 5, 6] + verse + chorus + verse + chorus + [0, 0, 0, 0]
    add_chords(pad, key, 0, progression, [(0, 16)], velocity=52)
    add_bass(bass, key, 0, progression, [(o, 2, 0, 1 if o % 4 == 2 else 0)
                                         for o in range(0, 16, 2)], velocity=92)
    add_arpeggio(arp, key, 4 * BarLength, progression[4:36], 2, [0, 1, 2, 7, 2, 1], 58)
    beat = {Kick: "x...x...x...x...", Clap: "....x.......x...",
            ClosedHat: "..x...x...x...x.", OpenHat: "..............x."}
    add_drums(drums, 0, 2, {Kick: "x...x...x...x..."}, velocity=96)
    add_drums(drums, 2 * BarLength, 34, beat, velocity=100)
    for bar in (4, 12, 20, 28):
        add_hit(drums, bar * BarLength, Crash)
    add_drums(drums, 36 * BarLength, 3, {Kick: "x...x...x...x..."}, velocity=80)
    add_hit(drums, 39 * BarLength, Crash)
    return song


def constellation():
    """A tune in D minor that speeds up twice: 125, then 150, then 160 BPM."""
    song = Song("Seiza Accel", [(0, 125), (8 * BarLength, 150), (20 * BarLength, 160)],
                bars=40)
    key = Key(62, Minor)
    melody = Part("Lead", 0, 80, volume=104, pan=60)
    bell = Part("Bells", 1, 11, volume=80, pan=80)
    pad = Part("Strings", 2, 48, volume=62)
    bass = Part("Bass", 3, 39, volume=100)
    drums = Part("Drums", 9, 0, volume=100)
    song.parts = [melody, bell, pad, bass, drums]

    first = ["0:2 2:2 4:2 7:4 4:2 2:2 4:2 | 5:4 4:2 2:2 0:8",
             "2:2 4:2 6:2 9:4 7:2 6:2 4:2 | 6:4 4:2 3:2 1:8",
             "7:2 6:2 4:2 2:2 4:2 6:2 7:4 | 6:2 4:2 3:2 1:2 -1:8"]
    second = ["3:2 5:2 7:2 5:1 7:1 10:4 7:4 | 7:2 6:2 4:2 2:2 0:8",
              "5:2 7:2 9:2 7:1 5:1 4:4 5:4 | 6:2 8:2 6:2 4:2 6:8",
              "3:2 5:2 7:2 5:1 7:1 10:4 7:4 | 9:2 7:2 4:2 2:2 0:8",
              "5:2 7:2 9:2 10:2 9:2 7:2 5:4 | 6:4 8:4 10:8",
              "9:1 8:1 7:2 5:2 7:2 9:4 7:4 | 6:2 4:2 6:2 8:2 6:8",
              "7:4 4:4 2:4 0:4 | 0:8 r:8"]
    p1 = "7:2 7:2 9:2 7:2 6:2 4:2 6:2 7:2 | 5:2 5:2 7:2 5:2 4:2 2:2 4:4"
    p2 = "2:2 4:2 6:2 9:2 7:2 6:2 4:2 2:2 | 6:2 4:2 3:2 4:2 6:8"
    third = [p1, p2,
             "7:1 9:1 10:2 9:2 7:2 9:2 7:2 4:2 2:2 | 5:2 7:2 9:2 12:2 9:2 7:2 5:4",
             "9:2 7:2 6:2 4:2 6:2 7:2 9:4 | 8:4 6:4 8:4 10:4",
             p1, p2,
             "3:2 5:2 7:2 10:2 9:2 7:2 5:2 3:2 | 4:2 6:2 8:2 11:2 8:4 4:4",
             "7:4 9:4 11:4 14:4 | 14:8 r:8"]
    position = add_melody(melody, key, 2 * BarLength, first + second + third, velocity=100)
    assert position == 36 * BarLength

    progression = ([0, 0] + [0, 5, 2, 6, 0, 6] + [3, 0, 5, 6] * 2 + [5, 6, 0, 0] +
                   [0, 5, 2, 6] * 3 + [3, 4, 0, 0] + [0, 0, 0, 0])
    assert len(progression) == 40
    add_chords(pad, key, 0, progression, [(0, 16)], velocity=50)
    add_arpeggio(bell, key, 0, progression, 4, [0, 2, 1, 7], 60)
    add_bass(bass, key, 0, progression[:8], [(0, 6, 0, 0), (6, 6, 0, 0), (12, 4, 2, 0)])
    add_bass(bass, key, 8 * BarLength, progression[8:36],
             [(o, 2, 0, 1 if o % 8 == 6 else 0) for o in range(0, 16, 2)])
    slow = {Kick: "x.....x...x.....", Snare: "....x.......x...",
            ClosedHat: "x.x.x.x.x.x.x.x."}
    fast = {Kick: "x...x...x...x...", Snare: "....x.......x...",
            ClosedHat: "x.xxx.xxx.xxx.xx", OpenHat: "..x...x...x...x."}
    add_drums(drums, 0, 8, slow, velocity=96)
    add_drums(drums, 8 * BarLength, 11, fast, velocity=100)
    add_drums(drums, 19 * BarLength, 1, {Snare: "x.x.x.x.xxxxxxxx"}, velocity=104)
    add_drums(drums, 20 * BarLength, 16, fast, velocity=104)
    for bar in (2, 8, 20, 28):
        add_hit(drums, bar * BarLength, Crash)
    end = 36 * BarLength
    for index in key.chord(0):
        pad.notes.append(Note(end, 48, key.pitch(index), 70))
    add_hit(drums, end, Crash)
    add_hit(drums, end, Kick)
    return song


def storm():
    """A fast rock tune in E minor at 160 BPM with sixteenth-note bursts."""
    song = Song("Kidou no Arashi", [(0, 160)], bars=44)
    key = Key(64, Minor)
    melody = Part("Guitar", 0, 30, volume=100, pan=70)
    lead2 = Part("Synth", 1, 81, volume=70, pan=40)
    bass = Part("Bass", 2, 34, volume=108)
    drums = Part("Drums", 9, 0, volume=110)
    song.parts = [melody, lead2, bass, drums]

    a = ["7:2 4:2 7:2 9:2 7:1 6:1 4:2 2:2 4:2 | 5:3 4:3 2:2 0:2 2:2 4:4",
         "6:2 8:2 10:2 8:1 6:1 5:2 6:2 8:4 | 8:3 6:3 4:2 1:4 4:4",
         "7:2 4:2 7:2 9:2 11:2 9:2 7:4 | 9:1 7:1 5:2 4:2 2:2 5:4 7:4",
         "3:2 5:2 7:2 10:2 8:2 7:2 5:4 | 6:2 8:2 10:2 8:2 6:8"]
    burst = "5:1 4:1 5:2 7:2 9:2 7:1 5:1 4:2 5:4 | 6:1 5:1 6:2 8:2 10:2 8:1 6:1 5:2 6:4"
    b = [burst, "7:2 9:2 11:2 14:2 11:2 9:2 7:4 | 7:2 r:2 7:2 r:2 4:8", burst,
         "4:2 6:2 8:2 11:2 8:2 6:2 4:2 1:2 | 4:4 r:4 8:4 r:4"]
    last = a[:3] + ["3:2 5:2 7:2 10:2 12:2 10:2 7:4 | 7:16"]
    phrases = a + b + a + b + last
    position = add_melody(melody, key, 2 * BarLength, phrases, velocity=104)
    assert position == 42 * BarLength
    add_melody(lead2, key, 2 * BarLength, phrases, velocity=70, octave=1)

    verse = [0, 5, 6, 4, 0, 5, 3, 6]
    chorus = [5, 6, 0, 0, 5, 6, 4, 4]
    progression = [0, 0] + verse + chorus + verse + chorus + verse[:6] + [3, 0] + [0, 0]
    assert len(progression) == 44
    add_bass(bass, key, 0, progression, [(o, 1, 0, 0) for o in range(0, 16, 2)] +
             [(o, 1, 0, 1) for o in range(1, 16, 4)], velocity=100)
    beat = {Kick: "x.....x...x.....", Snare: "....x.......x...",
            ClosedHat: "x.x.x.x.x.x.x.x."}
    double = {Kick: "x.x...x.x.x...x.", Snare: "....x.......x.x.", Ride: "x.x.x.x.x.x.x.x."}
    add_drums(drums, 0, 1, {HighTom: "x...x...", MidTom: "........x...",
                            LowTom: "............xxxx"}, velocity=100)
    add_drums(drums, BarLength, 1, {Snare: "x.x.x.x.xxxxxxxx"}, velocity=100)
    add_drums(drums, 2 * BarLength, 8, beat)
    add_drums(drums, 10 * BarLength, 8, double)
    add_drums(drums, 18 * BarLength, 8, beat)
    add_drums(drums, 26 * BarLength, 8, double)
    add_drums(drums, 34 * BarLength, 8, double)
    for bar in (2, 10, 18, 26, 34):
        add_hit(drums, bar * BarLength, Crash)
    end = 42 * BarLength
    add_hit(drums, end, Crash)
    add_hit(drums, end, Kick)
    return song
