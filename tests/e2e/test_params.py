# SPDX-License-Identifier: GPL-3.0-or-later
"""The parameter controls as a user works them: the planet mass and inclination arrows, the orbit
kind, the frame of the orbital plane and the turn of the scene, read back against model.py."""

import math

import layout
import model
from helpers import (CIRCLE, EDIT1, EDIT2, ELLIPSE, ELLIPSE_PANEL, ELLIPSE_PANEL_COLOUR, ELLIPSE_PANEL_PROBE, GREY,
                     INCLINATION_90, INCLINATION_BAR, MASS_BAR, PLANET, SCENE_GROUND, SCENE_SIZE, SILVER, START,
                     START_MASS, STOP_OR_WEITER, STOP_OR_WEITER_BOX, TURN_BOX, TURN_BUTTON, TURN_TIMEOUT, NoPathDots,
                     NoPixel, PathDots, ScreenDiagram, Unchanged, all_points, circle_dots, click_and_wait_text,
                     curve_right_of, disc_boxes, far_from, grown, in_scene, inside, on_indicator, region, right_arrow,
                     left_arrow, star_box, started, wait_caption)
from xsession import AnyPixel, Failure, Pixel, check, colour_text

DIAGRAM_CONTROL = layout.window_bounds("Image1")
FRAME_VISIBLE = on_indicator("RadioButton1", 8)
FRAME_HIDDEN = on_indicator("RadioButton2", 8)
ARROW = layout.bounds("Image3")  # the turning arrows' picture in the scene (Image4 lies at the same place)
BARYCENTRE_MARK = (*in_scene(248, 248), 4, 4)  # where the blue ring lies, on the star disc

ECCENTRICITY, PERIASTRON_ANGLE = 0.4, -3.14


def blue(colour):
    return colour[2] >= 200 and max(colour[:2]) <= 80


class Disc:
    """The planet disc: a grey run through its centre row 2 * radius wide, centred on the projected
    point. Runs are measured from the expected centre outwards, so the path dots around do not count."""

    def __init__(self, label, centre, radius):
        self.label, self.centre, self.radius = label, centre, radius

    def run(self, view, start, step):
        x, y = start
        if view.pixel(*in_scene(x, y)) != PLANET:
            return None
        ends = []
        for direction in (-1, 1):
            px, py = x, y
            while view.pixel(*in_scene(px + direction * step[0], py + direction * step[1])) == PLANET:
                px, py = px + direction * step[0], py + direction * step[1]
            ends.append((px, py))
        return ends

    def verify(self, view):
        cx, cy = self.centre
        across = self.run(view, (cx, cy), (1, 0))
        if across is None:
            return f"{self.label}: scene ({cx}, {cy}) is {colour_text(view.pixel(*in_scene(cx, cy)))}, not the disc"
        (left, _), (right, _) = across
        # A column off the centre, clear of the path dots that run through the disc from top to bottom.
        column = cx - self.radius // 2
        down = self.run(view, (column, cy), (0, 1))
        if down is None:
            return f"{self.label}: scene ({column}, {cy}) is not the disc"
        (_, top), (_, bottom) = down
        width, middle = right - left + 1, ((left + right + 1) / 2, (top + bottom + 1) / 2)
        if abs(width - 2 * self.radius) > 1:
            return f"{self.label}: the disc is {width} pixels wide, expected {2 * self.radius} (radius {self.radius})"
        if abs(middle[0] - cx) > 1 or abs(middle[1] - cy) > 1:
            return f"{self.label}: the disc's centre is at scene {middle}, expected ({cx}, {cy})"
        return None


def planet_on_circle(phase, mass, tilt=INCLINATION_90):
    (x, y), _ = model.circular_positions(phase, mass)
    return min(model.project(x, y, 0.0, tilt))


def frame_samples(tilt, view=0.0, step=20):
    """Scene points on the frame's edges that are parallel to the axes, clear of the corners and of
    the scene's border; the frame's lines are 1 pixel wide."""
    corners = model.frame_corners(tilt, view)
    last_x, last_y = SCENE_SIZE[0] - 3, SCENE_SIZE[1] - 3
    points = []
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        if x0 == x1 and 2 <= x0 <= last_x:
            points += [(x0, y) for y in range(min(y0, y1) + 4, max(y0, y1) - 3, step) if 2 <= y <= last_y]
        elif y0 == y1 and 2 <= y0 <= last_y:
            points += [(x, y0) for x in range(min(x0, x1) + 4, max(x0, x1) - 3, step) if 2 <= x <= last_x]
    return points


def turned_view_angle():
    # The forward turn adds its step 50 times and stops a hair past a quarter turn.
    angle = 0.0
    for _ in range(50):
        angle += math.pi / 100
    return angle


def test_params(window):
    """Mass and inclination arrows, Ellipsenbahn, the plane frame and the turn, against the formulas."""
    tilt = INCLINATION_90
    start_view, stop_width, turn_width = started(
        window, Disc("planet disc after start", (432, 250), model.planet_radius(START_MASS)))

    # Each change of the mass places the planet at the current phase with the new radii, then moves
    # the phase on by a small step, so the disc creeps along its circle and grows at 13 %.
    for change in range(1, 4):
        mass = START_MASS + change
        click_and_wait_text(window, right_arrow(MASS_BAR), EDIT2, f"the mass field to show {mass}")
        centre = planet_on_circle((change - 1) * model.MASS_CHANGE_PHASE_STEP, mass)
        window.expect([Disc(f"planet disc at mass {mass}", centre, model.planet_radius(mass))])
    check(model.planet_radius(mass) > model.planet_radius(START_MASS), "the mass steps should reach a larger disc")

    # A run leaves a curve; the inclination arrow must clear it and re-project the path.
    clean = region(start_view, DIAGRAM_CONTROL)
    window.click(*START)
    diagram_clean = ScreenDiagram(start_view)
    curve_right_of(window, diagram_clean, 40)
    window.click(*STOP_OR_WEITER)
    wait_caption(window, STOP_OR_WEITER_BOX, lambda width: width >= stop_width + 5, "Weiter to be offered")

    # The barycentre mark is drawn straight onto the scene with each placement of the planet at
    # +-90 degrees only; it lies on the star disc, so a repaint of a moving star wipes it.
    click_and_wait_text(window, left_arrow(INCLINATION_BAR), EDIT1, "the inclination field to change")
    tilt = model.inclination(89)
    tilted_view = window.expect([
        Unchanged("diagram after the inclination change (the curve must be gone)", DIAGRAM_CONTROL, clean),
        NoPixel("barycentre mark at 89 degrees", *BARYCENTRE_MARK, blue, "blue"),
        PathDots("circle path at 89 degrees", circle_dots(mass, tilt), disc_boxes),
    ])
    click_and_wait_text(window, right_arrow(INCLINATION_BAR), EDIT1, "the inclination field to change back")
    tilt = INCLINATION_90
    upright_view = window.expect([
        PathDots("circle path back at 90 degrees", circle_dots(mass, tilt), disc_boxes),
        Unchanged("inclination field back at 90 (as at start)", EDIT1, region(start_view, EDIT1)),
    ])
    # From 89 to 90 degrees the star moves by far less than a pixel, so normally it stays put and the
    # mark stays visible; only if it did step to the next pixel may its repaint have wiped the mark.
    if star_box(upright_view) == star_box(tilted_view):
        window.expect([AnyPixel("barycentre mark back at 90 degrees", *BARYCENTRE_MARK, blue, "blue")])

    # The ellipse: its panel over the bottom of the scene, the planet at the periastron (the true
    # anomaly is still 0 from Start), the dotted ellipse instead of the circle.
    front_circle = circle_dots(mass, tilt)
    ellipse = model.path_dots(model.ellipse_path(model.orbit_radii(mass)[1], ECCENTRICITY, PERIASTRON_ANGLE), tilt)
    (px, py), _ = model.elliptic_positions(0.0, mass, ECCENTRICITY, PERIASTRON_ANGLE)
    planet = min(model.project(px, py, 0.0, tilt))
    radius = model.planet_radius(mass)
    planet_box = grown((planet[0] - radius, planet[1] - radius, planet[0] + radius, planet[1] + radius), 3)
    # Placing the planet at the periastron repaints where it stood after the path is drawn, so the
    # dots under its old disc (wherever the run stopped it) are wiped too.
    stopped_discs = disc_boxes(window.view())
    window.click(*ELLIPSE)
    window.expect([
        Pixel("ellipse panel", *ELLIPSE_PANEL_PROBE, ELLIPSE_PANEL_COLOUR),
        Pixel("ellipse panel, bottom", ELLIPSE_PANEL[0] + 292, ELLIPSE_PANEL[1] + 67, ELLIPSE_PANEL_COLOUR),
        Pixel("telescope opening above the ellipse panel", *in_scene(249, 584), GREY),
        Disc("planet at the periastron", planet, radius),
        PathDots("ellipse path", ellipse, lambda view: disc_boxes(view) + stopped_discs + [planet_box]),
        NoPathDots("circle path after Ellipsenbahn", far_from(all_points(front_circle), all_points(ellipse), 3),
                   disc_boxes),
    ])

    frame = frame_samples(tilt)
    check(len(frame) > 40, f"only {len(frame)} points of the plane frame to check")
    absent = [Pixel(f"no frame at scene {p}", *in_scene(*p), SCENE_GROUND) for p in frame]
    window.expect(absent)
    window.click(*FRAME_VISIBLE)
    window.expect([Pixel(f"frame at scene {p}", *in_scene(*p), SILVER) for p in frame])
    window.click(*FRAME_HIDDEN)
    window.expect(absent)

    window.click(*CIRCLE)
    window.expect([
        Pixel("scene where the ellipse panel was", *ELLIPSE_PANEL_PROBE, SCENE_GROUND),
        PathDots("circle path after Kreisbahn", front_circle, disc_boxes),
        NoPathDots("ellipse path after Kreisbahn", far_from(all_points(ellipse), all_points(front_circle), 3),
                   disc_boxes),
    ])

    # The turn: 50 steps of 50 ms, then Zurückdrehen is enabled, and the face-on circle is seen
    # edge-on as the vertical line through the barycentre.
    window.click(*TURN_BUTTON)
    wait_caption(window, TURN_BOX, lambda width: width >= turn_width + 20,
                 "Zurückdrehen to be enabled after the turn", timeout=TURN_TIMEOUT)
    side = circle_dots(mass, tilt, turned_view_angle())
    check(all(x == 250 for x, _ in all_points(side)), "the side view of the circle should be the line x = 250")
    window.expect([
        PathDots("circle path in the side view", side, disc_boxes),
        NoPathDots("front view's circle after the turn", far_from(all_points(front_circle), all_points(side), 3),
                   disc_boxes),
    ])
    window.click(*TURN_BUTTON)
    wait_caption(window, TURN_BOX, lambda width: abs(width - turn_width) <= 2,
                 "Drehen to be enabled after the turn back", timeout=TURN_TIMEOUT)
    # The turn back ends without redrawing the path, and hiding its arrow picture repaints the
    # picture's area: the dots there are gone until the next redraw.
    arrow = (ARROW[0], ARROW[1], ARROW[0] + ARROW[2] - 1, ARROW[1] + ARROW[3] - 1)
    window.expect([
        PathDots("circle path after the turn back", front_circle, lambda view: disc_boxes(view) + [arrow]),
        NoPathDots("circle path where the arrow picture was", [p for p in all_points(front_circle) if inside(p, arrow)]),
        NoPathDots("side view's line after the turn back", far_from(all_points(side), all_points(front_circle), 3),
                   disc_boxes),
    ])


QUICK_ROUNDS = 40


def test_quick_clicks(window):
    """Clicks on a scroll arrow in quick succession (double clicks among them) step once each, and a
    key pressed right after a click goes to the bar clicked: the mass back at its start each time."""
    start_view, _, _ = started(window)
    at_start = Unchanged("mass field at 10 after Home and nine quick clicks", EDIT2, region(start_view, EDIT2))
    for round in range(QUICK_ROUNDS):
        window.click(*left_arrow(MASS_BAR))
        window.key("Home")
        for _ in range(START_MASS - 1):
            window.click(*right_arrow(MASS_BAR))
        try:
            window.expect([at_start])
        except Failure as failure:
            raise Failure(f"round {round + 1} of {QUICK_ROUNDS}: {failure}")
