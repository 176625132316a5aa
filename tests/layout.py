#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the window's expected layout, layout.txt, for the tests: the one
# place it is written.
#
#   layout.py header FILE
#       Writes it as a C++ header for the Qt Test suites (windowdriver.h).
#   layout.py shell [PERCENT]
#       Prints it as shell assignments, for harness/screens.sh to eval:
#       home_geometry ("X Y W H"); for each widget the arrays area_NAME (the
#       part of it on view on its screens: X Y W H) and centre_NAME (X Y);
#       for each screen the arrays drawn_SCREEN, the areas ("X Y W H") that
#       must show something, and blank_SCREEN, the bands of the window that
#       its widgets leave empty. With PERCENT, in the device pixels of a
#       screen at that scale (default 100).
#
# Python scripts import it: load() gives the layout.

import math
import os
import sys
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
# Room left around a widget for what its style draws at its edges (a focus
# frame, say), and the narrowest band worth looking at.
MARGIN = 2
LEAST_BAND = 10


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def intersected(self, other):
        left, top = max(self.x, other.x), max(self.y, other.y)
        right, bottom = min(self.right, other.right), min(self.bottom, other.bottom)
        return Rect(left, top, max(0, right - left), max(0, bottom - top))

    def is_empty(self):
        return self.width <= 0 or self.height <= 0

    def without(self, other):
        """Less another rectangle that covers one of its ends whole; a cut
        that would leave no rectangle leaves it as it is."""
        overlap = self.intersected(other)
        if overlap.is_empty():
            return self
        if overlap.y == self.y and overlap.bottom == self.bottom:
            if overlap.x == self.x:
                return Rect(overlap.right, self.y, self.right - overlap.right, self.height)
            if overlap.right == self.right:
                return Rect(self.x, self.y, overlap.x - self.x, self.height)
        if overlap.x == self.x and overlap.right == self.right:
            if overlap.y == self.y:
                return Rect(self.x, overlap.bottom, self.width, self.bottom - overlap.bottom)
            if overlap.bottom == self.bottom:
                return Rect(self.x, self.y, self.width, overlap.y - self.y)
        return self

    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    def scaled(self, factor, inward=False):
        """In the device pixels of a screen at FACTOR, where an edge may fall
        between two pixels: the pixels it touches, or with INWARD only those
        it covers whole."""
        outer, inner = (math.ceil, math.floor) if inward else (math.floor, math.ceil)
        left, top = outer(self.x * factor), outer(self.y * factor)
        return Rect(left, top, inner(self.right * factor) - left, inner(self.bottom * factor) - top)

    def __str__(self):
        return f"{self.x} {self.y} {self.width} {self.height}"


@dataclass(frozen=True)
class Widget:
    name: str
    class_name: str
    rect: Rect
    screens: tuple
    caption: str


@dataclass(frozen=True)
class Layout:
    home: Rect
    screens: tuple
    widgets: tuple

    @property
    def client(self):
        return Rect(0, 0, self.home.width, self.home.height)

    def widget(self, name):
        return next(w for w in self.widgets if w.name == name)

    def on(self, screen):
        return [w for w in self.widgets if screen in w.screens]

    def on_view(self, widget):
        """The part of the widget on view wherever it is shown: inside the
        window, and not under a widget made later on one of its screens."""
        area = widget.rect.intersected(self.client)
        later = self.widgets[self.widgets.index(widget) + 1:]
        for other in later:
            if set(other.screens) & set(widget.screens):
                area = area.without(other.rect)
        return area

    def blank(self, screen):
        """Bands across and down the whole window that the screen's widgets
        leave empty, with room to spare at their edges."""
        shown = [self.on_view(w) for w in self.on(screen)]
        bands = []
        for across in (True, False):
            extent = self.client.height if across else self.client.width
            covered = sorted((r.y, r.bottom) if across else (r.x, r.right) for r in shown)
            start = 0
            for first, last in covered + [(extent + MARGIN, extent + MARGIN)]:
                end = min(first - MARGIN, extent)
                if end - start >= LEAST_BAND:
                    bands.append(Rect(0, start, self.client.width, end - start) if across
                                 else Rect(start, 0, end - start, self.client.height))
                start = max(start, last + MARGIN)
        return bands


def load(path=os.path.join(HERE, "layout.txt")):
    home, screens, widgets = None, [], []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            words = line.split(None, 8)
            if not words or words[0].startswith("#"):
                continue
            try:
                if words[0] == "home" and len(words) == 5:
                    home = Rect(*map(int, words[1:]))
                elif words[0] == "screen" and len(words) == 2:
                    screens.append(words[1])
                elif words[0] == "widget" and len(words) >= 8:
                    screens_of = tuple(words[7].split(","))
                    unknown = set(screens_of) - set(screens)
                    if unknown:
                        raise ValueError(f"no screen {', '.join(sorted(unknown))}")
                    caption = words[8].strip() if len(words) > 8 else ""
                    widgets.append(Widget(words[1], words[2], Rect(*map(int, words[3:7])),
                                          screens_of, caption))
                else:
                    raise ValueError("not a home, screen or widget line")
            except ValueError as error:
                sys.exit(f"{path}:{number}: {error}")
    if home is None or not screens or not widgets:
        sys.exit(f"{path}: a home line, screens and widgets are needed")
    return Layout(home, tuple(screens), tuple(widgets))


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def camel(screen):
    first, *rest = screen.split("_")
    return first + "".join(word.capitalize() for word in rest)


def header(layout):
    def rect(r):
        return f"QRect({r.x}, {r.y}, {r.width}, {r.height})"
    lines = [
        "// Written by tests/layout.py from tests/layout.txt: change that file instead.",
        "#ifndef EXPECTEDLAYOUT_H",
        "#define EXPECTEDLAYOUT_H",
        "",
        "#include <QRect>",
        "#include <QStringList>",
        "",
        "namespace layout {",
        "",
        "struct Widget",
        "{",
        "    const char *name;",
        "    const char *className;",
        "    const char *caption; // UTF-8",
        "    QRect geometry;",
        "    bool onNameEntry; // on view when the window comes up",
        "};",
        "",
        f"inline const QRect homeGeometry = {rect(layout.home)};",
        "",
        "// In the order the window makes them.",
        "inline const Widget widgets[] = {",
    ]
    first_screen = layout.screens[0]
    for w in layout.widgets:
        lines.append(f"    {{{c_string(w.name)}, {c_string(w.class_name)}, {c_string(w.caption)}, "
                     f"{rect(w.rect)}, {'true' if first_screen in w.screens else 'false'}}},")
    lines += ["};", ""]
    for screen in layout.screens:
        names = ", ".join(c_string(w.name) for w in layout.on(screen))
        lines.append(f"inline const QStringList {camel(screen)}Screen = {{{names}}};")
    lines += ["", "} // namespace layout", "", "#endif", ""]
    return "\n".join(lines)


def shell(layout, factor=1):
    # The window itself lands on whole pixels, rounded as Qt rounds them.
    home = Rect(*(int(figure * factor + 0.5) for figure in
                  (layout.home.x, layout.home.y, layout.home.width, layout.home.height)))
    lines = [f"home_geometry='{home}'"]
    for w in layout.widgets:
        area = layout.on_view(w).scaled(factor)
        x, y = area.centre()
        lines.append(f"area_{w.name}=({area})")
        lines.append(f"centre_{w.name}=({x} {y})")
    for screen in layout.screens:
        drawn = " ".join(f"'{layout.on_view(w).scaled(factor)}'" for w in layout.on(screen))
        blank = " ".join(f"'{band.scaled(factor, inward=True)}'" for band in layout.blank(screen))
        lines.append(f"drawn_{screen}=({drawn})")
        lines.append(f"blank_{screen}=({blank})")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "header":
        text = header(load())
        # Written only when it changes, so that the suites are not rebuilt.
        try:
            with open(argv[2], encoding="utf-8") as old:
                if old.read() == text:
                    return
        except FileNotFoundError:
            pass
        with open(argv[2], "w", encoding="utf-8") as out:
            out.write(text)
    elif len(argv) in (2, 3) and argv[1] == "shell":
        percent = int(argv[2]) if len(argv) == 3 else 100
        sys.stdout.write(shell(load(), percent / 100))
    else:
        sys.exit("usage: layout.py header FILE | layout.py shell [PERCENT]")


if __name__ == "__main__":
    main(sys.argv)
