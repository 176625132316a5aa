#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the game's screens as a person does: each widget a player must read
# is cut out of a screenshot at its place in the expected layout
# (../layout.txt), enlarged, and read by tesseract; what it read must be
# close enough to what the widget says. Pixel counts cannot tell a clean
# caption from one with strokes missing, cut off, or in a wrong font.
#
#   legible.py SCREENS PERCENT LEVEL PLAYER...
#
# SCREENS holds the screens of one game, played with the PLAYERs at LEVEL
# (easy, medium, extreme) on a screen at PERCENT, by the names games.sh
# keeps them under: start.png (no names yet), names.png (the players in the
# roster), level.png, choice.png, prompt-truth.png and prompt-dare.png. The
# drawn player must be one of the players, a prompt one of its pool's
# (../../src/content/). Prints the figure of every widget; then, for each
# line of a left-aligned label, whether its first glyph is whole
# (firstglyph.py), which tesseract may read right even with a column lost.
# Ends with status 1 when a figure is below the limit or a glyph was cut,
# 2 when tesseract cannot read at all or no font draws the screens.

import difflib
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
from dataclasses import dataclass

try:
    from PIL import Image, ImageFilter, ImageOps
except ImportError as missing:
    sys.stderr.write(f"no Pillow to cut the screens with (python3-pil): {missing}\n")
    sys.exit(2)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import firstglyph  # noqa: E402
import layout  # noqa: E402

CONTENT = os.path.join(HERE, "..", "..", "src", "content")
# difflib's ratio of what was read to what the widget says. Clean screens
# read 1.0 in the captions and 0.94 or more in the prompts, where tesseract
# slips now and then in Dutch ("p" for "je"); grey font smoothing at 144 dpi,
# a caption cut off by its button or a wrong font bring several widgets of a
# screen below 0.85, most far below.
LIMIT = 0.9
# The captions' letters are about 9 pixels high at 100 %; enlarged to about
# 27, where tesseract reads best.
ENLARGED = 3
# A third of a screen pixel at 100 %.
BLUR = 1
# A button's frame and a field's border, at 100 %: not text, and tesseract
# reads an edge as a bar.
FRAME = 3
LANGUAGES = "eng+nld"


@dataclass(frozen=True)
class Reading:
    screen: str
    widget: str
    read: str
    expected: str
    ratio: float


def pools():
    """The prompt pools by name (easyTruthPool, ...), as src/content has them."""
    found = {}
    literal = re.compile(r'QStringLiteral\("((?:[^"\\]|\\.)*)"\)')
    for name in sorted(os.listdir(CONTENT)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(CONTENT, name), encoding="utf-8") as source:
            text = source.read()
        starts = list(re.finditer(r"const QStringList &(\w+Pool)\(\)", text))
        for start, after in zip(starts, starts[1:] + [None]):
            body = text[start.end():after.start() if after else len(text)]
            found[start.group(1)] = [unescape(m.group(1)) for m in literal.finditer(body)]
    return found


def unescape(text):
    text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), text)
    return re.sub(r"\\(.)", r"\1", text)


def normal(text):
    """What a reader sees: no zero-width characters, one kind of quote, dots
    for an ellipsis, single spaces, lines joined."""
    text = "".join(c for c in text if unicodedata.category(c) != "Cf")
    for curly, plain in (("’", "'"), ("‘", "'"), ("“", '"'), ("”", '"'), ("…", "...")):
        text = text.replace(curly, plain)
    return " ".join(text.split())


def ratio(read, expected):
    return difflib.SequenceMatcher(None, normal(read), normal(expected)).ratio()


def best(read, candidates):
    """The candidate closest to what was read, with its ratio."""
    return max(((ratio(read, c), c) for c in candidates), key=lambda pair: pair[0])


class Reader:
    def __init__(self, factor):
        self.factor = factor
        self.layout = layout.load()

    def cut(self, image, widget):
        area = self.layout.on_view(widget)
        inset = FRAME if widget.class_name in ("QPushButton", "QLineEdit") else 0
        area = layout.Rect(area.x + inset, area.y + inset, area.width - 2 * inset,
                           area.height - 2 * inset).scaled(self.factor, inward=True)
        piece = image.crop((area.x, area.y, area.right, area.bottom)).convert("L")
        enlarge = ENLARGED / self.factor
        piece = piece.resize((round(piece.width * enlarge), round(piece.height * enlarge)),
                             Image.BICUBIC)
        # The pixel steps of a small unsmoothed font are lost on a person's
        # eye, not on tesseract (it reads Tahoma's A at 8 pt as a 4).
        piece = piece.filter(ImageFilter.GaussianBlur(BLUR))
        # Room around the text, in the widget's own background.
        background = piece.getpixel((0, 0))
        return ImageOps.expand(piece, border=20, fill=background)

    def read(self, pieces):
        """What tesseract reads in each of the pieces (cut), all in one run:
        its start-up takes longer than a piece."""
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for number, piece in enumerate(pieces):
                paths.append(os.path.join(folder, f"{number}.png"))
                piece.save(paths[-1])
            listing = os.path.join(folder, "pieces.txt")
            with open(listing, "w", encoding="utf-8") as out:
                out.write("".join(f"{path}\n" for path in paths))
            try:
                done = subprocess.run(["tesseract", listing, "stdout", "-l", LANGUAGES, "--psm", "6"],
                                      capture_output=True, check=True,
                                      env=dict(os.environ, OMP_THREAD_LIMIT="1"))
            except (OSError, subprocess.CalledProcessError) as error:
                stderr = getattr(error, "stderr", b"") or b""
                raise Unreadable(f"{error} {stderr.decode(errors='replace')}") from error
        # A page each, each ended by a form feed.
        pages = done.stdout.decode("utf-8", errors="replace").split("\f")
        if pages and not pages[-1].strip():
            pages.pop()
        if len(pages) != len(pieces):
            raise Unreadable(f"{len(pages)} pages read for {len(pieces)} pieces")
        return pages


class Unreadable(Exception):
    pass


def expectations(level, players, all_pools):
    """For each screen kept, the widgets to read and what each may say."""
    names = "Names: " + ", ".join(players)
    truths = all_pools[f"{level}TruthPool"]
    dares = all_pools[f"{level}DarePool"]
    entry = {"textLabel": None, "buttonSubmitNames": None, "buttonRemoveLastName": None}
    turn = {"textName": players}
    return {
        "start": ("name_entry", dict(entry, textAllNames=["Names:"])),
        "names": ("name_entry", dict(entry, textAllNames=[names])),
        "level": ("difficulty", {"buttonEasy": None, "buttonMedium": None, "buttonExtreme": None}),
        "choice": ("choice", dict(turn, buttonDare=None, buttonTruth=None)),
        "prompt-truth": ("prompt", dict(turn, textQuestion=truths, buttonDone=None)),
        "prompt-dare": ("prompt", dict(turn, textQuestion=dares, buttonDone=None)),
    }


def line_texts(read, expected):
    """What each line that tesseract read says, as the expected text has it
    from that line's first word on: a line's first glyph may be the one cut
    off, and read wrong."""
    lines = [line.split() for line in read.splitlines() if line.strip()]
    said = normal(expected).split()
    seen = [(number, word) for number, line in enumerate(lines) for word in line]
    matcher = difflib.SequenceMatcher(None, [normal(w) for _, w in seen], said, autojunk=False)
    known = {}
    for block in matcher.get_matching_blocks():
        for k in range(block.size):
            known[block.a + k] = block.b + k
    texts, first = [" ".join(said)], len(lines[0]) if lines else 0
    for line in lines[1:]:
        # The line's first word as found in the text; or, misread, the word
        # before the line's second one, where the two look alike.
        found = known.get(first)
        if found is None and first + 1 in known and len(line) > 1:
            before = known[first + 1] - 1
            if before >= 0 and ratio(line[0], said[before]) >= 0.5:
                found = before
        if found is None:
            break
        texts.append(" ".join(said[found:]))
        first += len(line)
    return texts


def whole_first_glyphs(folder, factor, asked, pages):
    """Every line of each left-aligned label, begun with its first glyph
    whole (firstglyph.py)."""
    checker = firstglyph.Checker(factor)
    checker.calibrate(Image.open(os.path.join(folder, "start.png")))
    verdicts = []
    for (view, widget, candidates), read in zip(asked, pages):
        if widget.class_name != "QLabel":
            continue
        _, expected = best(read, candidates)
        texts = line_texts(read, expected)
        image = Image.open(os.path.join(folder, f"{view}.png"))
        lines = len(firstglyph.lines_of(firstglyph.ink_of(image, checker.area(widget))))
        # Where tesseract saw another number of lines, only the first is known.
        if len(texts) != lines:
            texts = [normal(expected)]
        verdicts += [(view, v) for v in checker.check(image, widget, texts)]
    return verdicts


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: legible.py SCREENS PERCENT LEVEL PLAYER...")
    folder, percent, level, players = argv[1], int(argv[2]), argv[3], argv[4:]
    reader = Reader(percent / 100)
    asked, pieces = [], []
    try:
        for view, (screen, widgets) in expectations(level, players, pools()).items():
            image = Image.open(os.path.join(folder, f"{view}.png"))
            for name, candidates in widgets.items():
                widget = reader.layout.widget(name)
                assert screen in widget.screens, f"{name} is not on the {screen} screen"
                asked.append((view, widget, candidates or [widget.caption]))
                pieces.append(reader.cut(image, widget))
        pages = reader.read(pieces)
    except (OSError, Unreadable) as error:
        sys.stderr.write(f"could not read the screens: {error}\n")
        return 2
    readings = []
    for (view, widget, candidates), read in zip(asked, pages):
        figure, expected = best(read, candidates)
        readings.append(Reading(view, widget.name, normal(read), expected, figure))
    low = [r for r in readings if r.ratio < LIMIT]
    for r in readings:
        mark = "ILLEGIBLE" if r in low else "read"
        print(f"legible {percent}%: {r.screen} {r.widget} {r.ratio:.3f} {mark} "
              f"\"{r.read}\" for \"{normal(r.expected)}\"")
    least = min(readings, key=lambda r: r.ratio)
    print(f"legible {percent}%: {len(readings)} widgets read, {len(low)} below {LIMIT}; "
          f"least {least.ratio:.3f} ({least.screen} {least.widget}), "
          f"mean {sum(r.ratio for r in readings) / len(readings):.3f}")
    try:
        glyphs = whole_first_glyphs(folder, reader.factor, asked, pages)
    except (OSError, LookupError) as error:
        sys.stderr.write(f"could not compare the glyphs: {error}\n")
        return 2
    cut = [(view, v) for view, v in glyphs if v.found and not v.whole]
    for view, v in glyphs:
        verdict = "not found" if not v.found else "whole" if v.whole else "CUT"
        print(f"whole {percent}%: {view} {v.widget} line {v.line} {v.char!r}: {verdict}, "
              f"{v.cut} glyph pixels left of the ink, {v.matched:.2f} of it found")
    print(f"whole {percent}%: {sum(v.found for _, v in glyphs)} label lines' first glyphs "
          f"found, {len(cut)} cut")
    return 1 if low or cut else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
