#!/usr/bin/env bash
# Makes the small pictures, music files and stages of the play tests. Run from anywhere; writes
# into its own folder. Needs ImageMagick (convert), sox, lame and python3.
set -euo pipefail
cd "$(dirname "$0")"

# A 64 x 64 note picture: only its blue top-left 32 x 32 square may reach the note cell.
convert -size 64x64 xc:'rgb(255,0,0)' -fill 'rgb(0,0,255)' -draw 'rectangle 0,0 31,31' PNG24:obj64.png
# A background: a dark blue header band over a dark green playfield.
convert -size 320x320 xc:'rgb(0,90,0)' -fill 'rgb(0,0,200)' -draw 'rectangle 0,0 319,31' PNG24:bg.png
cp bg.png BG_UPPER.PNG
convert -size 16x16 xc:'rgb(90,0,90)' BMP3:bg.bmp
# A file that claims to be a bitmap but is not one.
printf 'not a picture\n' > broken.bmp

# About twelve seconds of a loud C major arpeggio in MIDI (type 0, 480 ticks per quarter).
python3 - <<'PY'
import struct
events = bytearray()
def delta(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)
events += delta(0) + bytes([0xFF, 0x51, 0x03]) + (500000).to_bytes(3, "big")  # 120 BPM
events += delta(0) + bytes([0xC0, 0x00])  # piano
for i in range(48):
    note = [60, 64, 67, 72][i % 4]
    events += delta(0) + bytes([0x90, note, 110])
    events += delta(240) + bytes([0x80, note, 0])
events += delta(0) + bytes([0xFF, 0x2F, 0x00])
with open("tone.mid", "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
    f.write(b"MTrk" + struct.pack(">I", len(events)) + events)
PY

# Eight seconds of a 440 Hz tone as MP3.
sox -n -r 44100 -c 2 -b 16 tone.wav synth 8 sine 440 vol 0.5
lame --quiet -b 64 tone.wav tone.mp3
rm tone.wav
