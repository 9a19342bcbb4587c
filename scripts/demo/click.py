"""A click track and its chart, in MIDI and in MP3, for measuring when music reaches the audio
output: one sharp click on every beat from the very first sample, one chart note on every beat
after the first. The onsets found in the recorded output are compared with the notes' times."""

import array
import math
import os
import subprocess
import wave

from . import chart, midi
from .song import BarLength, Note, Part, Song

Bpm = 120  # a position is then exactly 125 ms, so the play's schedule has no rounding
Beats = 12
PositionsPerBeat = 4
Rate = 44100
WoodBlock = 76  # a General MIDI drum with an attack of a few samples
# The song whose every beat has its own pitch: a xylophone (short, with a clear fundamental),
# one beat a semitone above the last, over two octaves.
PitchBeats = 24
Xylophone = 13
LowestKey = 60
KeySpan = 24


def beat_key(beat):
    """The key of a beat of the pitched song."""
    return LowestKey + beat % KeySpan


def pitched_song():
    """A note on every beat of PitchBeats, each a semitone above the one before."""
    positions = PitchBeats * PositionsPerBeat
    tones = Song("Pitch", [(0, Bpm)], bars=-(-positions // BarLength))
    part = Part("Tones", 0, Xylophone, volume=100, dry=True)
    part.notes = [Note(p, 1, beat_key(p // PositionsPerBeat), 110)
                  for p in range(0, positions, PositionsPerBeat)]
    tones.parts = [part]
    return tones


def song():
    """Clicks on positions 0, 4, 8, ... of a song of whole bars."""
    positions = Beats * PositionsPerBeat
    clicks = Song("Click", [(0, Bpm)], bars=-(-positions // BarLength))
    # Dry, so no echo of a click blurs the start of the next; not so loud that it clips.
    drums = Part("Drums", 9, 0, volume=100, dry=True)
    drums.notes = [Note(p, 1, WoodBlock, 110) for p in range(0, positions, PositionsPerBeat)]
    clicks.parts = [drums]
    return clicks


def lanes(clicks, part="Drums"):
    """A note on every click but the first: position 0 holds none."""
    result = [0] * (clicks.length + 1)
    for n, note in enumerate(clicks.part(part).notes[1:]):
        result[note.position] = 1 + n % 5
    return result


def write_wav(clicks, path):
    """Each click starts at its full height on its first sample (a cosine burst that dies away
    in a few milliseconds), so its onset is the first loud sample."""
    samples = array.array("h", [0] * int(clicks.seconds() * Rate + Rate // 2))
    burst = [round(28000 * math.cos(2 * math.pi * 1500 * i / Rate) * math.exp(-i / (0.004 * Rate)))
             for i in range(int(0.03 * Rate))]
    for note in clicks.part("Drums").notes:
        start = round(clicks.seconds(note.position) * Rate)
        for i, value in enumerate(burst):
            samples[start + i] = value
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(Rate)
        w.writeframes(samples.tobytes())


def write_pitch_wav(tones, path):
    """The pitched song as pure tones: each beat a sine of its key from its first sample, dying
    away well within the beat, so that an MP3 of it says its beat by its pitch too."""
    samples = array.array("h", [0] * int(tones.seconds() * Rate + Rate // 2))
    for note in tones.part("Tones").notes:
        start = round(tones.seconds(note.position) * Rate)
        hz = 440.0 * 2 ** ((note.pitch - 69) / 12)
        for i in range(int(0.3 * Rate)):
            samples[start + i] = round(20000 * math.sin(2 * math.pi * hz * i / Rate) *
                                       math.exp(-i / (0.05 * Rate)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(Rate)
        w.writeframes(samples.tobytes())


def write_stages(folder, artist):
    """Writes click.mid, click.mp3 (by lame, with its usual encoder delay and the header that
    tells decoders about it), click_notag.mp3 (the same without that header, so the decoder
    plays the delays) and a stage for each: click_mid.sdt, click_mp3.sdt, click_notag.sdt; and
    pitch.mid, a beat of its own pitch on every beat, with its stage click_pitch.sdt, and the same
    beats as pure tones in pitch.mp3 with its stage click_pitch_mp3.sdt."""
    clicks = song()
    midi.write_midi(os.path.join(folder, "click.mid"), clicks)
    wav = os.path.join(folder, "click.wav")
    write_wav(clicks, wav)
    try:
        for name, options in (("click.mp3", []), ("click_notag.mp3", ["-t"])):
            subprocess.run(["lame", "--quiet", "-b", "192", *options, wav,
                            os.path.join(folder, name)], check=True)
    finally:
        os.remove(wav)
    notes = lanes(clicks)
    for stage, music in (("mid", "click.mid"), ("mp3", "click.mp3"), ("notag", "click_notag.mp3")):
        line = chart.stage_line(f"Click {stage.upper()}", "Onset", "Test", artist, music, "", "",
                                str(Bpm), 1, clicks.tempo, notes)
        chart.write_stage(os.path.join(folder, f"click_{stage}.sdt"), line)
    tones = pitched_song()
    midi.write_midi(os.path.join(folder, "pitch.mid"), tones)
    line = chart.stage_line("Click PITCH", "Onset", "Test", artist, "pitch.mid", "", "", str(Bpm),
                            1, tones.tempo, lanes(tones, "Tones"))
    chart.write_stage(os.path.join(folder, "click_pitch.sdt"), line)
    wav = os.path.join(folder, "pitch.wav")
    write_pitch_wav(tones, wav)
    try:
        subprocess.run(["lame", "--quiet", "-b", "192", wav, os.path.join(folder, "pitch.mp3")],
                       check=True)
    finally:
        os.remove(wav)
    line = chart.stage_line("Click PITCH MP3", "Onset", "Test", artist, "pitch.mp3", "", "",
                            str(Bpm), 1, tones.tempo, lanes(tones, "Tones"))
    chart.write_stage(os.path.join(folder, "click_pitch_mp3.sdt"), line)
