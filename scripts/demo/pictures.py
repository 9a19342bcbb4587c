"""The demo folder's pictures: the title picture, one dark background per stage and the stages'
own note pictures. Everything is drawn here from gradients, glows and lines."""

import math
import random

from .pixfont import text_mask
from .png import Canvas

Size = 320


def _mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def _stars(canvas, rng, count, y_range, brightness, x_range=(0, Size)):
    for _ in range(count):
        x = rng.randrange(*x_range)
        y = rng.randrange(*y_range)
        b = brightness * rng.uniform(0.3, 1.0)
        tint = rng.choice([(1, 1, 1), (0.8, 0.9, 1), (1, 0.9, 0.75)])
        canvas.add(x, y, [255 * t for t in tint], b)
        if b > brightness * 0.85:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                canvas.add(x + dx, y + dy, [255 * t for t in tint], b * 0.35)


def title_picture(path):
    """320 × 320; the title screen shows rows 64 to 319 at the top of the window and prints its
    texts over them, so the logo stays between those texts and the lower part stays dark."""
    c = Canvas(Size, Size)
    horizon = 64 + 158
    sky_top, sky_low = (4, 4, 26), (70, 18, 92)
    floor = (8, 3, 22)

    def base(x, y):
        if y < horizon:
            return _mix(sky_top, sky_low, max(0.0, (y - 64) / (horizon - 64)) ** 1.6)
        return floor

    c.fill(base)
    rng = random.Random(11)
    _stars(c, rng, 140, (0, horizon - 30), 0.9)

    # A striped orb setting on the horizon: the game's note ball grown into a sun.
    cx, cy, radius = 160, horizon - 2, 54
    c.glow(cx, cy - 10, 120, (120, 40, 140), 0.5)
    for y in range(cy - radius - 1, horizon):
        for x in range(cx - radius - 1, cx + radius + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cover = max(0.0, min(1.0, radius + 0.5 - d))
            band = (horizon - y) % 9
            if y > cy - radius * 0.55 and band < (horizon - y) / radius * -4 + 3.5:
                continue  # the cut stripes of the lower half
            t = (y - (cy - radius)) / radius
            c.blend(x, y, _mix((255, 240, 90), (255, 80, 120), t), cover)

    # The floor: lanes fanning out from the orb like the play's track, and rows of light.
    for k in range(-7, 8):
        bright = 0.9 if abs(k) <= 2 else 0.45
        colour = (60, 230, 255) if abs(k) <= 2 else (200, 60, 200)
        c.line(cx + k * 5, horizon, cx + k * 64, Size + 40, colour, 0.55 * bright, 1.2)
    for i in range(1, 12):
        y = horizon + (Size - horizon) * (i / 11) ** 2.2
        c.line(0, y, Size, y, (200, 60, 200), 0.35, 1.0)
    c.line(0, horizon, Size, horizon, (255, 140, 220), 0.9, 1.5)

    # Darken under the texts of the title screen (version and the two prompts).
    for y in range(64 + 186, Size):
        for x in range(Size):
            t = min(1.0, (y - (64 + 186)) / 20)
            p = c.get(x, y)
            for i in range(3):
                p[i] *= 1 - 0.55 * t

    def logo(text, scale, top, fill_top, fill_low):
        w, h, cells = text_mask(text, scale)
        left = (Size - w) // 2
        outline = set()
        for (x, y) in cells:
            for dx in range(-2, 3):
                for dy in range(-2, 4):
                    outline.add((x + dx, y + dy))
        for (x, y) in outline - cells:
            c.blend(left + x, top + y, (10, 0, 30), 0.9)
        for (x, y) in cells:
            shade = _mix(fill_top, fill_low, y / h)
            if (x % scale == 0 or y % scale == 0) and scale > 4:
                shade = _mix(shade, (255, 255, 255), 0.25)  # a bevel on each block
            c.set(left + x, top + y, shade)

    logo("TOVARINTH", 4, 64 + 36, (255, 255, 255), (120, 220, 255))
    logo("ORB", 8, 64 + 72, (255, 250, 150), (255, 120, 40))
    c.save(path)


def _vignette(c, strength=0.5):
    for y in range(Size):
        for x in range(Size):
            d = math.hypot(x - 160, y - 180) / 230
            p = c.get(x, y)
            k = 1 - strength * min(1.0, d) ** 2
            for i in range(3):
                p[i] *= k


def _band(c):
    """The top 32 rows carry score, combo and the gauge in white: keep them darker."""
    for y in range(32):
        for x in range(Size):
            p = c.get(x, y)
            for i in range(3):
                p[i] *= 0.55


def background_morning(path):
    c = Canvas(Size, Size)
    c.fill(lambda x, y: _mix((6, 10, 36), (34, 40, 70), y / Size))
    c.glow(160, 330, 200, (110, 70, 40), 0.45)
    rng = random.Random(3)
    _stars(c, rng, 50, (0, 160), 0.35)
    for ridge, colour, amp, base in ((0, (14, 18, 38), 18, 250), (1, (8, 10, 24), 26, 280)):
        phase = ridge * 2.1
        for x in range(Size):
            top = base - amp * (0.6 * math.sin(x / 37 + phase) + 0.4 * math.sin(x / 13 + phase * 3))
            for y in range(int(top), Size):
                c.set(x, y, colour)
    _vignette(c, 0.4)
    _band(c)
    c.save(path)


def background_neon(path):
    c = Canvas(Size, Size)
    c.fill(lambda x, y: _mix((10, 2, 24), (30, 6, 44), y / Size))
    vx, vy = 160, 304  # where the play's notes come from
    for k in range(-9, 10):
        angle = math.pi / 2 + k * 0.17
        c.line(vx, vy, vx + math.cos(angle) * 420, vy - math.sin(angle) * 420,
               (200, 40, 220), 0.22, 1.0)
    for r in (40, 75, 120, 175, 240, 320):
        for a in range(0, 181):
            t = math.radians(a)
            c.add(int(vx + r * math.cos(t)), int(vy - r * math.sin(t)), (40, 160, 200), 0.25)
    c.glow(vx, vy, 110, (120, 30, 140), 0.45)
    _vignette(c, 0.5)
    _band(c)
    c.save(path)


def background_stars(path):
    c = Canvas(Size, Size)
    c.fill(lambda x, y: _mix((2, 3, 14), (10, 8, 30), y / Size))
    for i in range(Size):
        c.glow(40 + i * 0.8, 300 - i * 0.9, 40, (40, 30, 70), 0.025)  # a faint milky band
    rng = random.Random(5)
    _stars(c, rng, 220, (0, Size), 0.55)
    figures = [[(40, 70), (70, 52), (104, 66), (120, 100), (96, 126)],
               [(210, 120), (240, 96), (276, 104), (292, 140), (262, 160), (240, 140)],
               [(60, 220), (92, 250), (80, 290), (130, 270)]]
    for figure in figures:
        for (xa, ya), (xb, yb) in zip(figure, figure[1:]):
            c.line(xa, ya, xb, yb, (90, 120, 200), 0.35, 1.0)
        for (x, y) in figure:
            c.glow(x, y, 5, (200, 220, 255), 0.9)
    _vignette(c, 0.35)
    _band(c)
    c.save(path)


def background_storm(path):
    c = Canvas(Size, Size)
    c.fill(lambda x, y: _mix((20, 3, 6), (8, 2, 10), y / Size))
    c.glow(250, 90, 130, (120, 30, 20), 0.5)
    c.disc(250, 90, 38, lambda dx, dy, r: _mix((60, 22, 18), (14, 4, 6), (dx + dy + 40) / 90))
    for k, (rx, ry) in enumerate(((80, 22), (120, 34), (170, 50), (230, 70))):
        for a in range(0, 720):
            t = math.radians(a / 2)
            x = rx * math.cos(t)
            y = ry * math.sin(t)
            xr = 250 + x * math.cos(-0.35) - y * math.sin(-0.35)
            yr = 90 + x * math.sin(-0.35) + y * math.cos(-0.35)
            behind = y < 0 and math.hypot(xr - 250, yr - 90) < 38
            if not behind:
                c.add(int(xr), int(yr), (200, 90, 50), 0.2 - k * 0.03)
    rng = random.Random(9)
    _stars(c, rng, 60, (0, Size), 0.3)
    bolt = [(40, 40)]
    while bolt[-1][1] < 300:
        x, y = bolt[-1]
        bolt.append((x + rng.uniform(-18, 22), y + rng.uniform(18, 34)))
    for (xa, ya), (xb, yb) in zip(bolt, bolt[1:]):
        c.line(xa, ya, xb, yb, (150, 120, 220), 0.35, 2.0)
    _vignette(c, 0.45)
    _band(c)
    c.save(path)


def note_picture(path, centre, rim):
    """32 × 32. The play draws a note through the chip set's disc mask, and white pixels of a
    note picture are transparent: so the ball fills the disc and everything outside is white."""
    c = Canvas(32, 32, (255, 255, 255))

    def ball(dx, dy, r):
        t = r / 16.5
        colour = _mix(centre, rim, t ** 1.4)
        if t > 0.86:
            colour = _mix(colour, (20, 0, 30), (t - 0.86) / 0.14)  # a dark edge
        highlight = max(0.0, 1 - math.hypot(dx + 5, dy + 6) / 7)
        return _mix(colour, (255, 255, 255), highlight * 0.85)

    c.disc(16, 16, 16.5, ball)
    for y in range(32):
        for x in range(32):
            if math.hypot(x + 0.5 - 16, y + 0.5 - 16) >= 16:
                c.set(x, y, (255, 255, 255))  # outside the mask's disc: keep it transparent
    c.save(path)
