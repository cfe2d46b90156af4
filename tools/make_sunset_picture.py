#!/usr/bin/env python3
"""Draws the picture behind the example design "Lake Sunset": a sky at dusk,
a low sun, two mountain ridges, a lake with the sun's reflection and a few
pines on the shore. Written as a binary PPM; convert it to PNG with
ImageMagick: python3 tools/make_sunset_picture.py out.ppm && convert out.ppm out.png
The picture is this project's own work and free to use."""
import math
import random
import sys

W, H = 640, 480
HORIZON = 300
random.seed(7)


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def ridge(x, base, amp, seed):
    v = 0.0
    for k, (f, a) in enumerate(((0.006, 1.0), (0.017, 0.45), (0.041, 0.2), (0.09, 0.08))):
        v += a * math.sin(x * f + seed * (k + 1.7))
    return base - amp * v


def sky(x, y):
    t = y / HORIZON
    top, mid, low = (40, 50, 110), (190, 90, 120), (255, 170, 80)
    c = lerp(top, mid, t / 0.6) if t < 0.6 else lerp(mid, low, (t - 0.6) / 0.4)
    dx, dy = x - 420, y - 250
    d = math.hypot(dx, dy * 1.2)
    glow = max(0.0, 1 - d / 260) ** 2
    c = lerp(c, (255, 220, 150), glow * 0.8)
    if d < 38:
        c = (255, 240, 190)
    # streaks of cloud
    band = math.sin(y * 0.22 + math.sin(x * 0.01) * 2) * math.sin(x * 0.006 + y * 0.03)
    if 60 < y < 230 and band > 0.55:
        c = lerp(c, (120, 70, 110) if y < 150 else (240, 130, 110), 0.5)
    return c


def pixel(x, y):
    far = ridge(x, 230, 40, 1.3)
    near = ridge(x, 275, 30, 4.1)
    if y < HORIZON:
        if y >= near:
            shade = (y - near) / max(1, HORIZON - near)
            return lerp((40, 35, 60), (70, 55, 75), shade)
        if y >= far:
            shade = (y - far) / max(1, near - far)
            return lerp((110, 80, 120), (85, 65, 105), shade)
        return sky(x, y)
    # lake: mirrored scene, darker, with ripples and the sun's path
    my = HORIZON - (y - HORIZON) * 0.8 + math.sin(y * 0.9 + x * 0.05) * 3
    my = max(0, min(HORIZON - 1, my))
    c = pixel(x, int(my)) if my < HORIZON - 1 else (60, 50, 80)
    c = lerp(c, (30, 40, 70), 0.35 + 0.3 * (y - HORIZON) / (H - HORIZON))
    if abs(x - 420) < 20 + (y - HORIZON) * 0.5 and math.sin(y * 1.3 + x * 0.2) > 0.3:
        c = lerp(c, (255, 210, 140), 0.7)
    return c


def pines(img):
    for cx, h in ((70, 170), (110, 130), (150, 190), (560, 120), (600, 160)):
        base = 335
        for y in range(base - h, base + 8):
            half = (y - (base - h)) * 0.28 if y < base else 3
            jag = 3 if (y // 6) % 2 else 0
            for x in range(int(cx - half - jag), int(cx + half + jag) + 1):
                if 0 <= x < W:
                    img[y][x] = (20 + (x * 7 + y * 3) % 9, 35 + (x + y) % 11, 30)


def main():
    img = [[pixel(x, y) for x in range(W)] for y in range(H)]
    pines(img)
    with open(sys.argv[1], "wb") as out:
        out.write(b"P6 %d %d 255\n" % (W, H))
        for row in img:
            out.write(bytes(v for c in row for v in c))


if __name__ == "__main__":
    main()
