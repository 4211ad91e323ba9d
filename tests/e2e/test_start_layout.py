# SPDX-License-Identifier: GPL-3.0-or-later
"""The maximised main window right after start, read back pixel by pixel at key points of its
fixed layout. Points are client-area coordinates; picture and panel points are converted here."""

import layout
from helpers import BLACK, DIAGRAM_BACKGROUND, PLANET, SCENE_GROUND, STAR, dark
from helpers import GREY as TELESCOPE_OPENING
from xsession import AnyPixel, Pixel

# Colours of the pictures (about 900 scattered pixels of the diagram's background are one step
# darker); the controls' own come from the layout table.
DIAGRAM_FRAME = (254, 254, 254)
WINDOW_COLOUR = layout.fill("Form1")
PANEL_COLOUR = layout.fill("Panel2")
SLIDER_PANEL_COLOUR = layout.fill("Panel6")

SCENE = layout.window_bounds("Panel1")
DIAGRAM = layout.window_bounds("Image1")
CONTROL_PANEL = layout.window_bounds("Panel2")
TELESCOPE = layout.window_bounds("Image2")
SLIDER_PANEL = layout.window_bounds("Panel6")
EXTENT = layout.controls_extent()


def at(origin, x, y):
    return (origin[0] + x, origin[1] + y)


def right(box):
    """The first column right of a box."""
    return box[0] + box[2]


def bottom(box):
    """The first row below a box."""
    return box[1] + box[3]


def unlike_panel(colour):
    return max(abs(c - p) for c, p in zip(colour, PANEL_COLOUR)) > 20


def white_text(name):
    ink = layout.ink(name)
    return AnyPixel(f"label {layout.caption(name).strip()}", *layout.window_bounds(name), lambda c: c == ink,
                    "white")


def below_bar(label, name, dx, dy):
    """A point of the control panel dy rows below the bottom of a scroll bar, dx in from its left."""
    bar = layout.window_bounds(name)
    return Pixel(label, bar[0] + dx, bottom(bar) + dy, PANEL_COLOUR)


def field_right_of_text(label, name):
    """An edit field's ground right of its short number, on its middle row."""
    field = layout.window_bounds(name)
    return Pixel(label, field[0] + 36, field[1] + field[3] // 2, layout.fill(name))


def radio_ground(label, name):
    """The orbit-kind radio button's own ground near its right end, clear of its caption."""
    radio = layout.window_bounds(name)
    return Pixel(label, radio[0] + 108, radio[1] + 2, layout.fill(name))


CHECKS = [
    # The window colour around and between the controls, which occupy EXTENT.
    Pixel("window margin, top left", EXTENT[0] // 2, EXTENT[1] // 2, WINDOW_COLOUR),
    Pixel("window right of the controls", 1100, 300, WINDOW_COLOUR),
    Pixel("window between scene and diagram", (right(SCENE) + DIAGRAM[0]) // 2, 300, WINDOW_COLOUR),
    Pixel("diagram control's bottom row", 700, bottom(DIAGRAM) - 1, WINDOW_COLOUR),
    Pixel("window between diagram and control panel", 700, (bottom(DIAGRAM) + CONTROL_PANEL[1]) // 2, WINDOW_COLOUR),
    Pixel("window below the controls", 600, 800, WINDOW_COLOUR),
    Pixel("window right of the control panel", right(CONTROL_PANEL) + 4, 600, WINDOW_COLOUR),
    # The scene, black away from the orbit, the discs and the telescope; the ellipse panel is hidden.
    Pixel("scene, upper left", *at(SCENE, 12, 92), SCENE_GROUND),
    Pixel("scene, upper right", *at(SCENE, 472, 22), SCENE_GROUND),
    Pixel("scene, lower left", *at(SCENE, 12, 552), SCENE_GROUND),
    Pixel("scene under the hidden ellipse panel", *at(SCENE, 22, 652), SCENE_GROUND),
    Pixel("scene, bottom right", *at(SCENE, 490, 660), SCENE_GROUND),
    Pixel("telescope opening", *at(TELESCOPE, 168, 8), TELESCOPE_OPENING),
    # The discs where start-up puts them: inclination 90 degrees, mass 10 %, phase 0 of the circle,
    # star centre projected to scene (232, 250), planet centre to (432, 250).
    Pixel("star disc", *at(SCENE, 232, 250), STAR),
    Pixel("planet disc", *at(SCENE, 432, 250), PLANET),
    # The clean diagram picture: frame, background, both axes.
    Pixel("diagram frame, top left", *at(DIAGRAM, 0, 0), DIAGRAM_FRAME),
    Pixel("diagram frame, right column", *at(DIAGRAM, 487, 100), DIAGRAM_FRAME),
    Pixel("diagram frame, bottom row", *at(DIAGRAM, 100, 407), DIAGRAM_FRAME),
    Pixel("diagram background, above the time axis", *at(DIAGRAM, 100, 100), DIAGRAM_BACKGROUND, 1),
    Pixel("diagram background, below the time axis", *at(DIAGRAM, 300, 300), DIAGRAM_BACKGROUND, 1),
    Pixel("velocity axis, left column", *at(DIAGRAM, 27, 100), BLACK),
    Pixel("velocity axis, right column", *at(DIAGRAM, 28, 300), BLACK),
    Pixel("time axis, upper row", *at(DIAGRAM, 300, 202), BLACK),
    Pixel("time axis, lower row", *at(DIAGRAM, 300, 203), BLACK),
    # The slider's panel in its middle column, one row above the track bar.
    Pixel("scale slider panel above the track bar", SLIDER_PANEL[0] + SLIDER_PANEL[2] // 2, SLIDER_PANEL[1] + 1,
          SLIDER_PANEL_COLOUR),
    AnyPixel("Clipboard button caption", *layout.window_bounds("Button4"), dark, "of dark text"),
    # The control panel and its controls.
    Pixel("control panel, top", *at(CONTROL_PANEL, 320, 8), PANEL_COLOUR),
    Pixel("control panel, left", *at(CONTROL_PANEL, 10, 130), PANEL_COLOUR),
    Pixel("control panel, right", *at(CONTROL_PANEL, 480, 76), PANEL_COLOUR),
    Pixel("control panel, bottom right", *at(CONTROL_PANEL, 480, 256), PANEL_COLOUR),
    white_text("Label1"),
    white_text("Label6"),
    AnyPixel("Start button caption", *layout.window_bounds("Button1"), dark, "of dark text"),
    AnyPixel("Info button caption", *layout.window_bounds("Button8"), dark, "of dark text"),
    AnyPixel("inclination scroll bar", *layout.window_bounds("ScrollBar1"), unlike_panel, "unlike the panel"),
    below_bar("control panel under the inclination scroll bar", "ScrollBar1", 76, 6),
    AnyPixel("planet mass scroll bar", *layout.window_bounds("ScrollBar2"), unlike_panel, "unlike the panel"),
    below_bar("control panel under the planet mass scroll bar", "ScrollBar2", 76, 8),
    field_right_of_text("inclination field, right of its text", "Edit1"),
    field_right_of_text("planet mass field, right of its text", "Edit2"),
    radio_ground("Kreisbahn ground", "RadioButton3"),
    radio_ground("Ellipsenbahn ground", "RadioButton4"),
]


def test_layout(window):
    """The maximised window after start: window colour, scene, diagram picture and control panel in place."""
    window.wait_maximised()
    window.expect(CHECKS)
