# SPDX-License-Identifier: GPL-3.0-or-later
"""The harness's reading of core/layout.table, and a guard that the scenarios take every place, size
and control colour from it instead of a copy: run by CTest (python3 test_layout.py)."""

import glob
import os
import re
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout  # noqa: E402

HEADER = "# name | kind | parent | left | top | width | height | caption | font | fill | ink | state | tab | range | picture\n"
SMALL = HEADER + """\
Win   | form     | -     | 40 | 30 | 900 | 700 | "A  window " | window | #101010    | -       | -              | - | -      | -
Outer | panel    | Win   | 11 | 12 | 300 | 200 | -            | -      | #202020    | -       | hidden         | 1 | -      | -
Inner | panel    | Outer |  5 |  6 | 100 |  90 | -            | -      | buttonface | -       | flat           | 0 | -      | -
Knob  | trackbar | Inner | -3 |  2 |  30 | 100 | -            | -      | -          | -       | -              | 0 | 1..5@3 | -
Go    | button   | Inner |  7 |  9 |  41 |  21 | "Go"         | bold13 | -          | #ffffff | checked,hidden | 1 | -      | -
Tick  | timer    | Win   |  0 |  0 |   0 |   0 | -            | -      | -          | -       | -              | - | 25     | -
"""

# Colours of the table that the program also draws, or that its pictures hold, and so are written
# in the scenarios for those: black, white, the path's grey, the plane frame's silver and the
# diagram's background.
DRAWN_COLOURS = {(0, 0, 0), (255, 255, 255), (128, 128, 128), (192, 192, 192), (195, 195, 195)}


def numbers(*values):
    """A pattern for these integers in a row, separated by commas, as a whole (not part of a longer number)."""
    return r"\s*,\s*".join(re.escape(str(v)) for v in values)


def copied_layout_patterns(controls):
    """(pattern, what) for each layout fact a scenario must not write out: every control's window
    bounds, place and shown place in the client area, its size at the end of a tuple, its bounds and
    place within its parent, the restored window bounds, and every control colour but those the
    program also draws."""
    patterns = []
    for c in controls.values():
        if c.parent is None:
            patterns.append((r"(?<![\w.])" + numbers(c.left, c.top, c.width, c.height) + r"(?![\w.])",
                             f"the restored bounds of {c.name}"))
            continue
        if c.kind == "timer":
            continue
        left, top, width, height = layout.window_bounds(c.name)
        patterns.append((r"(?<![\w.])" + numbers(left, top, width, height) + r"(?![\w.])",
                         f"the window bounds of {c.name}"))
        patterns.append((r"\(\s*" + numbers(left, top) + r"(?![\w.])", f"the window place of {c.name}"))
        shown = layout.shown_bounds(c.name)
        if shown != (left, top, width, height):
            patterns.append((r"\(\s*" + numbers(*shown[:2]) + r"(?![\w.])", f"the shown place of {c.name}"))
        # A size after a place, as in (x + 24, y + 40, 225, 12) or AnyPixel(label, *at(...), 122, 16, ...).
        patterns.append((r",\s*" + numbers(width, height) + r"\s*[,)]", f"the size of {c.name}"))
        if controls[c.parent].parent is not None:
            patterns.append((r"(?<![\w.])" + numbers(c.left, c.top, c.width, c.height) + r"(?![\w.])",
                             f"the bounds of {c.name} within {c.parent}"))
            patterns.append((r"\(\s*" + numbers(c.left, c.top) + r"\s*\)", f"the place of {c.name} within {c.parent}"))
    colours = {colour for c in controls.values() for colour in (c.fill, c.ink) if isinstance(colour, tuple)}
    for colour in sorted(colours - DRAWN_COLOURS):
        patterns.append((r"\(\s*" + numbers(*colour) + r"\s*\)", f"the control colour {colour}"))
    return [(re.compile(pattern), what) for pattern, what in patterns]


def copies(text, patterns):
    """(line number, what, line) for each layout fact written out in a source text."""
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        for pattern, what in patterns:
            if pattern.search(line):
                found.append((number, what, line.strip()))
    return found


class TableReading(unittest.TestCase):
    def test_small_table(self):
        controls = layout.parse(SMALL)
        self.assertEqual(list(controls), ["Win", "Outer", "Inner", "Knob", "Go", "Tick"])
        go = controls["Go"]
        self.assertEqual((go.kind, go.parent, go.caption, go.font, go.fill, go.ink, go.state, go.tab),
                         ("button", "Inner", "Go", "bold13", None, (255, 255, 255), {"checked", "hidden"}, 1))
        self.assertEqual(controls["Win"].caption, "A  window ")
        self.assertEqual(controls["Inner"].fill, "buttonface")
        self.assertEqual(controls["Outer"].fill, (0x20, 0x20, 0x20))
        self.assertEqual(controls["Knob"].range, (1, 5, 3))
        self.assertEqual(controls["Tick"].range, 25)
        self.assertIsNone(controls["Tick"].tab)

    def test_places_add_up_below_the_window(self):
        saved = layout.CONTROLS
        layout.CONTROLS = layout.parse(SMALL)
        try:
            # The window's own row is its outer bounds on the screen, no offset of its children.
            self.assertEqual(layout.restored_bounds(), (40, 30, 900, 700))
            self.assertEqual(layout.bounds("Go"), (7, 9, 41, 21))
            self.assertEqual(layout.window_bounds("Go"), (11 + 5 + 7, 12 + 6 + 9, 41, 21))
            self.assertEqual(layout.centre("Go"), (23 + 20, 27 + 10))
            # The track bar reaches 3 pixels left of its panel, which cuts them off.
            self.assertEqual(layout.window_bounds("Knob"), (13, 20, 30, 100))
            self.assertEqual(layout.shown_bounds("Knob"), (16, 20, 27, 88))
            self.assertEqual(layout.controls_extent(), (11, 12, 300, 200))
            self.assertRaises(ValueError, layout.window_bounds, "Win")
        finally:
            layout.CONTROLS = saved

    def test_malformed_rows_name_their_line(self):
        good = "Win | form | - | 0 | 0 | 10 | 10 | - | - | - | - | - | - | - | -\n"
        cases = {
            "too few fields": "P | panel | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | - | -",
            "unknown kind": "P | pane | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | - | - | -",
            "parent not above": "P | panel | Q | 1 | 2 | 3 | 4 | - | - | - | - | - | - | - | -",
            "second window": "P | panel | - | 1 | 2 | 3 | 4 | - | - | - | - | - | - | - | -",
            "twice": "Win | panel | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | - | - | -",
            "place not a number": "P | panel | Win | 1 | 2x | 3 | 4 | - | - | - | - | - | - | - | -",
            "negative size": "P | panel | Win | 1 | 2 | -3 | 4 | - | - | - | - | - | - | - | -",
            "caption not quoted": "P | label | Win | 1 | 2 | 3 | 4 | Text | - | - | - | - | - | - | -",
            "unknown font": "P | label | Win | 1 | 2 | 3 | 4 | - | bold12 | - | - | - | - | - | -",
            "short colour": "P | panel | Win | 1 | 2 | 3 | 4 | - | - | #12345 | - | - | - | - | -",
            "buttonface ink": "P | label | Win | 1 | 2 | 3 | 4 | - | - | - | buttonface | - | - | - | -",
            "unknown state": "P | panel | Win | 1 | 2 | 3 | 4 | - | - | - | - | hiden | - | - | -",
            "tab not a number": "P | panel | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | one | - | -",
            "scroll bar without range": "P | scrollbar | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | 0 | - | -",
            "position out of range": "P | scrollbar | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | 0 | 1..5@6 | -",
            "timer without interval": "P | timer | Win | 0 | 0 | 0 | 0 | - | - | - | - | - | - | 1..5@3 | -",
            "range on a panel": "P | panel | Win | 1 | 2 | 3 | 4 | - | - | - | - | - | - | 10 | -",
        }
        for case, row in cases.items():
            with self.subTest(case):
                with self.assertRaisesRegex(layout.LayoutError, r"^t\.table:4: "):
                    layout.parse(HEADER + "\n" + good + row + "\n", "t.table")

    def test_paired_controls_share_their_place(self):
        # The scenarios click one place for Stop and Weiter, for Drehen and Zurückdrehen, and
        # look for both turning arrows in one place.
        for first, second in (("Button3", "Button7"), ("Button10", "Button11"), ("Image3", "Image4")):
            with self.subTest(first=first, second=second):
                self.assertEqual(layout.window_bounds(first), layout.window_bounds(second))


class NoCopiedLayout(unittest.TestCase):
    PATTERNS = copied_layout_patterns(layout.CONTROLS)

    def test_the_guard_sees_a_copy(self):
        # Copies as they were written before the table: each must be caught.
        written = [
            "CONTROL_PANEL = (520, 424)",
            "INCLINATION_BAR = (CONTROL_PANEL[0] + 24, CONTROL_PANEL[1] + 40, 225, 12)",
            "AnyPixel('Clipboard', 928, 392, 67, 17, dark, 'of dark text')",
            "AnyPixel('label', *at(CONTROL_PANEL, 24, 16), 122, 16, white, 'white')",
            "START_BOX = _button(336, 20, 129, 25)",
            "ARROW = (188, 408)",
            "DESIGNED_BOUNDS = (50, 312, 1210,  1313)",
            "PANEL_COLOUR = (65, 65, 65)",
            "TRACK_BOX = (552, 315, 25, 94)",
        ]
        for line in written:
            with self.subTest(line):
                self.assertTrue(copies(line, self.PATTERNS), f"not seen as a copy: {line}")
        for line in ("x = (1520, 4240)", "point = (520, 4241)", "BLACK = (0, 0, 0)", "in_scene(232, 250)"):
            with self.subTest(line):
                self.assertEqual(copies(line, self.PATTERNS), [])

    def test_scenarios_take_the_layout_from_the_table(self):
        sources = sorted(set(glob.glob(os.path.join(HERE, "*.py"))) - {os.path.abspath(__file__)})
        self.assertIn(os.path.join(HERE, "test_start_layout.py"), sources)
        found = []
        for path in sources:
            with open(path, encoding="utf-8") as f:
                found += [f"{os.path.basename(path)}:{number}: {what}: {line}"
                          for number, what, line in copies(f.read(), self.PATTERNS)]
        self.assertEqual(found, [], "layout facts written out instead of read from core/layout.table:\n  "
                         + "\n  ".join(found))


if __name__ == "__main__":
    unittest.main(verbosity=1)
