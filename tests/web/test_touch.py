# SPDX-License-Identifier: GPL-3.0-or-later
"""The page under a finger: on a touch screen the bars take a finger a little beside them and
nothing moves for it; a pinch leaves the window whole in sight; a pan, pinch or sideways swipe
over the window or the closing screen is the page's, never the browser's (no zoom, no going
back a page)."""
import pytest
from PIL import ImageChops

from conftest import window_bounds


def fingers(page, on):
    """A touch screen (the browser then reports a coarse pointer), or the mouse each test starts
    with."""
    if on:
        page.need("coarse-pointer")
        page.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.open()
    assert page.js("return matchMedia('(pointer: coarse)').matches") == on


def press_or_drag(page, point, dx):
    # By the mouse: Chromium moves a touch onto a control near it by itself (and WebKit on an
    # iPad likewise), so a touch would not show where the page's own hit areas end.
    if dx == 0:
        page.click(*point)
    else:
        page.drag(point, (point[0] + dx, point[1]), steps=max(1, abs(dx) // 4))


def thumb_top_left(page, name):
    """The scroll bar's thumb in window coordinates."""
    return page.js(
        "const w = document.getElementById('window').getBoundingClientRect();"
        "const k = w.width / document.getElementById('window').offsetWidth;"
        "const r = document.querySelector('#' + arguments[0] + ' .thumb').getBoundingClientRect();"
        "return [(r.left - w.left) / k, (r.top - w.top) / k];", name)


def beside(name, where):
    left, top, width, height = window_bounds(name)
    return {
        "above the left end": (left + 6, top - 6),
        "left of it": (left - 8, top + height // 2),
        "below the right end": (left + width - 6, top + height + 6),
        "above the middle": (left + width // 2, top - 6),
        "left of the lower end": (left - 8, top + height - 8),
    }[where]


# A finger a few pixels off a bar: where it lands, how far it moves, what the bar's position does.
CASES = {
    "down arrow from above": ("ScrollBar1", lambda page: beside("ScrollBar1", "above the left end"), 0, -1),
    "down arrow from the left": ("ScrollBar1", lambda page: beside("ScrollBar1", "left of it"), 0, -1),
    "up arrow from below": ("ScrollBar2", lambda page: beside("ScrollBar2", "below the right end"), 0, 1),
    "thumb from above": ("ScrollBar2",
                         lambda page: (thumb_top_left(page, "ScrollBar2")[0] + 8,
                                       thumb_top_left(page, "ScrollBar2")[1] - 6), 40, 21),
    "track bar from above its panel": ("TrackBar1", lambda page: beside("Panel6", "above the middle"), 0, -2),
    "track bar from the diagram beside it": ("TrackBar1", lambda page: beside("Panel6", "left of the lower end"), 0, 2),
}


def moved_by(page, on, case):
    name, where, dx, _ = CASES[case]
    fingers(page, on)
    before = page.state(name)["position"]
    press_or_drag(page, where(page), dx)
    return page.state(name)["position"] - before


@pytest.mark.parametrize("case", CASES)
def test_a_mouse_beside_a_bar_moves_nothing(page, case):
    # A fine pointer keeps to the drawn edges.
    assert moved_by(page, False, case) == 0


@pytest.mark.parametrize("case", CASES)
def test_a_finger_beside_a_bar_moves_it(page, case):
    _, _, dx, change = CASES[case]
    moved = moved_by(page, True, case)
    # A drag moves the thumb by one position a pixel or so.
    assert moved == change if dx == 0 else abs(moved - change) <= 2, moved


def test_fingers_move_nothing_of_the_window(page):
    page.need("coarse-pointer", "screenshot")
    shown = []
    for on in (False, True):
        fingers(page, on)
        page.js("document.activeElement.blur()")
        boxes = page.js("return [...document.querySelectorAll('#window [data-name]')].map(e => {"
                        " const r = e.getBoundingClientRect(); return [e.id, r.left, r.top, r.width, r.height]; })")
        shown.append((boxes, page.screenshot()))
    assert shown[0][0] == shown[1][0]
    # Chromium dithers the buttons' gradients anew at each drawing, by a step at most.
    assert ImageChops.difference(shown[0][1], shown[1][1]).getextrema()[0][1] <= 2


@pytest.mark.parametrize("zoom", [2, 4])
def test_a_pinch_leaves_the_window_whole_in_sight(page, zoom):
    """An iPad in landscape (1024 x 768 at ratio 2) zoomed in: the window refits itself into
    what is in sight, and back when the zoom goes."""
    page.need("ratio", "pinch")
    page.viewport(1024, 768, ratio=2)
    page.open()
    whole = page.js("const r = document.getElementById('window').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")
    inside = ("const v = visualViewport, r = document.getElementById('window').getBoundingClientRect();"
              "return v.scale === arguments[0] && r.left >= v.offsetLeft && r.top >= v.offsetTop &&"
              " r.right <= v.offsetLeft + v.width + 0.5 && r.bottom <= v.offsetTop + v.height + 0.5 &&"
              " Math.max(r.width / v.width, r.height / v.height) > 0.95")
    page.cdp("Emulation.setPageScaleFactor", pageScaleFactor=zoom)
    page.wait(inside, zoom)
    page.cdp("Emulation.setPageScaleFactor", pageScaleFactor=1)
    page.wait("const r = document.getElementById('window').getBoundingClientRect();"
              "return JSON.stringify([r.left, r.top, r.width, r.height]) === JSON.stringify(arguments[0])", whole)


def place_of(page, element_id):
    """The middle of an element, in viewport coordinates."""
    return page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                   "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)


def open_info(page):
    page.click_control("Button8")
    return place_of(page, "Image5")


def close(page):
    page.click_control("Button2")
    return place_of(page, "closed")


PLACES = {
    "scene": lambda page: place_of(page, "Panel1"),
    "diagram": lambda page: place_of(page, "Image1"),
    "button": lambda page: place_of(page, "Button1"),
    "info page": open_info,
    "closing screen": close,
}


@pytest.mark.parametrize("place", PLACES)
def test_a_sideways_swipe_is_the_pages(page, place):
    """The browser would take a sideways swipe as going back a page: the page cancels the
    finger's moves itself and stays where it is."""
    page.need("touch")
    x, y = PLACES[place](page)
    page.js("window.swipes = []; window.swiped = false;"
            "addEventListener('touchmove', (e) => swipes.push(e.defaultPrevented), { passive: false });"
            "addEventListener('touchend', () => { swiped = true; });")
    # Towards the side with room for it: a driver may refuse a finger outside the viewport.
    way = 1 if x + 160 < page.js("return innerWidth") else -1
    for kind, dx in (("touchStart", 0), ("touchMove", 60), ("touchMove", 160), ("touchEnd", 160)):
        page.finger(kind, x + way * dx, y)
    # Firefox hands the touches to the page after its driver has answered.
    page.wait("return swiped")
    assert page.js("return swipes") == [True, True]
    assert page.js("return location.href") == page.url


@pytest.mark.parametrize("place", PLACES)
def test_the_browser_takes_no_gesture_over_the_window(page, place):
    """Over the window and the closing screen neither a swipe nor a pinch starts the browser's
    own going back or zoom (touch-action), and no overscroll carries over to the browser."""
    x, y = PLACES[place](page)
    # What the browser may do with a finger there, through all the elements it lies over.
    allowed = page.js(
        "const out = [];"
        "for (let e = document.elementFromPoint(arguments[0], arguments[1]); e; e = e.parentElement)"
        "  out.push(getComputedStyle(e).touchAction);"
        "return out;", x, y)
    assert allowed and all(a in ("none", "pan-y") for a in allowed), allowed
    assert page.js("return [getComputedStyle(document.documentElement).overscrollBehaviorX,"
                   " getComputedStyle(document.body).overscrollBehaviorX]") == ["none", "none"]
