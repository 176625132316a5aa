#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Whether each line of a left-aligned label begins with its first glyph
# whole. Tesseract guesses a letter that lost a column (an H without its
# left stem still reads "Hoe" in a Dutch sentence, now and then "doe"):
# this compares the ink at the line's start with the glyph itself, drawn
# from the font file the screen uses. Where the ink touches the first
# column that Qt's clip leaves the widget, the glyph, laid where it matches
# the ink best, must not reach left of the ink: what lies there was cut off.
#
#   firstglyph.py SCREEN.png PERCENT WIDGET TEXT [TEXT...]
#       Prints the verdict for each line of WIDGET on SCREEN, the lines'
#       texts given in order (start.png beside it shows the caption the font
#       is told by); ends with status 1 when a glyph was cut.
#
# legible.py imports it and checks every label it reads.

import functools
import os
import subprocess
import sys
from dataclasses import dataclass

from PIL import Image, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import layout  # noqa: E402

# Windows' Tahoma under Wine (fonts-wine), and the Linux desktop's sans
# serif. The one that draws the caption "Name:" is the one of the screens.
WINE_TAHOMA = "/usr/share/wine/fonts/tahoma.ttf"
# Half way between the background and the darkest ink: ink.
INK = 0.5
# Columns left of the widget looked at too: the pixel its edge falls in and
# the one before, where nothing else is drawn on these screens.
BEFORE = 2
# Glyph pixels left of the ink that make a cut: a stroke, not a stray
# pixel of font smoothing.
CUT = 2
# The share of a glyph's pixels found as ink or left of it where it is
# there: a glyph drawn smoothed at a large size thins its strokes to one
# pixel here and there, and keeps about two thirds. Of a glyph cut off, at
# least a quarter is found.
FOUND = 0.5
LEAST = 0.25
# How much finer a glyph's outline is drawn before it is set in pixels.
OVER = 4


@dataclass(frozen=True)
class Verdict:
    widget: str
    line: int
    char: str
    cut: int  # glyph pixels left of the ink
    matched: float  # the glyph's pixels found as ink, as a share
    pixels: int  # the glyph's

    @property
    def found(self):
        """Whether the glyph is there at all, in the ink and left of it (an
        L cut off at its stem keeps only its foot); a glyph that is not (a
        line that tesseract told wrong) is laid left of all ink, none of it
        found."""
        return self.matched >= LEAST and self.matched + self.cut / self.pixels >= FOUND

    @property
    def whole(self):
        return self.cut < CUT


def fonts():
    found = [WINE_TAHOMA] if os.path.exists(WINE_TAHOMA) else []
    try:
        sans = subprocess.run(["fc-match", "-f", "%{file}", "sans-serif"], capture_output=True,
                              text=True, check=True).stdout.strip()
        if sans:
            found.append(sans)
    except (OSError, subprocess.CalledProcessError):
        pass
    return found


def ink_of(image, area):
    """The ink of AREA of the screen, as a set of (x, y) in it."""
    piece = image.crop((area.x, area.y, area.right, area.bottom)).convert("L")
    values = list(piece.getdata())
    background = max(set(values), key=values.count)
    darkest = min(values, key=lambda v: -abs(v - background))
    limit = INK * abs(darkest - background)
    if limit == 0:
        return set()
    w = piece.width
    return {(i % w, i // w) for i, v in enumerate(values) if abs(v - background) > limit}


def crop(pixels):
    """Pixels as (x, y) from their top left, with their width and height."""
    if not pixels:
        return set(), 0, 0
    left, top = min(x for x, _ in pixels), min(y for _, y in pixels)
    pixels = {(x - left, y - top) for x, y in pixels}
    return pixels, max(x for x, _ in pixels) + 1, max(y for _, y in pixels) + 1


@functools.lru_cache(maxsize=None)
def hinted(font_file, size, char):
    """The glyph's ink hinted to the pixel grid, as Windows' aliased text
    has it, as crop() gives it."""
    mask = ImageFont.truetype(font_file, size).getmask(char, mode="L")
    return crop({(x, y) for y in range(mask.size[1]) for x in range(mask.size[0])
                 if mask.getpixel((x, y)) > 255 * INK})


@functools.lru_cache(maxsize=None)
def glyphs(font_file, size, char):
    """The glyph's ink as it may reach the screen: hinted(), and its bare
    outline set at each quarter pixel (smoothed text at any fraction)."""
    shapes = [hinted(font_file, size, char)]
    fine = ImageFont.truetype(font_file, size * OVER).getmask(char, mode="L")
    full = 255 * OVER * OVER
    for phase in range(OVER):
        cover = {}
        for y in range(fine.size[1]):
            for x in range(fine.size[0]):
                value = fine.getpixel((x, y))
                if value:
                    key = ((x + phase) // OVER, y // OVER)
                    cover[key] = cover.get(key, 0) + value
        shapes.append(crop({key for key, value in cover.items() if value > full * INK}))
    return [shape for shape in shapes if shape[0]]


def lines_of(ink):
    """The text lines: runs of rows with ink, as (top, bottom)."""
    rows = sorted({y for _, y in ink})
    bands = []
    for y in rows:
        if bands and y == bands[-1][1]:
            bands[-1][1] = y + 1
        elif bands and y <= bands[-1][1] + 1:
            # An accent or a dot a row above its letter belongs to the line.
            bands[-1][1] = y + 1
        else:
            bands.append([y, y + 1])
    return [tuple(b) for b in bands]


def place(shape, width, height, ink, band, start):
    """The glyph laid where it matches the ink of the line best, from the
    columns around its start: the score (pixels alike less pixels unlike),
    the glyph pixels left of START, and the share of its pixels found as
    ink."""
    top, bottom = band
    # Only the ink the glyph can be laid on.
    ink = {(x, y) for x, y in ink
           if start - width <= x < start + width + 2 and top - 2 <= y < bottom + 2}
    best = None
    for left in range(start - width, start + 2):
        for y0 in range(top - 2, max(top - 1, bottom - height + 3)):
            hits = misses = cut = 0
            for x, y in shape:
                if (left + x, y0 + y) in ink:
                    hits += 1
                else:
                    misses += 1
                    if left + x < start:
                        cut += 1
            # Ink inside the glyph's box that the glyph does not have.
            extra = sum(1 for (x, y) in ink
                        if left <= x < left + width and y0 <= y < y0 + height
                        and (x - left, y - y0) not in shape)
            score = hits - (misses - cut) - extra
            candidate = (score, -cut, left, cut, hits / len(shape))
            if best is None or candidate > best:
                best = candidate
    # The cut pixels are not held against the glyph: a glyph cut at its
    # left is still that glyph, laid where it was meant to be.
    return best[0], best[3], best[4]


class Checker:
    def __init__(self, factor):
        self.factor = factor
        self.layout = layout.load()
        self.font = None
        self.size = None

    def clip_edge(self, widget):
        """The first screen column that Qt's clip leaves the widget, in the
        area's columns: its scaled left edge, rounded half up."""
        edge = widget.rect.x * self.factor
        return int(edge + 0.5) - self.area(widget).x

    def area(self, widget):
        area = self.layout.on_view(widget).scaled(self.factor)
        return layout.Rect(area.x - BEFORE, area.y, area.width + BEFORE, area.height)

    def calibrate(self, image):
        """The font file and the pixel size that draw the caption "Name:"."""
        widget = self.layout.widget("textLabel")
        ink = ink_of(image, self.area(widget))
        bands = lines_of(ink)
        if not bands:
            raise LookupError("no ink in the caption Name:")
        band = max(bands, key=lambda b: b[1] - b[0])
        start = min(x for x, y in ink if band[0] <= y < band[1])
        best = None
        for font_file in fonts():
            for size in range(6, 64):
                # The size's height first, from the quickly drawn glyph.
                if abs(hinted(font_file, size, "N")[2] - (band[1] - band[0])) > 2:
                    continue
                for shape, width, height in glyphs(font_file, size, "N"):
                    score, _, matched = place(shape, width, height, ink, band, start)
                    if best is None or (score, matched) > best[:2]:
                        best = (score, matched, font_file, size)
        if best is None or best[1] < 0.75:
            raise LookupError("no font file draws the caption Name: as on screen")
        _, _, self.font, self.size = best

    def check(self, image, widget, texts):
        """The verdict for each line of WIDGET whose text is known."""
        ink = ink_of(image, self.area(widget))
        verdicts = []
        for number, (band, text) in enumerate(zip(lines_of(ink), texts), start=1):
            text = text.lstrip()
            if not text:
                continue
            start = min(x for x, y in ink if band[0] <= y < band[1])
            # Ink that begins right of the clip's edge has lost nothing to
            # it: a glyph has no blank column at its left side. Only where it
            # touches the edge may the glyph reach on beyond it.
            touches = start <= self.clip_edge(widget)
            # A long text may be set smaller than the caption; and one glyph
            # alone tells a size from the next less well than the line does.
            found = None
            for size in range(max(5, self.size * 2 // 3), self.size + 3):
                for shape, width, height in glyphs(self.font, size, text[0]):
                    score, cut, matched = place(shape, width, height, ink, band, start)
                    cut = cut if touches else 0
                    if found is None or (score, -cut) > found[:2]:
                        found = (score, -cut, cut, matched, len(shape))
            if found:
                verdicts.append(Verdict(widget.name, number, text[0], *found[2:]))
        return verdicts


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: firstglyph.py SCREEN.png PERCENT WIDGET TEXT [TEXT...]")
    image = Image.open(argv[1])
    checker = Checker(int(argv[2]) / 100)
    # The caption is on the name-entry screen, kept beside the others.
    checker.calibrate(Image.open(os.path.join(os.path.dirname(argv[1]), "start.png")))
    verdicts = checker.check(image, checker.layout.widget(argv[3]), argv[4:])
    for v in verdicts:
        verdict = "not found" if not v.found else "whole" if v.whole else "CUT"
        print(f"{v.widget} line {v.line} {v.char!r}: {v.cut} pixels cut, "
              f"{v.matched:.2f} found, {verdict}")
    return 0 if all(v.whole for v in verdicts if v.found) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
