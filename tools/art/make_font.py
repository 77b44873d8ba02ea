#!/usr/bin/python3
"""Builds Assets/Fonts/Perfect.ttf, the game's pixel font (family "Perfect").

Every lit pixel of the bitmaps in glyphs.py becomes a square outline (runs of
neighbouring pixels in a row are merged into one rectangle), so the font is
crisp at multiples of 8 px (one bitmap pixel = 1/8 em; the menu's 24 px hint
text shows 3 screen pixels per font pixel). Covers printable ASCII 32..126.
Time stamps are fixed, so the file is byte-identical on every run.

Run:  /usr/bin/python3 tools/art/make_font.py [output.ttf]
"""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyphs  # noqa: E402

PX = 128                 # font units per bitmap pixel
UPM = 8 * PX             # em = 8 pixels
ASC = 8 * PX             # 7 cap rows + 1 row of air
DESC = glyphs.DESC * PX
FIXED_TIME = 3786825600  # 2024-01-01 00:00:00 in seconds since 1904 (font epoch)

FAMILY = "Perfect"
STYLE = "Regular"


def glyph_name(code):
    if code == 32:
        return "space"
    return "uni%04X" % code


def draw_glyph(ch):
    bits = glyphs.glyph_bits(ch)
    pen = TTGlyphPen(None)
    rows, cols = bits.shape
    for r in range(rows):
        y_top = (glyphs.CAP - r) * PX      # row 0 spans 6..7 px above baseline
        y_bot = y_top - PX
        c = 0
        while c < cols:
            if not bits[r, c]:
                c += 1
                continue
            c0 = c
            while c < cols and bits[r, c]:
                c += 1
            x0, x1 = c0 * PX, c * PX
            # clockwise outer contour (TrueType convention)
            pen.moveTo((x0, y_bot))
            pen.lineTo((x0, y_top))
            pen.lineTo((x1, y_top))
            pen.lineTo((x1, y_bot))
            pen.closePath()
    return pen.glyph()


def build(path):
    codes = list(range(32, 127))
    order = [".notdef"] + [glyph_name(c) for c in codes]
    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyph_name(c) for c in codes})

    glyf = {}
    metrics = {}
    # .notdef: a hollow box
    pen = TTGlyphPen(None)
    for (x0, y0, x1, y1) in [(0, 0, 4, 1), (0, 6, 4, 7), (0, 1, 1, 6), (3, 1, 4, 6)]:
        pen.moveTo((x0 * PX, y0 * PX))
        pen.lineTo((x0 * PX, y1 * PX))
        pen.lineTo((x1 * PX, y1 * PX))
        pen.lineTo((x1 * PX, y0 * PX))
        pen.closePath()
    glyf[".notdef"] = pen.glyph()
    metrics[".notdef"] = (5 * PX, 0)
    for c in codes:
        ch = chr(c)
        name = glyph_name(c)
        glyf[name] = draw_glyph(ch)
        metrics[name] = (glyphs.advance(ch) * PX, 0)
    fb.setupGlyf(glyf)
    # left side bearings from the outlines
    gl = fb.font["glyf"]
    hm = {}
    for name, (adv, _) in metrics.items():
        g = gl[name]
        lsb = g.xMin if g.numberOfContours else 0
        hm[name] = (adv, lsb)
    fb.setupHorizontalMetrics(hm)
    fb.setupHorizontalHeader(ascent=ASC, descent=-DESC, lineGap=PX)
    fb.setupNameTable({
        "familyName": FAMILY,
        "styleName": STYLE,
        "uniqueFontIdentifier": "Quillmere:Perfect-Regular:1.000",
        "fullName": "Perfect Regular",
        "psName": "Perfect-Regular",
        "version": "Version 1.000",
        "copyright": "Made for the QUILLMERE game by its developers.",
        "licenseDescription": "Free to use with the QUILLMERE game.",
    })
    fb.setupOS2(
        sTypoAscender=ASC, sTypoDescender=-DESC, sTypoLineGap=PX,
        usWinAscent=ASC, usWinDescent=DESC,
        sxHeight=5 * PX, sCapHeight=7 * PX,
        achVendID="QUIL", fsType=0,
        usWeightClass=400,
    )
    fb.setupPost(isFixedPitch=0, underlinePosition=-PX, underlineThickness=PX)
    fb.setupHead(unitsPerEm=UPM, created=FIXED_TIME, modified=FIXED_TIME, fontRevision=1.0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fb.font["head"].created = FIXED_TIME
    fb.font["head"].modified = FIXED_TIME
    fb.save(path)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "Fonts", "Perfect.ttf")
    build(out)
    print("wrote", out)
