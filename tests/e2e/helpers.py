# SPDX-License-Identifier: GPL-3.0-or-later
"""What several scenarios share: the colours and places of the window's pictures and controls
(places, sizes and control colours from the layout table), reading captions, focus frames, path
dots, discs and the curve off the screen, and the steps a user takes to reach a state."""

import layout
import model
from xsession import AnyPixel, Failure, Pixel, check, colour_text, wait_until

# Colours the program draws or its pictures hold; the controls' own come from the layout table.
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)  # the path's dots and the telescope's opening
SILVER = (192, 192, 192)  # the frame of the orbital plane
DIAGRAM_BACKGROUND = (195, 195, 195)
STAR = layout.fill("Shape1")
PLANET = layout.fill("Shape2")
SCENE_GROUND = layout.fill("Panel1")
INFO_PAGE_COLOUR = layout.fill("Panel3")
ELLIPSE_PANEL_COLOUR = layout.fill("Panel5")

SCENE = layout.position("Panel1")  # the scene panel in the client area
SCENE_SIZE = layout.size("Panel1")
DIAGRAM = layout.position("Image1")  # the diagram picture in the client area
DIAGRAM_SIZE = (488, 408)  # the picture's, a row shorter than its control
INFO_PAGE = layout.position("Panel3")
INFO_PICTURE = layout.position("Image5")
ELLIPSE_PANEL = layout.position("Panel5")
# On the ellipse panel when it is shown, in the scene otherwise.
ELLIPSE_PANEL_PROBE = (ELLIPSE_PANEL[0] + 242, ELLIPSE_PANEL[1] + 47)

# Widgets lying over the diagram picture, in picture coordinates (left, top, right, bottom inclusive):
# the scale slider's panel and the Clipboard button.
DIAGRAM_COVERS = (layout.relative_to("Panel6", DIAGRAM), layout.relative_to("Button4", DIAGRAM))

# Stop and Weiter, like Drehen and Zurückdrehen, share one place; one of each pair is shown.
START = layout.centre("Button1")
STOP_OR_WEITER = layout.centre("Button3")
STOP_OR_WEITER_BOX = layout.window_bounds("Button3")
INFO = layout.centre("Button8")
ENDE = layout.centre("Button2")
BACK = layout.centre("Button9")
CLIPBOARD = layout.centre("Button4")
CLIPBOARD_BOX = layout.window_bounds("Button4")

INCLINATION_90 = model.inclination(90)
START_MASS = 10


def in_scene(x, y):
    return (SCENE[0] + x, SCENE[1] + y)


def in_diagram(x, y):
    return (DIAGRAM[0] + x, DIAGRAM[1] + y)


def dark(colour):
    return max(colour) <= 40


# A focused button's frame lies this far inside its box and is this wide; the caption lies within.
FOCUS_INSET = 3
FOCUS_WIDTH = 2


def caption_width(view, box):
    """Width of the dark caption text in a button's box; 0 when there is none (a disabled button).
    The focus frame, also dark, is left out."""
    left, top, width, height = box
    margin = FOCUS_INSET + FOCUS_WIDTH
    inner = (left + margin, top + margin, width - 2 * margin, height - 2 * margin)
    xs = [x for (x, _), colour in view.pixels(*inner) if dark(colour)]
    return max(xs) - min(xs) + 1 if xs else 0


def has_focus(view, box):
    """Whether a button shows the focus frame: dark all along its top and bottom edge."""
    left, top, width, height = box
    rows = (top + FOCUS_INSET, top + height - 1 - FOCUS_INSET)
    return all(dark(view.pixel(x, y)) for y in rows for x in range(left + 8, left + width - 8))


def wait_caption(window, box, predicate, what, timeout=30.0):
    seen = []

    def holds():
        seen[:] = [caption_width(window.view(), box)]
        return predicate(seen[0])

    try:
        wait_until(holds, timeout, what, interval=0.2)
    except Failure as failure:
        raise Failure(f"{failure}; the caption in {box} is {seen[0]} pixels wide" if seen else str(failure))



def star_box(view):
    """Scene rectangle (left, top, right, bottom) of the yellow star disc, or None."""
    xs, ys = [], []
    for y in range(SCENE_SIZE[1]):
        hits = view.row_matches(SCENE[1] + y, SCENE[0], SCENE[0] + SCENE_SIZE[0], STAR)
        if hits:
            xs += [hits[0], hits[-1]]
            ys.append(y)
    if not ys:
        return None
    return (min(xs) - SCENE[0], min(ys), max(xs) - SCENE[0], max(ys))


def planet_box(view):
    """Scene rectangle of the planet disc: the grey area at least 3 x 3 pixels thick (path dots are
    single pixels on a thin curve and never fill one), or None when the disc is hidden."""
    rows = {}
    for y in range(SCENE_SIZE[1]):
        hits = view.row_matches(SCENE[1] + y, SCENE[0], SCENE[0] + SCENE_SIZE[0], PLANET)
        rows[y] = set(hits)
    xs, ys = [], []
    for y in range(1, SCENE_SIZE[1] - 1):
        for x in rows[y]:
            if all(x + dx in rows[y + dy] for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                xs.append(x - SCENE[0])
                ys.append(y)
    if not ys:
        return None
    # The telescope opening is grey too; it lies below every place the discs can reach.
    inside = [(x, y) for x, y in zip(xs, ys) if y < 560]
    if not inside:
        return None
    return (min(p[0] for p in inside) - 1, min(p[1] for p in inside) - 1,
            max(p[0] for p in inside) + 1, max(p[1] for p in inside) + 1)


def grown(box, margin):
    left, top, right, bottom = box
    return (left - margin, top - margin, right + margin, bottom + margin)


def disc_boxes(view, margin=2):
    """Where the two discs are on this view, so that path dots hidden or wiped there are not missed."""
    return [grown(box, margin) for box in (star_box(view), planet_box(view)) if box]


def inside(point, box):
    return box[0] <= point[0] <= box[2] and box[1] <= point[1] <= box[3]


class PathDots:
    """Every dot of a path must show grey on one of the screen points it may round to, except where
    a disc covers it; exclude(view) gives the scene rectangles to leave out."""

    def __init__(self, label, dots, exclude=lambda view: ()):
        self.label, self.dots, self.exclude = label, dots, exclude

    def verify(self, view):
        boxes = list(self.exclude(view))
        wrong, checked = [], 0
        for options in self.dots:
            if any(inside(point, box) for point in options for box in boxes):
                continue
            if not all(0 <= x < SCENE_SIZE[0] and 0 <= y < SCENE_SIZE[1] for x, y in options):
                continue
            checked += 1
            colours = [view.pixel(*in_scene(*point)) for point in sorted(options)]
            if GREY not in colours:
                wrong.append((sorted(options)[0], colours[0]))
        if not checked:
            return f"{self.label}: every dot lies under a disc, nothing to check"
        if wrong:
            distinct = list(dict(wrong).items())[:4]  # neighbouring dots often share a pixel
            examples = ", ".join(f"scene {p} is {colour_text(c)}" for p, c in distinct)
            return f"{self.label}: {len(wrong)} of {checked} dots are not grey, e.g. {examples}"
        return None


class NoPathDots:
    """None of these scene points may be grey: a path that should be gone is not left over. Points in
    the rectangles exclude(view) gives are left out (a grey disc may lie there)."""

    def __init__(self, label, points, exclude=lambda view: ()):
        self.label, self.points, self.exclude = label, points, exclude

    def verify(self, view):
        boxes = list(self.exclude(view))
        left = [p for p in self.points if not any(inside(p, box) for box in boxes)
                and view.pixel(*in_scene(*p)) == GREY]
        if left:
            return f"{self.label}: {len(left)} of {len(self.points)} points are still grey, e.g. scene {left[:4]}"
        return None


class NoPixel:
    """No pixel of a client rectangle may satisfy predicate."""

    def __init__(self, label, left, top, width, height, predicate, what):
        self.label, self.box, self.predicate, self.what = label, (left, top, width, height), predicate, what

    def verify(self, view):
        hits = [p for p, colour in view.pixels(*self.box) if self.predicate(colour)]
        if hits:
            return f"{self.label}: {len(hits)} pixels {self.what} in {self.box}, e.g. {hits[:3]}"
        return None


def far_from(points, others, distance):
    """Those of points farther than distance (in x and in y) from every point of others."""
    return [p for p in points
            if all(abs(p[0] - q[0]) > distance or abs(p[1] - q[1]) > distance for q in others)]


def all_points(dots):
    return [point for options in dots for point in options]


def circle_dots(mass, tilt, view=0.0):
    return model.path_dots(model.circle_path(model.orbit_radii(mass)[1]), tilt, view)


def covered(x, y):
    return any(left <= x <= right and top <= y <= bottom for left, top, right, bottom in DIAGRAM_COVERS)


def diagram_on_screen(view, x, y):
    return view.pixel(*in_diagram(x, y))


def screen_differs_from_picture(view, picture):
    """Diagram pixels where the screen does not show picture, outside the widgets lying over it."""
    return [(x, y) for y in range(DIAGRAM_SIZE[1]) for x in range(DIAGRAM_SIZE[0])
            if not covered(x, y) and diagram_on_screen(view, x, y) != picture.pixel(x, y)]


def new_black(picture_pixel, clean, x_range, y_range):
    """Points of the diagram that are black now but not in the clean picture."""
    return [(x, y) for x in x_range for y in y_range
            if picture_pixel(x, y) == BLACK and clean.pixel(x, y) != BLACK]


def curve_right_of(window, clean, x, timeout=30.0, what=None):
    """Waits until the curve shows on screen right of diagram x; returns the view."""
    span = range(x + 1, min(x + 60, 420))

    def found():
        view = window.view()
        hits = new_black(lambda px, py: diagram_on_screen(view, px, py), clean, span, range(100, 300))
        return view if hits else None

    return wait_until(found, timeout, what or f"the curve to reach past diagram x {x}", interval=0.1)


def clipboard_picture(session, unlike=None, timeout=30.0):
    """The clipboard's picture; with unlike, waits until it differs from that earlier one."""
    def fresh():
        picture = session.clipboard_image()
        if unlike is not None and picture.width == unlike.width and picture.data == unlike.data:
            return None
        return picture

    return wait_until(fresh, timeout, "a new picture on the clipboard", interval=0.2)


def on_indicator(name, dx):
    """A radio button's click point: dx in from its left, on its middle row, on the round indicator."""
    left, top, _, height = layout.window_bounds(name)
    return (left + dx, top + height // 2)


INCLINATION_BAR = layout.window_bounds("ScrollBar1")
MASS_BAR = layout.window_bounds("ScrollBar2")
EDIT1 = layout.window_bounds("Edit1")
EDIT2 = layout.window_bounds("Edit2")
CIRCLE = on_indicator("RadioButton3", 10)
ELLIPSE = on_indicator("RadioButton4", 10)
TURN_BUTTON = layout.centre("Button10")  # Drehen, and Zurückdrehen in its place
TURN_BOX = layout.window_bounds("Button10")
TURN_TIMEOUT = 60.0


def left_arrow(bar):
    return (bar[0] + 5, bar[1] + bar[3] // 2)


def right_arrow(bar):
    return (bar[0] + bar[2] - 5, bar[1] + bar[3] // 2)


def region(view, box):
    return [colour for _, colour in view.pixels(*box)]


def click_and_wait_text(window, click, box, what):
    """Clicks, then waits until the edit field's pixels change: the new value is shown."""
    before = region(window.view(), box)
    window.click(*click)
    wait_until(lambda: region(window.view(), box) != before, 30.0, what, interval=0.1)


def started(window, *checks):
    """Waits until the maximised window shows its start-up scene (and whatever checks say), and
    returns that view with the widths of the Stop and Drehen captions, by which their later
    captions are told apart."""
    window.wait_maximised()
    # The scene is on screen before the activation step has run, which writes the inclination
    # and the mass into their fields; a view of the start has both.
    texts = [AnyPixel(f"{name} written by the activation", box[0] + 4, box[1] + 4, box[2] - 8, box[3] - 8,
                      dark, "dark text") for name, box in (("inclination field", EDIT1), ("mass field", EDIT2))]
    view = window.expect([*checks, *texts, Pixel("star disc after start", *in_scene(232, 250), STAR)])
    stop_width = caption_width(view, STOP_OR_WEITER_BOX)
    turn_width = caption_width(view, TURN_BOX)
    check(stop_width and turn_width, "the Stop or Drehen button shows no caption after start")
    return view, stop_width, turn_width


class ScreenDiagram:
    """The clean diagram as the screen showed it at start, read like a picture (diagram coordinates)."""

    def __init__(self, view):
        self.view = view

    def pixel(self, x, y):
        return self.view.pixel(*in_diagram(x, y))


class Unchanged:
    """A client rectangle must look exactly as it did on an earlier view."""

    def __init__(self, label, box, before):
        self.label, self.box, self.before = label, box, before

    def verify(self, view):
        now = region(view, self.box)
        changed = [i for i, (a, b) in enumerate(zip(now, self.before)) if a != b]
        if changed:
            width = self.box[2]
            where = [(self.box[0] + i % width, self.box[1] + i // width) for i in changed[:4]]
            return f"{self.label}: {len(changed)} pixels differ from before, e.g. client {where}"
        return None
