"""A small RGB canvas and a PNG writer (8-bit truecolour, zlib only)."""

import math
import struct
import zlib


class Canvas:
    """Floating-point RGB pixels, 0.0 to 255.0 per channel; written out clamped."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.px = [list(colour) for _ in range(width * height)]

    def get(self, x, y):
        return self.px[y * self.width + x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = list(colour)

    def blend(self, x, y, colour, alpha):
        """Mixes colour over the pixel with the given opacity (0..1)."""
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(alpha, 1.0)
        p = self.px[y * self.width + x]
        for c in range(3):
            p[c] += (colour[c] - p[c]) * alpha

    def add(self, x, y, colour, amount):
        """Adds light (a glow) to the pixel."""
        if amount <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        for c in range(3):
            p[c] += colour[c] * amount

    def fill(self, shader):
        """Sets every pixel to shader(x, y)."""
        for y in range(self.height):
            for x in range(self.width):
                self.px[y * self.width + x] = list(shader(x, y))

    def glow(self, cx, cy, radius, colour, strength=1.0):
        """Soft light falling off with the square of the distance, cut at radius."""
        x0, x1 = max(0, int(cx - radius)), min(self.width - 1, int(cx + radius) + 1)
        y0, y1 = max(0, int(cy - radius)), min(self.height - 1, int(cy + radius) + 1)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if d < 1:
                    self.add(x, y, colour, strength * (1 - d) ** 2)

    def line(self, xa, ya, xb, yb, colour, alpha=1.0, width=1.0):
        """An antialiased line: each pixel near the segment is mixed by its distance to it."""
        x0, x1 = int(min(xa, xb) - width - 1), int(max(xa, xb) + width + 1)
        y0, y1 = int(min(ya, yb) - width - 1), int(max(ya, yb) + width + 1)
        dx, dy = xb - xa, yb - ya
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - xa) * dx + (py - ya) * dy) / length2))
                dist = math.hypot(px - (xa + t * dx), py - (ya + t * dy))
                cover = max(0.0, min(1.0, width / 2 + 0.5 - dist))
                self.blend(x, y, colour, alpha * cover)

    def disc(self, cx, cy, radius, shader):
        """Fills a disc, antialiased at its edge, with shader(dx, dy, r) -> colour."""
        for y in range(max(0, int(cy - radius - 1)), min(self.height, int(cy + radius + 2))):
            for x in range(max(0, int(cx - radius - 1)), min(self.width, int(cx + radius + 2))):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                r = math.hypot(dx, dy)
                cover = max(0.0, min(1.0, radius + 0.5 - r))
                if cover > 0:
                    self.blend(x, y, shader(dx, dy, r), cover)

    def save(self, path):
        rows = []
        for y in range(self.height):
            row = bytearray(b"\x00")  # filter type None
            for x in range(self.width):
                for v in self.px[y * self.width + x]:
                    row.append(max(0, min(255, int(round(v)))))
            rows.append(bytes(row))
        write_png(path, self.width, self.height, b"".join(rows))


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, filtered_rows):
    """Writes 8-bit RGB rows, each already prefixed with its filter byte."""
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", zlib.compress(filtered_rows, 9)))
        f.write(_chunk(b"IEND", b""))
