# SPDX-License-Identifier: GPL-3.0-or-later
"""Running the orbit as a user does: Start, Stop, Weiter, the clipboard copy of the diagram, the
info page and ENDE, with the curve and the dotted path read back against model.py.

The helpers at the top (scene and diagram coordinates, path-dot and disc checks, caption widths)
are shared with scenarios_params.py."""

import layout
import model
from xsession import AnyPixel, Failure, Pixel, check, colour_near, colour_text, scenario, wait_until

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


def row_matches(view, y, left, right, colour):
    """Client x positions in [left, right) of one row whose pixel is exactly colour (fast byte search)."""
    image = view.image
    sy = view.origin[1] + y
    start = 3 * (sy * image.width + view.origin[0] + left)
    row = image.data[start:start + 3 * (right - left)]
    pattern = bytes(colour)
    found, at = [], row.find(pattern)
    while at >= 0:
        if at % 3 == 0:
            found.append(left + at // 3)
            at = row.find(pattern, at + 3)
        else:
            at = row.find(pattern, at + 1)
    return found


def star_box(view):
    """Scene rectangle (left, top, right, bottom) of the yellow star disc, or None."""
    xs, ys = [], []
    for y in range(SCENE_SIZE[1]):
        hits = row_matches(view, SCENE[1] + y, SCENE[0], SCENE[0] + SCENE_SIZE[0], STAR)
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
        hits = row_matches(view, SCENE[1] + y, SCENE[0], SCENE[0] + SCENE_SIZE[0], PLANET)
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


def check_curve(picture, clean, tilt, mass):
    """The circular curve in picture against the formulas; returns the points checked (X, Y)."""
    drawn = new_black(picture.pixel, clean, range(DIAGRAM_SIZE[0]), range(DIAGRAM_SIZE[1]))
    check(drawn, "curve: the clipboard picture holds no curve pixel beyond the clean picture")
    last_x = max(x for x, _ in drawn)
    points, wrong, tick = [], [], 1
    segments = [((model.DIAGRAM_ORIGIN[0],), (model.DIAGRAM_ORIGIN[1],))]
    while True:
        xs, ys = model.diagram_point(tick, tilt, mass)
        segments.append((xs, ys))
        if max(xs) > last_x - 1:
            break
        options = [(x, y) for x in xs for y in ys]
        if not all(clean.pixel(*p) == BLACK for p in options):  # on the axes the check would say nothing
            if any(picture.pixel(*p) == BLACK for p in options):
                points.append(next(p for p in options if picture.pixel(*p) == BLACK))
            else:
                wrong.append((tick, options[0]))
        tick += 1
    check(len(points) + len(wrong) >= 10, f"curve: only {len(points) + len(wrong)} points to check up to x {last_x}")
    check(not wrong, f"curve: {len(wrong)} tick points are not black, e.g. (tick, point) {wrong[:4]}")
    # Every black pixel the curve added must lie on the box of one segment between consecutive points.
    boxes = [(min(a[0]) - 1, min(a[1] + b[1]) - 1, max(b[0]) + 1, max(a[1] + b[1]) + 1)
             for a, b in zip(segments, segments[1:])]
    stray = [p for p in drawn if not any(inside(p, box) for box in boxes)]
    check(not stray, f"curve: {len(stray)} black pixels off the computed curve, e.g. {stray[:4]}")
    return points


@scenario("run-control")
def run_control(context):
    """Start, Stop, Weiter, Clipboard, Info, Zurück, ENDE: the curve against the formulas."""
    window, session = context.window, context.session
    window.wait_maximised()
    planet_at_start = grown((432 - 7, 250 - 7, 432 + 7, 250 + 7), 2)
    start_view = window.expect([
        Pixel("star disc", *in_scene(232, 250), STAR),
        Pixel("planet disc", *in_scene(432, 250), PLANET),
        PathDots("circle path after start", circle_dots(START_MASS, INCLINATION_90),
                 lambda view: [planet_at_start]),
    ])
    stop_width = caption_width(start_view, STOP_OR_WEITER_BOX)
    check(stop_width > 0, "the Stop button shows no caption after start")

    window.click(*CLIPBOARD)
    clean = clipboard_picture(session)
    check((clean.width, clean.height) == DIAGRAM_SIZE,
          f"the clipboard picture is {clean.width} x {clean.height}, expected {DIAGRAM_SIZE[0]} x {DIAGRAM_SIZE[1]}")
    differ = screen_differs_from_picture(start_view, clean)
    check(not differ, f"the clipboard picture before Start is not the diagram shown: {len(differ)} pixels "
                      f"differ, e.g. {differ[:4]}")

    window.click(*START)
    curve_right_of(window, clean, 40)
    window.click(*STOP_OR_WEITER)
    wait_caption(window, STOP_OR_WEITER_BOX, lambda width: width >= stop_width + 5,
                 "Weiter, wider than Stop, to be offered after Stop")

    window.click(*CLIPBOARD)
    picture = clipboard_picture(session, unlike=clean)
    check((picture.width, picture.height) == DIAGRAM_SIZE,
          f"the clipboard picture is {picture.width} x {picture.height}, "
          f"expected {DIAGRAM_SIZE[0]} x {DIAGRAM_SIZE[1]}")
    points = check_curve(picture, clean, INCLINATION_90, START_MASS)
    stopped_view = window.view()
    differ = screen_differs_from_picture(stopped_view, picture)
    check(not differ, f"after Stop the diagram on screen is not the clipboard picture: {len(differ)} pixels "
                      f"differ, e.g. {differ[:4]} (has the curve gone on growing?)")
    # Under the slider and the button the clipboard holds the picture, not the widgets shown there.
    hidden = [(x, y) for y in range(DIAGRAM_SIZE[1]) for x in range(DIAGRAM_SIZE[0]) if covered(x, y)
              and not colour_near(diagram_on_screen(stopped_view, x, y), DIAGRAM_BACKGROUND, 1)]
    check(len(hidden) > 50, f"only {len(hidden)} pixels of the slider and the Clipboard button differ from "
                            "the diagram background on screen")
    not_background = [p for p in hidden if not colour_near(picture.pixel(*p), DIAGRAM_BACKGROUND, 1)]
    check(not not_background, f"the clipboard picture shows the widgets over the diagram: {len(not_background)} "
                              f"pixels are not the background, e.g. {not_background[:4]}")
    under_slider = (DIAGRAM_COVERS[0][0] + 8, DIAGRAM_COVERS[0][1] + 46)
    check(colour_near(picture.pixel(*under_slider), DIAGRAM_BACKGROUND, 1),
          f"clipboard picture at {under_slider} under the slider is {colour_text(picture.pixel(*under_slider))}")

    last_x = max(x for x, _ in points)
    window.click(*STOP_OR_WEITER)
    wait_caption(window, STOP_OR_WEITER_BOX, lambda width: abs(width - stop_width) <= 2,
                 "Stop to be offered again after Weiter")
    view = curve_right_of(window, clean, last_x + 3, what="the curve to go on after Weiter")
    wiped = [p for p in points if diagram_on_screen(view, *p) != BLACK]
    check(not wiped, f"Weiter cleared the diagram: {len(wiped)} of {len(points)} old curve points are no longer "
                     f"black, e.g. {wiped[:4]}")

    old_point = in_diagram(*points[len(points) // 2])
    window.click(*INFO)
    window.expect([
        Pixel("info page, left margin", INFO_PAGE[0] + 8, INFO_PAGE[1] + 22, INFO_PAGE_COLOUR),
        Pixel("info page, right of the picture", INFO_PAGE[0] + 480, INFO_PAGE[1] + 292, INFO_PAGE_COLOUR),
        Pixel("info page, below the picture", INFO_PAGE[0] + 180, INFO_PAGE[1] + 592, INFO_PAGE_COLOUR),
        Pixel("info picture over the velocity axis", *in_diagram(27, 300), WHITE),
        Pixel("info picture, left margin", INFO_PICTURE[0] + 5, INFO_PICTURE[1] + 100, WHITE),
        Pixel("info picture over the Clipboard button", CLIPBOARD_BOX[0] + CLIPBOARD_BOX[2] - 2, CLIPBOARD[1], WHITE),
        Pixel("info picture, bottom rows", INFO_PICTURE[0] + 230, INFO_PICTURE[1] + 526, WHITE),
        Pixel("info page under the picture's last row", INFO_PICTURE[0] + 230, INFO_PICTURE[1] + 539, INFO_PAGE_COLOUR),
        AnyPixel("Zurück caption", *layout.window_bounds("Button9"), dark, "of dark text"),
        Pixel("scene beside the info page", *in_scene(12, 92), SCENE_GROUND),
        # The star keeps within 19 pixels of the barycentre, so its disc always covers the middle.
        AnyPixel("star disc beside the info page", *in_scene(240, 240), 20, 20, lambda c: c == STAR, "yellow"),
    ])
    window.click(*BACK)
    window.expect([
        Pixel("velocity axis after Zurück", *in_diagram(27, 300), BLACK),
        Pixel("diagram background after Zurück", *in_diagram(100, 100), DIAGRAM_BACKGROUND, 1),
        Pixel("curve after Zurück", *old_point, BLACK),
        AnyPixel("Start caption after Zurück", *layout.window_bounds("Button1"), dark, "of dark text"),
    ])

    window.click(*ENDE)
    status = context.program.wait_exit()
    check(status == 0, f"ENDE ended the program with status {status}, expected 0")
