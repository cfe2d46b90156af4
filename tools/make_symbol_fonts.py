#!/usr/bin/python3
"""Build the chart symbol fonts BrandelArtSymbols200 and BrandelArtSymbols200bold.

Run with Debian's /usr/bin/python3 and python3-fonttools; the glyph sources are
Debian's fonts-dejavu-core (DejaVu Sans and DejaVu Sans Bold), whose licence
allows modified copies under a new family name. Writes into resources/fonts/:

  BrandelArtSymbols200.ttf, BrandelArtSymbols200bold.ttf, LICENSE-DejaVu.txt

Every code the symbol-set editor offers gets one symbol. A symbol is a source
glyph scaled to fill a fixed box in the middle of the chart cell, so that it
reads at 9 to 12 pixels; candidates are rasterised here at small sizes and a
candidate too close to one already taken, or one whose detail clogs at 10
pixels, is passed over. The symbol-variant marks (U+0500-U+0511) and the Aida
cell glyphs (U+0550-U+055F) are drawn by this script.

Usage: make_symbol_fonts.py [output folder]   (default: resources/fonts)
"""
import math
import os
import shutil
import sys
import unicodedata

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen, RecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.misc.timeTools import timestampFromString
from fontTools.ttLib import TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu"
LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"

UPEM = 2048
# Ascent plus descent equals the em, so a pixel size is also the cell height
# the drawing code asks for.
ASCENT = 1638
DESCENT = 410
ADVANCE = UPEM
# The chart code draws a symbol so that its cell's centre falls 0.6 of the
# font height below the top, i.e. 0.2 em above the baseline.
CENTRE_X = ADVANCE / 2
CENTRE_Y = 0.2 * UPEM
BOX = 0.78 * UPEM
MAX_SCALE = 1.7

# Codes the symbol-set editor offers, in its order.
TARGETS = (list(range(34, 127)) + list(range(161, 173)) + list(range(174, 571))
           + list(range(572, 585)) + list(range(1024, 1096)))
# Codes that keep their own character when it is distinct from what came before.
NATIVE = (list(range(34, 127)) + list(range(161, 173)) + list(range(174, 192))
          + [198, 215, 216, 222, 223, 230, 240, 247, 248, 254] + list(range(1024, 1096)))

# Further source characters, best first.
POOL_RANGES = [
    (0x0391, 0x03A9), (0x03B1, 0x03C9),   # Greek
    (0x25A0, 0x25FF),                     # geometric shapes
    (0x2190, 0x21FF),                     # arrows
    (0x2200, 0x223F),                     # mathematical operators
    (0x0400, 0x048F),                     # Cyrillic, without the tailed variants
    (0x2100, 0x214F),                     # letterlike symbols
    (0x0180, 0x024F), (0x0250, 0x02AF),   # Latin extended, IPA
    (0x2700, 0x2775), (0x2794, 0x27BF),   # dingbats, without the circled digits
    (0x2600, 0x26FF),                     # miscellaneous symbols
    (0x2300, 0x23FF),                     # miscellaneous technical
    (0x27F0, 0x27FF), (0x2900, 0x297F),   # supplemental arrows
    (0x2B00, 0x2BFF),                     # further arrows and shapes
    (0x2500, 0x259F),                     # box drawing, blocks
    (0x20A0, 0x20CF),                     # currency
    (0x0531, 0x058F), (0x10A0, 0x10FF),   # Armenian, Georgian
    (0x2240, 0x22FF), (0x2980, 0x29FF),   # further mathematical signs
]

MARK_BASE = 0x0500
AIDA_BASE = 0x0550

# Distinctness: minimal number of differing pixels at each test size, and the
# share of the glyph box that may differ least at a large size.
MIN_DIFF = {9: 4, 10: 4, 12: 5}
MIN_SHAPE_DIFF = 0.10
# Shapes that share most of their ink read as one symbol at chart sizes:
# differing pixels must be at least this share of the pixels either one sets
# (measured on the regular weight, whose thinner strokes separate letters).
MIN_JACCARD = 0.25
SHAPE_SIZE = 32


class FlattenPen(BasePen):
    """Collects an outline as closed polygons (quadratic curves in steps)."""

    def __init__(self):
        super().__init__(None)
        self.polys = []
        self.cur = None

    def _moveTo(self, p):
        self.cur = [p]

    def _lineTo(self, p):
        self.cur.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self.cur[-1]
        for i in range(1, 7):
            t = i / 6
            a = (1 - t) * (1 - t)
            b = 2 * (1 - t) * t
            c = t * t
            self.cur.append((a * p0[0] + b * p1[0] + c * p2[0],
                             a * p0[1] + b * p1[1] + c * p2[1]))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.cur[-1]
        for i in range(1, 9):
            t = i / 8
            u = 1 - t
            self.cur.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                             u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))

    def _closePath(self):
        if self.cur and len(self.cur) > 2:
            self.polys.append(self.cur)
        self.cur = None

    _endPath = _closePath


def rasterise(polys, px):
    """Nonzero fill sampled at pixel centres; em box px x px, top at the ascent."""
    k = px / UPEM
    edges = []
    for poly in polys:
        pts = [(x * k, (ASCENT - y) * k) for x, y in poly]
        for i in range(len(pts)):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % len(pts)]
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    rows = []
    for j in range(px):
        yc = j + 0.5
        cross = []
        for x0, y0, x1, y1 in edges:
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                x = x0 + (yc - y0) * (x1 - x0) / (y1 - y0)
                cross.append((x, 1 if y1 > y0 else -1))
        cross.sort()
        bits = 0
        wind = 0
        for n in range(len(cross) - 1):
            wind += cross[n][1]
            if wind != 0:
                a = max(0, math.ceil(cross[n][0] - 0.5))
                b = min(px - 1, math.floor(cross[n + 1][0] - 0.5))
                for i in range(a, b + 1):
                    bits |= 1 << i
        rows.append(bits)
    return rows


def packed(rows, px):
    """One integer per bitmap, rows side by side, for fast comparison."""
    v = 0
    for j, r in enumerate(rows):
        v |= r << (j * px)
    return v


def bitcount(v):
    return v.bit_count()


def difference(a, b):
    return (a ^ b).bit_count()


class Source:
    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()

    def outline(self, code):
        name = self.cmap.get(code)
        if name is None:
            return None
        rec = DecomposingRecordingPen(self.glyphs)
        self.glyphs[name].draw(rec)
        bp = BoundsPen(None)
        rec.replay(bp)
        if bp.bounds is None:
            return None
        return rec, bp.bounds


def normalised(rec, bounds):
    """The outline scaled into the symbol box and centred in the cell."""
    x0, y0, x1, y1 = bounds
    w = max(x1 - x0, 1)
    h = max(y1 - y0, 1)
    s = min(BOX / w, BOX / h, MAX_SCALE)
    dx = CENTRE_X - s * (x0 + x1) / 2
    dy = CENTRE_Y - s * (y0 + y1) / 2
    return (s, 0, 0, s, dx, dy)


def replay_into(rec, matrix, pen):
    rec.replay(TransformPen(pen, matrix))


class Candidate:
    def __init__(self, code, items):
        # items: one (recording, matrix) per font weight
        self.code = code
        self.items = items
        self.bitmaps = []   # per weight: {size: rows}
        self.shapes = []
        for rec, m in items:
            fp = FlattenPen()
            replay_into(rec, m, fp)
            self.bitmaps.append({px: packed(rasterise(fp.polys, px), px) for px in MIN_DIFF})
            self.shapes.append(packed(rasterise(fp.polys, SHAPE_SIZE), SHAPE_SIZE))


def legible(cand):
    for bm, shape in zip(cand.bitmaps, cand.shapes):
        if bitcount(bm[10]) < 5:
            return False
        # Detail that fills up at 10 pixels: coverage far above the true one.
        fine = bitcount(shape) / (SHAPE_SIZE * SHAPE_SIZE)
        coarse = bitcount(bm[10]) / 100
        if coarse - fine > 0.15:
            return False
    return True


def distinct(cand, taken):
    limit = MIN_SHAPE_DIFF * BOX * BOX / (UPEM * UPEM) * SHAPE_SIZE * SHAPE_SIZE
    for other in taken:
        for w in range(len(cand.items)):
            if any(difference(cand.bitmaps[w][px], other.bitmaps[w][px]) < d
                   for px, d in MIN_DIFF.items()):
                return False
            diff = difference(cand.shapes[w], other.shapes[w])
            if diff < limit:
                return False
            if w == 0 and diff < MIN_JACCARD * bitcount(cand.shapes[w] | other.shapes[w]):
                return False
    return True


def make_candidate(sources, code):
    items = []
    for src in sources:
        o = src.outline(code)
        if o is None:
            return None
        rec, bounds = o
        items.append((rec, normalised(rec, bounds)))
    return Candidate(code, items)


def drawn_candidate(code, contours_of):
    """The marks and cell glyphs take part in the comparison, too."""
    items = []
    for bold in (False, True):
        rec = RecordingPen()
        for poly in contours_of(bold):
            rec.moveTo(poly[0])
            for p in poly[1:]:
                rec.lineTo(p)
            rec.closePath()
        items.append((rec, (1, 0, 0, 1, 0, 0)))
    return Candidate(code, items)


def choose_symbols(sources):
    """Maps every target code to the source character drawn there."""
    taken = [drawn_candidate(MARK_BASE + i, lambda bold, i=i: mark_contours(i, bold)) for i in range(18)]
    taken += [drawn_candidate(AIDA_BASE + i, lambda bold, i=i: aida_contours(i, bold)) for i in range(16)]
    chosen = {}
    used = set()
    for code in NATIVE:
        if unicodedata.decomposition(chr(code)):
            continue
        cand = make_candidate(sources, code)
        if cand and legible(cand) and distinct(cand, taken):
            taken.append(cand)
            chosen[code] = cand
            used.add(code)
    pool = []
    for lo, hi in POOL_RANGES:
        # A letter with an accent, or a variant form of another character,
        # reads as its base at chart sizes.
        pool.extend(c for c in range(lo, hi + 1)
                    if c not in used and not unicodedata.decomposition(chr(c)))
    it = iter(pool)
    for code in TARGETS:
        if code in chosen:
            continue
        while True:
            src = next(it, None)
            if src is None:
                raise SystemExit("not enough distinct source glyphs for code %d" % code)
            if src in used:
                continue
            cand = make_candidate(sources, src)
            if cand and legible(cand) and distinct(cand, taken):
                taken.append(cand)
                chosen[code] = cand
                used.add(src)
                break
    return chosen


# ---- drawn glyphs ----------------------------------------------------------

def rect(x0, y0, x1, y1):
    """A clockwise rectangle (TrueType outer contours run clockwise)."""
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def polygon(points):
    """Orders the points clockwise."""
    area = 0
    for i in range(len(points)):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % len(points)]
        area += x0 * y1 - x1 * y0
    return list(reversed(points)) if area > 0 else list(points)


def circle(cx, cy, r, n=16):
    return polygon([(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
                    for i in range(n)])


def ring(cx, cy, r_out, r_in, n=24):
    outer = circle(cx, cy, r_out, n)
    inner = list(reversed(circle(cx, cy, r_in, n)))
    return [outer, inner]


class CellBox:
    """Maps cell-relative coordinates (u right, v down, 0..1) to font units."""

    def __init__(self, left, right, top, bottom):
        self.left, self.right, self.top, self.bottom = left, right, top, bottom

    def pt(self, u, v):
        return (self.left + u * (self.right - self.left), self.top - v * (self.top - self.bottom))

    def rect(self, u0, v0, u1, v1):
        x0, y0 = self.pt(u0, v1)
        x1, y1 = self.pt(u1, v0)
        return rect(x0, y0, x1, y1)

    def poly(self, uv):
        return polygon([self.pt(u, v) for u, v in uv])

    def circle(self, u, v, r):
        cx, cy = self.pt(u, v)
        return circle(cx, cy, r * (self.right - self.left))

    def ring(self, u, v, r_out, r_in):
        cx, cy = self.pt(u, v)
        w = self.right - self.left
        return ring(cx, cy, r_out * w, r_in * w)


# The variant mark is drawn at 1.2 times the cell height, moved right and down
# by the inset d and up by 0.24 of the cell height: in the mark font the cell
# spans about 0 to 0.79 em across and -0.19 to 0.64 em up from the baseline.
MARK_CELL = CellBox(0.0 * UPEM, 0.79 * UPEM, 0.64 * UPEM, -0.19 * UPEM)


def mark_contours(index, bold):
    c = MARK_CELL
    r = 0.10 if bold else 0.085
    t = 0.13 if bold else 0.11        # bar thickness
    k = 0.10 if bold else 0.08        # tick and thin bar thickness
    e = 0.03                          # inset from the cell edge
    dots = [(0.15, 0.15), (0.85, 0.15), (0.15, 0.85), (0.85, 0.85)]
    if index < 4:                                       # corner dots, above
        u, v = dots[index]
        return [c.circle(u, v, r)]
    if index < 8:                                       # edge bars, below
        return [[c.rect(e, e, 1 - e, e + t)], [c.rect(e, 1 - e - t, 1 - e, 1 - e)],
                [c.rect(e, e, e + t, 1 - e)], [c.rect(1 - e - t, e, 1 - e, 1 - e)]][index - 4]
    if index < 12:                                      # corner triangles, below
        s = 0.38
        tri = [[(e, e), (e + s, e), (e, e + s)], [(1 - e, e), (1 - e, e + s), (1 - e - s, e)],
               [(e, 1 - e), (e, 1 - e - s), (e + s, 1 - e)],
               [(1 - e, 1 - e), (1 - e - s, 1 - e), (1 - e, 1 - e - s)]][index - 8]
        return [c.poly(tri)]
    if index == 12:                                     # top and bottom bars, below
        return [c.rect(e, e, 1 - e, e + k), c.rect(e, 1 - e - k, 1 - e, 1 - e)]
    if index == 13:                                     # frame corners, below
        s = 0.28
        out = []
        for (u, v, du, dv) in [(e, e, 1, 1), (1 - e, e, -1, 1), (e, 1 - e, 1, -1), (1 - e, 1 - e, -1, -1)]:
            out.append(c.rect(min(u, u + du * s), min(v, v + dv * k), max(u, u + du * s), max(v, v + dv * k)))
            out.append(c.rect(min(u, u + du * k), min(v, v + dv * s), max(u, u + du * k), max(v, v + dv * s)))
        return out
    # edge ticks, above: top, bottom, left, right
    L = 0.24
    h = k / 2
    return [[c.rect(0.5 - h, e, 0.5 + h, e + L)], [c.rect(0.5 - h, 1 - e - L, 0.5 + h, 1 - e)],
            [c.rect(e, 0.5 - h, e + L, 0.5 + h)], [c.rect(1 - e - L, 0.5 - h, 1 - e, 0.5 + h)]][index - 14]


# An Aida glyph is drawn at 1.4 times the cell height, centred across and moved
# up by 0.12 of the cell height: the cell spans 0.5 +- 0.357 em across and
# -0.143 to 0.571 em up.
AIDA_CELL = CellBox(0.143 * UPEM, 0.857 * UPEM, 0.571 * UPEM, -0.143 * UPEM)


def aida_contours(index, bold):
    c = AIDA_CELL
    m = 0.06 if bold else 0.08
    w = 0.16 if bold else 0.13
    shapes = [
        lambda: [c.rect(0, 0, 1, 1)],                                      # whole cell
        lambda: [c.circle(0.5, 0.5, 0.42)],                                # disc
        lambda: [c.poly([(0.5, m), (1 - m, 0.5), (0.5, 1 - m), (m, 0.5)])],  # diamond
        lambda: [c.poly([(0.5, m), (1 - m, 1 - m), (m, 1 - m)])],          # triangle up
        lambda: [c.poly([(m, m), (1 - m, m), (0.5, 1 - m)])],              # triangle down
        lambda: [c.poly([(m, 0.5), (1 - m, m), (1 - m, 1 - m)])],          # triangle left
        lambda: [c.poly([(1 - m, 0.5), (m, m), (m, 1 - m)])],              # triangle right
        lambda: [c.rect(m, m, 1 - m, 0.5)],                                # upper half
        lambda: [c.rect(m, 0.5, 1 - m, 1 - m)],                            # lower half
        lambda: [c.rect(m, m, 0.5, 1 - m)],                                # left half
        lambda: [c.rect(0.5, m, 1 - m, 1 - m)],                            # right half
        lambda: [c.rect(0.5 - w, m, 0.5 + w, 1 - m), c.rect(m, 0.5 - w, 0.5 - w, 0.5 + w),
                 c.rect(0.5 + w, 0.5 - w, 1 - m, 0.5 + w)],                # plus
        lambda: c.ring(0.5, 0.5, 0.42, 0.42 - w * 1.2),                    # ring
        lambda: [c.rect(0.3, 0.3, 0.7, 0.7)],                              # small square
        lambda: [c.rect(m, m, 0.5, 0.5), c.rect(0.5, 0.5, 1 - m, 1 - m)],  # checker
        lambda: [c.poly([(m, m), (m + 1.5 * w, m), (1 - m, 1 - m - 1.5 * w), (1 - m, 1 - m),
                         (1 - m - 1.5 * w, 1 - m), (m, m + 1.5 * w)])],    # diagonal band
    ]
    return shapes[index]()


def contours_glyph(contours):
    pen = TTGlyphPen(None)
    for poly in contours:
        pen.moveTo((round(poly[0][0]), round(poly[0][1])))
        for p in poly[1:]:
            pen.lineTo((round(p[0]), round(p[1])))
        pen.closePath()
    return pen.glyph()


# ---- font ------------------------------------------------------------------

def build_font(family, bold, symbols, weight_index, path, copyright_text):
    order = [".notdef", "space"]
    cmap = {32: "space"}
    glyphs = {}
    pen = TTGlyphPen(None)
    for poly in [rect(200, 0, 1400, 1400), list(reversed(rect(320, 120, 1280, 1280)))]:
        pen.moveTo(poly[0])
        for p in poly[1:]:
            pen.lineTo(p)
        pen.closePath()
    glyphs[".notdef"] = pen.glyph()
    glyphs["space"] = TTGlyphPen(None).glyph()

    for code in TARGETS:
        rec, m = symbols[code].items[weight_index]
        pen = TTGlyphPen(None)
        replay_into(rec, m, pen)
        name = "uni%04X" % code
        glyphs[name] = pen.glyph()
        order.append(name)
        cmap[code] = name
    for i in range(18):
        name = "uni%04X" % (MARK_BASE + i)
        glyphs[name] = contours_glyph(mark_contours(i, bold))
        order.append(name)
        cmap[MARK_BASE + i] = name
    for i in range(16):
        name = "uni%04X" % (AIDA_BASE + i)
        glyphs[name] = contours_glyph(aida_contours(i, bold))
        order.append(name)
        cmap[AIDA_BASE + i] = name

    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    metrics = {}
    glyf = fb.font["glyf"]
    for name in order:
        g = glyf[name]
        metrics[name] = (ADVANCE, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    style = "Bold" if bold else "Regular"
    fb.setupNameTable({
        "copyright": copyright_text,
        "familyName": family,
        "styleName": style,
        "uniqueFontIdentifier": "Velmora: %s %s" % (family, style),
        "fullName": family if not bold else family,
        "psName": family + "-" + style,
        "version": "Version 2.00",
        "licenseDescription": "Derived from the DejaVu fonts; see LICENSE-DejaVu.txt. "
                              "The Bitstream Vera licence applies.",
    })
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT,
                usWeightClass=700 if bold else 400,
                fsSelection=(0x20 if bold else 0x40) | 0x80,
                achVendID="VLMR", fsType=0, version=4)
    fb.font["head"].macStyle = 1 if bold else 0
    fb.setupPost()
    fb.font["head"].fontRevision = 2.0
    # Fixed dates, so that running the generator again gives the same bytes.
    fb.font.recalcTimestamp = False
    fb.font["head"].created = fb.font["head"].modified = timestampFromString("Mon Jan  4 00:00:00 2021")
    fb.save(path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "fonts")
    os.makedirs(out, exist_ok=True)
    sources = [Source(os.path.join(DEJAVU, "DejaVuSans.ttf")),
               Source(os.path.join(DEJAVU, "DejaVuSans-Bold.ttf"))]
    symbols = choose_symbols(sources)
    copyright_text = ("Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is "
                      "a trademark of Bitstream, Inc. DejaVu changes are in public domain. "
                      "Symbol arrangement, variant marks and cell glyphs added for Velmora.")
    build_font("BrandelArtSymbols200", False, symbols, 0,
               os.path.join(out, "BrandelArtSymbols200.ttf"), copyright_text)
    build_font("BrandelArtSymbols200bold", True, symbols, 1,
               os.path.join(out, "BrandelArtSymbols200bold.ttf"), copyright_text)
    shutil.copyfile(LICENCE, os.path.join(out, "LICENSE-DejaVu.txt"))
    with open(os.path.join(out, "symbol-sources.txt"), "w", encoding="utf-8") as f:
        f.write("# code: source character of DejaVu Sans drawn at that code\n")
        for code in TARGETS:
            src = symbols[code].code
            f.write("%d: U+%04X %s\n" % (code, src, chr(src)))
    native = sum(1 for c in TARGETS if symbols[c].code == c)
    print("%d symbols (%d at their own code), 18 marks, 16 Aida glyphs" % (len(TARGETS), native))


if __name__ == "__main__":
    main()
