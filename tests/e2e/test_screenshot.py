# SPDX-License-Identifier: GPL-3.0-or-later
"""The picture of the running program that the README and the AppStream metadata show:
docs/screenshot.png, made anew by `make screenshot`."""

import os

import pytest

import layout
from xsession import Image, check, wait_until

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREENSHOT = os.path.join(ROOT, "docs", "screenshot.png")

# The picture keeps the margin of window colour left of and above the controls also right of and
# below their last column and row (the size stated in the metainfo file).
_LEFT, _TOP, _WIDTH, _HEIGHT = layout.controls_extent()
EXTENT = (2 * _LEFT + _WIDTH - 1, 2 * _TOP + _HEIGHT - 1)
START_BUTTON = layout.centre("Button1")
# Columns of the diagram near its right end, above the track bar and the clipboard button: once
# the curve has reached them, most of a period is drawn.
_DIAGRAM = layout.position("Image1")
CURVE_COLUMNS = (_DIAGRAM[0] + 420, _DIAGRAM[1] + 2, 10, 380)


def crop(view, width, height):
    rows = [bytes(c for _, colour in view.pixels(0, y, width, 1) for c in colour) for y in range(height)]
    return Image(width, height, b"".join(rows))


@pytest.mark.screenshot
def test_screenshot(window):
    """Starts the animation and saves the window with a drawn curve as docs/screenshot.png."""
    window.wait_maximised()
    left, top, width, height = window.geometry()
    check(width >= EXTENT[0] and height >= EXTENT[1],
          f"the client area is {width} x {height}, smaller than the controls' extent {EXTENT}")

    clean = window.view()
    before = list(clean.pixels(*CURVE_COLUMNS))
    window.click(*START_BUTTON)

    def curve_reached():
        view = window.view()
        return view if list(view.pixels(*CURVE_COLUMNS)) != before else None

    view = wait_until(curve_reached, 60.0, "the velocity curve to reach the right end of the diagram")
    picture = crop(view, *EXTENT)
    os.makedirs(os.path.dirname(SCREENSHOT), exist_ok=True)
    picture.save(SCREENSHOT)
    print(f"e2e: saved {os.path.relpath(SCREENSHOT, ROOT)} ({picture.width} x {picture.height})")
