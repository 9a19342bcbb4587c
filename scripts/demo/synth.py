"""Renders a Song to a mono 16-bit WAV with a few wavetable voices and noise drums, for the
stage whose music is an MP3 (encoded afterwards with sox and lame)."""

import array
import math
import random
import wave

from .song import Clap, ClosedHat, Crash, Kick, OpenHat, Snare

Rate = 22050
TableSize = 2048


def _table(harmonics):
    """One cycle of a wave from (harmonic number, amplitude) pairs, peak-normalised."""
    t = [sum(a * math.sin(2 * math.pi * h * i / TableSize) for h, a in harmonics)
         for i in range(TableSize)]
    peak = max(abs(v) for v in t)
    return [v / peak for v in t]


Saw = _table([(h, 1.0 / h) for h in range(1, 12)])
Square = _table([(h, 1.0 / h) for h in range(1, 12, 2)])
Soft = _table([(1, 1.0), (2, 0.3), (3, 0.12)])


class Voice:
    def __init__(self, table, attack, decay, sustain, release, gain, detune=0.0):
        self.table, self.attack, self.decay = table, attack, decay
        self.sustain, self.release, self.gain, self.detune = sustain, release, gain, detune


Voices = {
    "Lead": Voice(Saw, 0.005, 0.12, 0.6, 0.08, 0.30, detune=0.004),
    "Pad": Voice(Soft, 0.25, 0.5, 0.7, 0.4, 0.07, detune=0.003),
    "Bass": Voice(Square, 0.004, 0.08, 0.5, 0.03, 0.26),
    "Arp": Voice(Square, 0.002, 0.06, 0.2, 0.04, 0.06),
}


def _envelope(voice, i, held):
    t = i / Rate
    if t < voice.attack:
        return t / voice.attack
    if t < held:
        d = min(1.0, (t - voice.attack) / voice.decay)
        return 1.0 - (1.0 - voice.sustain) * d
    return voice.sustain * max(0.0, 1.0 - (t - held) / voice.release)


def _tone(voice, pitch, held):
    """The samples of one note held for `held` seconds, release included."""
    freq = 440.0 * 2 ** ((pitch - 69) / 12)
    count = int((held + voice.release) * Rate)
    out = [0.0] * count
    table = voice.table
    for detune in ((0.0,) if not voice.detune else (-voice.detune, voice.detune)):
        step = freq * (1 + detune) * TableSize / Rate
        phase = 0.0
        gain = voice.gain / (1 if not voice.detune else 2)
        for i in range(count):
            out[i] += table[int(phase) % TableSize] * _envelope(voice, i, held) * gain
            phase += step
    return out


def _drum(pitch, rng):
    if pitch == Kick:
        n = int(0.28 * Rate)
        out, phase = [], 0.0
        for i in range(n):
            t = i / Rate
            phase += 2 * math.pi * (45 + 90 * math.exp(-t * 30)) / Rate
            out.append(math.sin(phase) * math.exp(-t * 9) * 0.9)
        return out
    if pitch in (Snare, Clap):
        n = int(0.2 * Rate)
        return [(rng.uniform(-1, 1) * 0.45 * math.exp(-i / Rate * 18) +
                 math.sin(2 * math.pi * 185 * i / Rate) * 0.25 * math.exp(-i / Rate * 30))
                for i in range(n)]
    length = {ClosedHat: 0.05, OpenHat: 0.22, Crash: 1.2}.get(pitch, 0.05)
    gain = 0.16 if pitch != Crash else 0.2
    n = int(length * Rate)
    out, last = [], 0.0
    for i in range(n):
        v = rng.uniform(-1, 1)
        out.append((v - last) * gain * math.exp(-i / Rate * 3.5 / length))  # a crude high-pass
        last = v
    return out


def render(song, path):
    """Mixes every part of song into a WAV file at path."""
    rng = random.Random(7)
    total = int((song.seconds() + 2.0) * Rate)
    mix = array.array("d", [0.0]) * total
    cache = {}
    for part in song.parts:
        for n in part.notes:
            start = int(song.seconds(n.position) * Rate)
            if part.name == "Drums":
                key = ("drum", n.pitch)
                if key not in cache:
                    cache[key] = _drum(n.pitch, rng)
            else:
                held = song.seconds(n.position + n.length) - song.seconds(n.position)
                key = (part.name, n.pitch, round(held, 3))
                if key not in cache:
                    cache[key] = _tone(Voices[part.name], n.pitch, held)
            samples = cache[key]
            level = n.velocity / 127
            for i, v in enumerate(samples[: total - start]):
                mix[start + i] += v * level
    peak = max(abs(v) for v in mix) or 1.0
    pcm = array.array("h", (int(v / peak * 30000) for v in mix))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(Rate)
        w.writeframes(pcm.tobytes())
