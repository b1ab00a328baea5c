#!/usr/bin/env python3
"""Draws the icons of the sample catalogue and the application icon.

    python3 tools/make_icons.py

Writes data/sample/icons/corps/*.png and data/sample/icons/rewards/*.png (32 x 32, opaque),
data/sowtally.png (256 x 256, transparent corners) and data/sowtally.ico, the icon embedded in
sowtally.exe: the application icon drawn anew at each size Windows asks for (16, 24, 32 and 48
pixels as 32-bit bitmaps, 256 as PNG), so that small sizes are not the shell's scaled-down copy.
Standard library only; the output is deterministic, so re-running it leaves the committed files
unchanged.

Item icons are fully opaque on purpose: the program draws scaled copies without their alpha
channel, and a transparent pixel would then show whatever colour it happens to store.
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ----------------------------------------------------------------------------------------------
# A tiny rasteriser. Shapes are predicates on unit coordinates (0..1 across the picture);
# coverage is taken from SS x SS sub-samples per pixel; paints are colours or functions of (x, y).

class Canvas:
    def __init__(self, size, ss=4):
        self.size = size
        self.ss = ss
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, shape, paint, alpha=1.0, box=(0.0, 0.0, 1.0, 1.0)):
        n, ss = self.size, self.ss
        x0 = max(0, int(box[0] * n) - 1)
        y0 = max(0, int(box[1] * n) - 1)
        x1 = min(n, int(box[2] * n) + 2)
        y1 = min(n, int(box[3] * n) + 2)
        step = 1.0 / (n * ss)
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(ss):
                    v = (py * ss + sy + 0.5) * step
                    for sx in range(ss):
                        if shape((px * ss + sx + 0.5) * step, v):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (ss * ss)
                cx, cy = (px + 0.5) / n, (py + 0.5) / n
                col = paint(cx, cy) if callable(paint) else paint
                p = self.px[py * n + px]
                for i in range(3):
                    p[i] = p[i] * (1 - a) + col[i] * a
                p[3] = p[3] + a * (1 - p[3])

    def rgba(self, y):
        """Row y (from the top) as bytes R, G, B, A per pixel."""
        row = bytearray()
        for x in range(self.size):
            p = self.px[y * self.size + x]
            row.extend(max(0, min(255, round(c))) for c in p[:3])
            row.append(max(0, min(255, round(p[3] * 255))))
        return row

    def png(self):
        n = self.size
        raw = bytearray()
        for y in range(n):
            raw.append(0)
            raw.extend(self.rgba(y))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def segment(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1e-12

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (w / 2) ** 2
    return inside


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r
    return inside


def star(cx, cy, r_out, r_in, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def hexcol(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ball(cx, cy, r, base, light=None, dark=None):
    """Shading of a sphere lit from the upper left."""
    base = hexcol(base)
    light = hexcol(light) if light else mix(base, (255, 255, 255), 0.55)
    dark = hexcol(dark) if dark else mix(base, (0, 0, 0), 0.45)
    hx, hy = cx - r * 0.4, cy - r * 0.45

    def paint(x, y):
        d = math.hypot(x - hx, y - hy) / (r * 1.5)
        return mix(light, base, d * 2.2) if d < 0.45 else mix(base, dark, (d - 0.45) * 1.8)
    return paint


def vertical(top, bottom, y0=0.0, y1=1.0):
    top, bottom = hexcol(top), hexcol(bottom)
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


def tile(c, top, bottom):
    """The square slot every item icon sits on: a dark frame around a soft gradient."""
    c.fill(lambda x, y: True, hexcol("#2a231b"))
    c.fill(rounded_rect(0.03, 0.03, 0.97, 0.97, 0.12), vertical(top, bottom))


def leaf(c, cx, cy, length, width, angle, colour="#3f9a3a"):
    c.fill(ellipse(cx, cy, length, width, angle), ball(cx, cy, length, colour), box=bb(cx, cy, length))


def bb(cx, cy, r):
    return (cx - r, cy - r, cx + r, cy + r)


def disc(c, cx, cy, r, colour, **kw):
    c.fill(circle(cx, cy, r), ball(cx, cy, r, colour, **kw), box=bb(cx, cy, r))


# ----------------------------------------------------------------------------------------------
# Crops

def rose(c):
    tile(c, "#4a3b30", "#2e241c")
    leaf(c, 0.27, 0.72, 0.2, 0.08, -35)
    leaf(c, 0.73, 0.74, 0.2, 0.08, 35)
    disc(c, 0.5, 0.46, 0.33, "#c8203a")
    for r, off in ((0.24, 0.03), (0.16, -0.02), (0.08, 0.01)):
        c.fill(minus(circle(0.5 + off, 0.46, r), circle(0.5 + off + 0.03, 0.44, r - 0.035)),
               hexcol("#7e0f22"), box=bb(0.5, 0.46, 0.3))


def wheat(c):
    tile(c, "#3d4a5c", "#262f3b")
    c.fill(segment(0.5, 0.95, 0.5, 0.15, 0.05), hexcol("#b58a2e"))
    for i in range(5):
        y = 0.2 + i * 0.12
        for side in (-1, 1):
            cx = 0.5 + side * 0.1
            c.fill(ellipse(cx, y, 0.1, 0.055, side * -40), ball(cx, y, 0.1, "#e8b84a"), box=bb(cx, y, 0.12))
    c.fill(ellipse(0.5, 0.12, 0.05, 0.09), ball(0.5, 0.12, 0.09, "#e8b84a"), box=bb(0.5, 0.12, 0.1))


def corn(c):
    tile(c, "#3f5234", "#263320")
    cob = ellipse(0.5, 0.45, 0.17, 0.36)
    c.fill(cob, ball(0.5, 0.45, 0.3, "#f2c530"), box=bb(0.5, 0.45, 0.36))
    grid = lambda x, y: cob(x, y) and ((x * 32) % 3.2 < 0.45 or (y * 32) % 3.2 < 0.45)
    c.fill(grid, hexcol("#b9871a"), box=bb(0.5, 0.45, 0.36))
    c.fill(polygon([(0.28, 0.95), (0.36, 0.45), (0.47, 0.95)]), vertical("#78c04c", "#2f6b22", 0.45, 0.95))
    c.fill(polygon([(0.72, 0.95), (0.64, 0.42), (0.53, 0.95)]), vertical("#78c04c", "#2f6b22", 0.42, 0.95))


def pumpkin(c):
    tile(c, "#4b3e5e", "#2d2439")
    for cx, rx in ((0.3, 0.22), (0.7, 0.22), (0.5, 0.25)):
        c.fill(ellipse(cx, 0.6, rx, 0.3), ball(cx, 0.58, 0.3, "#ec7a1c"), box=bb(cx, 0.6, 0.3))
    for cx in (0.4, 0.6):
        c.fill(segment(cx, 0.38, cx, 0.84, 0.018), hexcol("#a64a0c"))
    c.fill(polygon([(0.46, 0.32), (0.5, 0.12), (0.6, 0.1), (0.55, 0.33)]), hexcol("#5d7a2a"))


def plum(c):
    tile(c, "#4b4a36", "#2e2d20")
    disc(c, 0.5, 0.58, 0.32, "#7b2f8c")
    c.fill(segment(0.5, 0.28, 0.42, 0.62, 0.02), hexcol("#4e1a5c"))
    c.fill(segment(0.5, 0.28, 0.55, 0.12, 0.04), hexcol("#6b4a22"))
    leaf(c, 0.68, 0.18, 0.16, 0.07, -20)


def grape(c):
    tile(c, "#5a4b3a", "#362c22")
    c.fill(segment(0.5, 0.17, 0.56, 0.06, 0.04), hexcol("#6b4a22"))
    leaf(c, 0.3, 0.1, 0.14, 0.06, 10)
    for x, y in ((0.3, 0.27), (0.5, 0.27), (0.7, 0.27), (0.4, 0.45), (0.6, 0.45), (0.3, 0.62),
                 (0.5, 0.62), (0.7, 0.62), (0.4, 0.79), (0.6, 0.79)):
        disc(c, x, y, 0.115, "#5fae3c", light="#d4f4a0")


def blueberry(c):
    tile(c, "#3a5147", "#22322b")
    for x, y in ((0.33, 0.66), (0.67, 0.66), (0.5, 0.38)):
        disc(c, x, y, 0.2, "#2f4fa8", light="#a7bff5")
        c.fill(star(x, y - 0.1, 0.07, 0.03), hexcol("#1a2559"), box=bb(x, y - 0.1, 0.08))


def pepper(c):
    tile(c, "#36485a", "#212c38")
    body = polygon([(0.32, 0.26), (0.68, 0.24), (0.74, 0.45), (0.62, 0.72), (0.44, 0.94), (0.4, 0.7),
                    (0.3, 0.46)])
    c.fill(body, ball(0.5, 0.45, 0.42, "#d9281e"), box=(0.28, 0.22, 0.76, 0.96))
    c.fill(segment(0.42, 0.34, 0.44, 0.66, 0.05), hexcol("#ff8a70"), alpha=0.6)
    c.fill(ellipse(0.5, 0.25, 0.2, 0.06), hexcol("#3d8a30"))
    c.fill(segment(0.5, 0.24, 0.6, 0.06, 0.06), hexcol("#3d8a30"))


def gourd(c):
    tile(c, "#55443a", "#352a23")
    shape = union(circle(0.5, 0.66, 0.26), circle(0.5, 0.3, 0.15), segment(0.5, 0.3, 0.5, 0.6, 0.2))
    c.fill(shape, ball(0.5, 0.55, 0.4, "#b6c93a"))
    c.fill(lambda x, y: shape(x, y) and ((x * 2.2 + y * 3.0) * 4.0) % 1.0 < 0.28, hexcol("#4e7a1e"))
    c.fill(segment(0.5, 0.16, 0.46, 0.05, 0.05), hexcol("#6b4a22"))


def turnip(c):
    tile(c, "#3c4f3a", "#243023")
    for ang in (-30, 0, 30):
        a = math.radians(ang - 90)
        cx, cy = 0.5 + math.cos(a) * 0.18, 0.32 + math.sin(a) * 0.18
        leaf(c, cx, cy, 0.16, 0.06, ang + 90, "#4fae44")
    bulb = union(circle(0.5, 0.58, 0.25), polygon([(0.4, 0.75), (0.6, 0.75), (0.5, 0.96)]))
    c.fill(bulb, lambda x, y: mix(hexcol("#9c3f9a"), hexcol("#f4f0e6"), (y - 0.45) * 4.0))
    c.fill(circle(0.42, 0.52, 0.06), hexcol("#ffffff"), alpha=0.35)


def flax(c):
    tile(c, "#5a5140", "#383226")
    for x0, x1, y1 in ((0.3, 0.32, 0.3), (0.5, 0.62, 0.5), (0.72, 0.7, 0.25)):
        c.fill(segment(0.5, 0.97, x1, y1, 0.035), hexcol("#5f8f3a"))
    for cx, cy, r in ((0.32, 0.3, 0.14), (0.62, 0.5, 0.13), (0.7, 0.24, 0.12)):
        for k in range(5):
            a = math.radians(k * 72 - 90)
            px, py = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
            c.fill(circle(px, py, r * 0.45), ball(px, py, r * 0.45, "#4f7fe0", light="#cfe0ff"),
                   box=bb(px, py, r * 0.5))
        c.fill(circle(cx, cy, r * 0.22), hexcol("#f4d23c"), box=bb(cx, cy, r * 0.25))


def cherry(c):
    tile(c, "#3b4a44", "#232d29")
    c.fill(segment(0.32, 0.64, 0.56, 0.1, 0.035), hexcol("#5d7a2a"))
    c.fill(segment(0.7, 0.6, 0.56, 0.1, 0.035), hexcol("#5d7a2a"))
    leaf(c, 0.7, 0.13, 0.15, 0.06, -15)
    disc(c, 0.32, 0.7, 0.19, "#b3102a")
    disc(c, 0.7, 0.66, 0.19, "#c81a34")


def poppy(c):
    tile(c, "#4a5a3a", "#2c3623")
    c.fill(segment(0.5, 0.97, 0.5, 0.6, 0.04), hexcol("#4e8a34"))
    for k in range(4):
        a = math.radians(k * 90 + 45)
        cx, cy = 0.5 + math.cos(a) * 0.17, 0.45 + math.sin(a) * 0.17
        disc(c, cx, cy, 0.2, "#e4331d", light="#ff9a7a")
    disc(c, 0.5, 0.45, 0.1, "#1f1a1a", light="#5a5050")
    c.fill(star(0.5, 0.45, 0.07, 0.03, 6), hexcol("#8a8a50"))


# ----------------------------------------------------------------------------------------------
# Rewards

def rock(c, base, speck, crystal=None):
    outline = polygon([(0.12, 0.7), (0.2, 0.4), (0.42, 0.22), (0.68, 0.26), (0.88, 0.5), (0.85, 0.78),
                       (0.6, 0.9), (0.3, 0.88)])
    c.fill(outline, ball(0.5, 0.55, 0.45, base))
    c.fill(polygon([(0.42, 0.22), (0.5, 0.55), (0.88, 0.5), (0.68, 0.26)]), hexcol("#ffffff"), alpha=0.12)
    c.fill(polygon([(0.12, 0.7), (0.5, 0.55), (0.6, 0.9), (0.3, 0.88)]), hexcol("#000000"), alpha=0.18)
    for x, y, r in ((0.32, 0.5, 0.06), (0.6, 0.42, 0.05), (0.66, 0.7, 0.07), (0.42, 0.74, 0.045)):
        if crystal:
            c.fill(polygon([(x, y - r * 1.6), (x + r, y), (x, y + r * 1.2), (x - r, y)]),
                   ball(x, y, r * 1.5, speck, light=crystal), box=bb(x, y, r * 1.7))
        else:
            disc(c, x, y, r, speck)


def tin_ore(c):
    tile(c, "#3b4048", "#23272d")
    rock(c, "#8c8577", "#5d6f80")


def silver_ore(c):
    tile(c, "#2f3b4f", "#1c2431")
    rock(c, "#55585f", "#d8dee8", crystal="#ffffff")


def copper_ore(c):
    tile(c, "#3d3a34", "#25231f")
    rock(c, "#5d5048", "#d8782e", crystal="#ffc07a")


def amber(c):
    tile(c, "#3a2f45", "#231c2a")
    pts = [(0.5 + 0.36 * math.cos(math.radians(60 * k + 30)), 0.5 + 0.4 * math.sin(math.radians(60 * k + 30)))
           for k in range(6)]
    c.fill(polygon(pts), ball(0.5, 0.5, 0.42, "#e89a1a", light="#ffe28a"))
    c.fill(polygon([pts[4], pts[5], (0.5, 0.5)]), hexcol("#ffffff"), alpha=0.25)
    c.fill(polygon([pts[1], pts[2], (0.5, 0.5)]), hexcol("#000000"), alpha=0.2)
    c.fill(ellipse(0.56, 0.56, 0.06, 0.03, 30), hexcol("#5a2e08"), alpha=0.8)


def moonstone(c):
    tile(c, "#25304a", "#161c2c")
    disc(c, 0.5, 0.5, 0.34, "#b9cde6", light="#ffffff", dark="#6f86a8")
    c.fill(minus(circle(0.46, 0.5, 0.2), circle(0.55, 0.45, 0.18)), hexcol("#f6e89a"), box=bb(0.46, 0.5, 0.2))


def hemp(c):
    tile(c, "#41513c", "#283224")
    for k in range(9):
        x = 0.3 + k * 0.05
        c.fill(segment(x, 0.1, x + (k - 4) * 0.025, 0.92, 0.045), vertical("#e2cf98", "#9e844a"))
    c.fill(rounded_rect(0.26, 0.46, 0.74, 0.56, 0.03), hexcol("#7a3e1c"))


def resin(c):
    tile(c, "#36413a", "#212823")
    drop = union(circle(0.5, 0.62, 0.26), polygon([(0.28, 0.5), (0.5, 0.1), (0.72, 0.5)]))
    c.fill(drop, ball(0.5, 0.58, 0.38, "#b8741a", light="#ffd27a"))
    c.fill(ellipse(0.41, 0.56, 0.05, 0.1, 20), hexcol("#ffffff"), alpha=0.45)


def star_crystal(c):
    tile(c, "#2c2546", "#19152b")
    c.fill(star(0.5, 0.53, 0.44, 0.19), ball(0.5, 0.5, 0.42, "#3ec4e0", light="#e8ffff", dark="#1a5a8a"))
    c.fill(star(0.5, 0.53, 0.17, 0.08), hexcol("#ffffff"), alpha=0.55)


# ----------------------------------------------------------------------------------------------
# The application icon: a sprout growing out of a gold coin, on a rounded green square.

def application(c):
    c.fill(rounded_rect(0.04, 0.04, 0.96, 0.96, 0.18), vertical("#4f8f3f", "#24502a"))
    c.fill(rounded_rect(0.07, 0.07, 0.93, 0.93, 0.15), hexcol("#ffffff"), alpha=0.08)
    disc(c, 0.5, 0.7, 0.25, "#e0a92a", light="#fff0a8", dark="#8a5a10")
    c.fill(minus(circle(0.5, 0.7, 0.19), circle(0.5, 0.7, 0.165)), hexcol("#9a6a14"), box=bb(0.5, 0.7, 0.2))
    c.fill(segment(0.5, 0.62, 0.5, 0.3, 0.045), hexcol("#3a7a2a"))
    c.fill(ellipse(0.36, 0.3, 0.15, 0.07, -30), ball(0.36, 0.3, 0.15, "#7fd05a"), box=bb(0.36, 0.3, 0.16))
    c.fill(ellipse(0.64, 0.22, 0.17, 0.075, 30), ball(0.64, 0.22, 0.17, "#7fd05a"), box=bb(0.64, 0.22, 0.18))


def ico_bitmap(c):
    """An icon frame as Windows' own format: a BITMAPINFOHEADER of twice the height, the BGRA
    rows bottom-up, then the 1-bit AND mask (set where the pixel is fully transparent)."""
    n = c.size
    mask_stride = (n + 31) // 32 * 4
    pixels, mask = bytearray(), bytearray()
    for y in reversed(range(n)):
        row = c.rgba(y)
        bits = bytearray(mask_stride)
        for x in range(n):
            r, g, b, a = row[4 * x:4 * x + 4]
            pixels.extend((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask.extend(bits)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def ico(canvases):
    """An .ico file of the given frames: 256 pixels as PNG, smaller ones as bitmaps."""
    images = [c.png() if c.size >= 256 else ico_bitmap(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, data in zip(canvases, images):
        side = c.size % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


CROPS = [rose, wheat, corn, pumpkin, plum, grape, blueberry, pepper, gourd, turnip, flax, cherry, poppy]
REWARDS = [tin_ore, silver_ore, copper_ore, amber, moonstone, hemp, resin, star_crystal]


def write(path, canvas):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(canvas.png())


def main():
    for folder, painters in (("corps", CROPS), ("rewards", REWARDS)):
        for paint in painters:
            c = Canvas(32)
            paint(c)
            write(os.path.join(ROOT, "data", "sample", "icons", folder, paint.__name__ + ".png"), c)
    frames = []
    for size in (16, 24, 32, 48, 256):
        # Small frames take more sub-samples, so that their edges are as smooth as the large one's.
        c = Canvas(size, ss=max(2, 128 // size))
        application(c)
        frames.append(c)
    write(os.path.join(ROOT, "data", "sowtally.png"), frames[-1])
    with open(os.path.join(ROOT, "data", "sowtally.ico"), "wb") as f:
        f.write(ico(frames))


if __name__ == "__main__":
    main()
