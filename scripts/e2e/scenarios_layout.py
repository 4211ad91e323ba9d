# SPDX-License-Identifier: GPL-3.0-or-later
"""The maximised main window right after start, read back pixel by pixel at key points of its
fixed layout. Points are client-area coordinates; picture and panel points are converted here."""

from xsession import AnyPixel, Pixel, scenario

WINDOW_COLOUR = (93, 93, 93)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PANEL_COLOUR = (65, 65, 65)
DIAGRAM_BACKGROUND = (195, 195, 195)  # about 900 scattered pixels are one step darker
DIAGRAM_FRAME = (254, 254, 254)
RADIO_GROUND = (170, 170, 170)
TELESCOPE_OPENING = (128, 128, 128)
STAR = (255, 255, 0)
PLANET = (128, 128, 128)

SCENE = (8, 8)  # Panel1
DIAGRAM = (520, 8)  # Image1
CONTROL_PANEL = (520, 424)  # Panel2
ORBIT_KIND_PANEL = (CONTROL_PANEL[0] + 336, CONTROL_PANEL[1] + 180)  # Panel4
TELESCOPE = (SCENE[0] + 81, SCENE[1] + 576)  # Image2


def at(origin, x, y):
    return (origin[0] + x, origin[1] + y)


def dark(colour):
    return max(colour) <= 40


def unlike_panel(colour):
    return max(abs(c - p) for c, p in zip(colour, PANEL_COLOUR)) > 20


CHECKS = [
    # The window colour around and between the controls, which occupy (8, 8) to (1008, 688).
    Pixel("window margin, top left", 4, 4, WINDOW_COLOUR),
    Pixel("window right of the controls", 1100, 300, WINDOW_COLOUR),
    Pixel("window between scene and diagram", 514, 300, WINDOW_COLOUR),
    Pixel("diagram control's bottom row", 700, 416, WINDOW_COLOUR),
    Pixel("window between diagram and control panel", 700, 420, WINDOW_COLOUR),
    Pixel("window below the controls", 600, 800, WINDOW_COLOUR),
    Pixel("window right of the control panel", 1012, 600, WINDOW_COLOUR),
    # The scene, black away from the orbit, the discs and the telescope; the ellipse panel is hidden.
    Pixel("scene, upper left", 20, 100, BLACK),
    Pixel("scene, upper right", 480, 30, BLACK),
    Pixel("scene, lower left", 20, 560, BLACK),
    Pixel("scene under the hidden ellipse panel", 30, 660, BLACK),
    Pixel("scene, bottom right", 498, 668, BLACK),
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
    Pixel("scale slider panel above the track bar", 564, 313, DIAGRAM_BACKGROUND),
    AnyPixel("Clipboard button caption", 928, 392, 67, 17, dark, "of dark text"),
    # The control panel and its controls.
    Pixel("control panel, top", *at(CONTROL_PANEL, 320, 8), PANEL_COLOUR),
    Pixel("control panel, left", *at(CONTROL_PANEL, 10, 130), PANEL_COLOUR),
    Pixel("control panel, right", *at(CONTROL_PANEL, 480, 76), PANEL_COLOUR),
    Pixel("control panel, bottom right", *at(CONTROL_PANEL, 480, 256), PANEL_COLOUR),
    AnyPixel("label Inklinationswinkel", *at(CONTROL_PANEL, 24, 16), 122, 16, lambda c: c == WHITE, "white"),
    AnyPixel("label Rahmen der Bahnebene", *at(CONTROL_PANEL, 24, 212), 168, 16, lambda c: c == WHITE, "white"),
    AnyPixel("Start button caption", *at(CONTROL_PANEL, 336, 20), 129, 25, dark, "of dark text"),
    AnyPixel("Info button caption", *at(CONTROL_PANEL, 336, 100), 129, 25, dark, "of dark text"),
    AnyPixel("inclination scroll bar", *at(CONTROL_PANEL, 24, 40), 225, 12, unlike_panel, "unlike the panel"),
    Pixel("control panel under the inclination scroll bar", *at(CONTROL_PANEL, 100, 58), PANEL_COLOUR),
    AnyPixel("planet mass scroll bar", *at(CONTROL_PANEL, 24, 104), 225, 12, unlike_panel, "unlike the panel"),
    Pixel("control panel under the planet mass scroll bar", *at(CONTROL_PANEL, 100, 124), PANEL_COLOUR),
    Pixel("inclination field, right of its text", *at(CONTROL_PANEL, 264 + 36, 36 + 11), WHITE),
    Pixel("planet mass field, right of its text", *at(CONTROL_PANEL, 264 + 36, 99 + 11), WHITE),
    Pixel("Kreisbahn ground", *at(ORBIT_KIND_PANEL, 8 + 108, 8 + 2), RADIO_GROUND),
    Pixel("Ellipsenbahn ground", *at(ORBIT_KIND_PANEL, 8 + 108, 32 + 2), RADIO_GROUND),
]


@scenario("layout")
def layout_after_start(context):
    """The maximised window after start: window colour, scene, diagram picture and control panel in place."""
    window = context.window
    window.wait_maximised()
    window.expect(CHECKS)
