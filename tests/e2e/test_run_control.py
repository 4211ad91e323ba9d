# SPDX-License-Identifier: GPL-3.0-or-later
"""Running the orbit as a user does: Start, Stop, Weiter, the clipboard copy of the diagram, the
info page and ENDE, with the curve and the dotted path read back against model.py."""

import layout
import model
from helpers import (BACK, BLACK, CLIPBOARD, CLIPBOARD_BOX, DIAGRAM_BACKGROUND, DIAGRAM_COVERS, DIAGRAM_SIZE, ENDE,
                     INCLINATION_90, INFO, INFO_PAGE, INFO_PAGE_COLOUR, INFO_PICTURE, PLANET, SCENE_GROUND, START,
                     START_MASS, STAR, STOP_OR_WEITER, STOP_OR_WEITER_BOX, WHITE, PathDots, caption_width,
                     circle_dots, clipboard_picture, covered, curve_right_of, dark, diagram_on_screen, grown,
                     in_diagram, in_scene, inside, new_black, screen_differs_from_picture, wait_caption)
from xsession import AnyPixel, Pixel, check, colour_near, colour_text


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


def test_run_control(session, program, window):
    """Start, Stop, Weiter, Clipboard, Info, Zurück, ENDE: the curve against the formulas."""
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
    status = program.wait_exit()
    check(status == 0, f"ENDE ended the program with status {status}, expected 0")
