# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's layout as core/layout.table writes it down, read for the scenarios, so that no
place, size or colour of a control is written a second time here.

Rows become Control records; bounds(name) is relative to the parent, window_bounds(name) in
client-area coordinates (the window's own row gives its restored outer bounds and is no offset).
A malformed row stops the harness with the table's line number."""

import collections
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core", "layout.table")

COLUMNS = ("name", "kind", "parent", "left", "top", "width", "height", "caption", "font", "fill", "ink",
           "state", "tab", "range", "picture")
KINDS = {"form", "panel", "button", "scrollbar", "edit", "label", "radio", "shape", "frame", "paintbox",
         "image", "trackbar", "timer", "scene", "diagram"}
FONTS = {"bold13", "regular13", "window"}
STATES = {"hidden", "checked", "readonly", "flat", "fittext"}
RANGED = {"scrollbar", "trackbar"}
BUTTON_FACE = "buttonface"

Control = collections.namedtuple("Control", COLUMNS)


class LayoutError(ValueError):
    pass


def _fail(path, number, text):
    raise LayoutError(f"{path}:{number}: {text}")


def _integer(text, what, path, number):
    if not re.fullmatch(r"-?\d+", text):
        _fail(path, number, f"{what} {text!r} is not an integer")
    return int(text)


def _colour(text, what, path, number, button_face):
    if text == "-":
        return None
    if button_face and text == BUTTON_FACE:
        return BUTTON_FACE
    if not re.fullmatch(r"#[0-9a-fA-F]{6}", text):
        _fail(path, number, f"{what} {text!r} is not #rrggbb{', buttonface' if button_face else ''} or '-'")
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def _range(text, kind, path, number):
    if kind in RANGED:
        match = re.fullmatch(r"(-?\d+)\.\.(-?\d+)@(-?\d+)", text)
        if not match:
            _fail(path, number, f"range {text!r} of a {kind} is not minimum..maximum@position")
        low, high, position = (int(g) for g in match.groups())
        if not low <= position <= high:
            _fail(path, number, f"range {text!r}: the position lies outside minimum..maximum")
        return (low, high, position)
    if kind == "timer":
        if not re.fullmatch(r"\d+", text) or int(text) <= 0:
            _fail(path, number, f"a timer's interval {text!r} is not a number of milliseconds")
        return int(text)
    if text != "-":
        _fail(path, number, f"a {kind} has no range, found {text!r}")
    return None


def _row(fields, path, number, known):
    if len(fields) != len(COLUMNS):
        _fail(path, number, f"{len(fields)} fields, expected {len(COLUMNS)} separated by '|'")
    name, kind, parent, left, top, width, height, caption, font, fill, ink, state, tab, span, picture = fields
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
        _fail(path, number, f"name {name!r} is not a control's name")
    if name in known:
        _fail(path, number, f"{name} is in the table twice")
    if kind not in KINDS:
        _fail(path, number, f"kind {kind!r} is none of {', '.join(sorted(KINDS))}")
    if parent == "-":
        if kind != "form":
            _fail(path, number, f"{name} has no parent, but only the window may have none")
        parent = None
    elif parent not in known:
        _fail(path, number, f"parent {parent!r} of {name} is not a control named above it")
    elif kind == "form":
        _fail(path, number, f"the window {name} lies in {parent}")
    left, top, width, height = (_integer(text, what, path, number) for text, what in
                                ((left, "left"), (top, "top"), (width, "width"), (height, "height")))
    if width < 0 or height < 0:
        _fail(path, number, f"{name} has a negative size {width} x {height}")
    if caption == "-":
        caption = None
    elif len(caption) >= 2 and caption[0] == caption[-1] == '"':
        caption = caption[1:-1]
        if '"' in caption:
            _fail(path, number, f"the caption of {name} holds a double quote")
    else:
        _fail(path, number, f"caption {caption!r} is neither '-' nor in double quotes")
    if font == "-":
        font = None
    elif font not in FONTS:
        _fail(path, number, f"font {font!r} is none of {', '.join(sorted(FONTS))} or '-'")
    fill = _colour(fill, "fill", path, number, button_face=True)
    ink = _colour(ink, "ink", path, number, button_face=False)
    flags = frozenset() if state == "-" else frozenset(flag.strip() for flag in state.split(","))
    unknown = sorted(flags - STATES)
    if unknown:
        _fail(path, number, f"state {', '.join(unknown)} is none of {', '.join(sorted(STATES))}")
    tab = None if tab == "-" else _integer(tab, "tab", path, number)
    span = _range(span, kind, path, number)
    picture = None if picture == "-" else picture
    return Control(name, kind, parent, left, top, width, height, caption, font, fill, ink, flags, tab, span,
                   picture)


def parse(text, path="layout.table"):
    """The rows of a table's text in their order; lines starting with '#' and blank lines are left out.
    Raises LayoutError naming the line at fault."""
    controls = collections.OrderedDict()
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        control = _row([field.strip() for field in line.split("|")], path, number, controls)
        controls[control.name] = control
    forms = [c.name for c in controls.values() if c.kind == "form"]
    if len(forms) != 1:
        raise LayoutError(f"{path}: expected one window (kind form), found {len(forms)}: {forms}")
    return controls


def load(path=TABLE):
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), os.path.relpath(path))


CONTROLS = load()


def control(name):
    try:
        return CONTROLS[name]
    except KeyError:
        raise KeyError(f"{name} is not a control of {os.path.relpath(TABLE)}") from None


def bounds(name):
    """(left, top, width, height) relative to the parent (for the window: its restored outer bounds)."""
    c = control(name)
    return (c.left, c.top, c.width, c.height)


def window_bounds(name):
    """(left, top, width, height) in client-area coordinates: the control's place plus its parents'."""
    c = control(name)
    if c.parent is None:
        raise ValueError(f"{name} is the window itself; its row gives restored_bounds(), not a client place")
    left, top = c.left, c.top
    parent = control(c.parent)
    while parent.parent is not None:
        left, top = left + parent.left, top + parent.top
        parent = control(parent.parent)
    return (left, top, c.width, c.height)


def position(name):
    """(left, top) of the control in client-area coordinates."""
    return window_bounds(name)[:2]


def size(name):
    return bounds(name)[2:]


def centre(name):
    """The client point in the middle of the control (halves rounded down)."""
    left, top, width, height = window_bounds(name)
    return (left + width // 2, top + height // 2)


def shown_bounds(name):
    """The part of the control's window bounds that its parents show: a child reaching past its
    parent's edge is cut off there."""
    left, top, width, height = window_bounds(name)
    right, bottom = left + width, top + height
    parent = control(name).parent
    while control(parent).parent is not None:
        p_left, p_top, p_width, p_height = window_bounds(parent)
        left, top = max(left, p_left), max(top, p_top)
        right, bottom = min(right, p_left + p_width), min(bottom, p_top + p_height)
        parent = control(parent).parent
    return (left, top, max(right - left, 0), max(bottom - top, 0))


def relative_to(name, origin):
    """The control's window bounds as (left, top, right, bottom) inclusive, measured from the client
    point origin (e.g. the top left corner of a picture it lies on)."""
    left, top, width, height = window_bounds(name)
    return (left - origin[0], top - origin[1], left - origin[0] + width - 1, top - origin[1] + height - 1)


def fill(name):
    """The control's background or disc fill as (r, g, b); 'buttonface' for the system's; None."""
    return control(name).fill


def ink(name):
    """The control's text colour, or the outline of a disc or frame, as (r, g, b), or None."""
    return control(name).ink


def caption(name):
    return control(name).caption


def restored_bounds():
    """The window's outer bounds (frame included) when restored: (left, top, width, height)."""
    return bounds(window().name)


def window():
    return next(c for c in CONTROLS.values() if c.kind == "form")


def placed():
    """The controls that take room in the window: every one but the window and the timers."""
    return [c for c in CONTROLS.values() if c.parent is not None and c.kind != "timer"]


def controls_extent():
    """(left, top, width, height) of the client rectangle the controls occupy together."""
    boxes = [window_bounds(c.name) for c in placed()]
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
    return (left, top, right - left, bottom - top)
