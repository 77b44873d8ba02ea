"""Lettering with the QUILLMERE pixel alphabet (glyphs.py) on palette
canvases: whole-number scaling, bevelled logo letters, outlines, shadows.

Not meant to be run on its own.
"""

import numpy as np

import glyphs
from pixlib import dilate


def text_mask(text, k=1, spacing=1):
    """Boolean mask of the text scaled by k (font pixel = k x k)."""
    bits = glyphs.trim_rows(glyphs.text_bits(text, spacing))
    return np.repeat(np.repeat(bits, k, axis=0), k, axis=1), bits


def put_text(cv, text, x, y, k=1, col=None, rows=None, outline=None, shadow=None, spacing=1,
             bevel=None, outline_k=1):
    """Draw text with its top-left corner at (x, y).

    col: single colour; rows: list of colours per font row (top to bottom),
    for a banded gradient. bevel: (light, dark) colours drawn on the top-left
    and bottom-right pixel of every scaled font pixel block. outline: colour
    of a ring outline_k canvas pixels wide. shadow: (dx, dy, colour).
    Returns (width, height) of the drawn text (without outline/shadow)."""
    m, bits = text_mask(text, k, spacing)
    h, w = m.shape
    H, W = cv.a.shape
    full = np.zeros((H, W), bool)
    x0, y0 = int(x), int(y)
    ys0, xs0 = max(0, y0), max(0, x0)
    ys1, xs1 = min(H, y0 + h), min(W, x0 + w)
    if ys1 <= ys0 or xs1 <= xs0:
        return w, h
    full[ys0:ys1, xs0:xs1] = m[ys0 - y0:ys1 - y0, xs0 - x0:xs1 - x0]
    if shadow is not None:
        dx, dy, scol = shadow
        sh = np.zeros_like(full)
        sh[max(0, dy):, max(0, dx):] = full[:H - max(0, dy), :W - max(0, dx)]
        grown = sh
        if outline is not None:
            for _ in range(outline_k):
                grown = dilate(grown, True)
        cv.a[grown & ~full] = scol
    if outline is not None:
        ring = full
        for _ in range(outline_k):
            ring = dilate(ring, True)
        cv.a[ring & ~full] = outline
    if rows is not None:
        ys = np.arange(H)[:, None] - y0
        idx = np.clip(ys // k, 0, len(rows) - 1)
        colmap = np.array(rows, dtype=np.uint8)[idx]
        colmap = np.broadcast_to(colmap, (H, W))
        cv.a[full] = colmap[full]
    else:
        cv.a[full] = col
    if bevel is not None and k >= 3:
        lite, dark = bevel
        ys, xs = np.mgrid[0:H, 0:W]
        ly = (ys - y0) % k
        lx = (xs - x0) % k
        # light on the top/left edge of each letter stroke, shade bottom/right
        up = np.zeros_like(full)
        up[1:, :] = full[:-1, :]
        left = np.zeros_like(full)
        left[:, 1:] = full[:, :-1]
        down = np.zeros_like(full)
        down[:-1, :] = full[1:, :]
        right = np.zeros_like(full)
        right[:, :-1] = full[:, 1:]
        cv.a[full & (~up | ~left)] = lite
        cv.a[full & (~down | ~right)] = dark
        del ly, lx
    return w, h


def text_size(text, k=1, spacing=1):
    bits = glyphs.trim_rows(glyphs.text_bits(text, spacing))
    return bits.shape[1] * k, bits.shape[0] * k
