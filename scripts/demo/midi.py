"""Writes Standard MIDI Files (format 1) from a Song: one conductor track with the tempo
changes, one track per part."""

import struct

TicksPerQuarter = 480
TicksPerPosition = TicksPerQuarter // 4  # a chart position is a quarter beat


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: (tick, order, bytes); order puts note-offs before note-ons on the same tick."""
    data = bytearray()
    last = 0
    for tick, _, body in sorted(events, key=lambda e: (e[0], e[1])):
        data += _varlen(tick - last) + body
        last = tick
    data += _varlen(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def _meta_text(kind, text):
    raw = text.encode("ascii")
    return bytes([0xFF, kind]) + _varlen(len(raw)) + raw


def write_midi(path, song):
    conductor = [(0, 0, _meta_text(0x03, song.title)),
                 (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]  # 4/4
    for position, bpm in song.tempo:
        micros = round(60_000_000 / bpm)
        conductor.append((position * TicksPerPosition, 1,
                          b"\xff\x51\x03" + micros.to_bytes(3, "big")))
    tracks = [_track(conductor)]
    for part in song.parts:
        ch = part.channel
        events = [(0, 0, _meta_text(0x03, part.name))]
        if ch != 9:
            events.append((0, 1, bytes([0xC0 | ch, part.program])))
        events.append((0, 1, bytes([0xB0 | ch, 7, part.volume])))
        events.append((0, 1, bytes([0xB0 | ch, 10, part.pan])))
        if part.dry:
            events.append((0, 1, bytes([0xB0 | ch, 91, 0])))  # reverb send
            events.append((0, 1, bytes([0xB0 | ch, 93, 0])))  # chorus send
        for n in part.notes:
            on = n.position * TicksPerPosition
            off = on + max(1, round(n.length * TicksPerPosition) - 6)
            events.append((on, 3, bytes([0x90 | ch, n.pitch, n.velocity])))
            events.append((off, 2, bytes([0x80 | ch, n.pitch, 0])))
        tracks.append(_track(events))
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TicksPerQuarter))
        for t in tracks:
            f.write(t)
