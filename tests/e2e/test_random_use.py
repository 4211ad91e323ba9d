# SPDX-License-Identifier: GPL-3.0-or-later
"""Random use of the whole window under the sanitizer build: for a few minutes seeded random clicks,
thumb drags, wheel turns and key presses on every control, also while the info page is shown, during
a turn and during a run; afterwards Start, Stop and ENDE must still work, and the program must not
have ended early nor written a single line (no sanitizer report, no warning).

E2E_SEED (an integer) repeats a run, E2E_DURATION sets its length in seconds (default 180). The
actions depend on the seed alone; random-use-actions.log in the run's folder of build/e2e-artifacts/
holds them one a line when the run fails, and lines starting with # say what was seen meanwhile,
which depends on timing. Input goes through
the XTest extension directly; a _NET_WM_PING round trip after each action keeps it in step with
what the program has handled."""

import collections
import os
import random
import re
import secrets
import time

import pytest

import layout
from helpers import (BACK, CIRCLE, CLIPBOARD_BOX, DIAGRAM, DIAGRAM_SIZE, EDIT1, EDIT2, ELLIPSE_PANEL_COLOUR,
                     ELLIPSE_PANEL_PROBE, ENDE, INCLINATION_BAR, INFO_PAGE, INFO_PAGE_COLOUR, MASS_BAR, SCENE,
                     SCENE_SIZE, START, START_MASS, STOP_OR_WEITER, STOP_OR_WEITER_BOX, TURN_BOX, TURN_BUTTON,
                     TURN_TIMEOUT, ScreenDiagram, Unchanged, caption_width, curve_right_of, diagram_on_screen,
                     has_focus, left_arrow, new_black, region, right_arrow, started, wait_caption)
from xsession import Failure, check, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
SANITIZER_REPORT = re.compile(r"ERROR: AddressSanitizer|LeakSanitizer|runtime error:|SUMMARY: \w*Sanitizer")
CI_SEED = 20261221
DEFAULT_DURATION = 180.0
CHECK_INTERVAL = 2.0
PROGRESS_INTERVAL = 30.0
SLOW_ACTION = 1.5
EXIT_TIMEOUT = 120.0  # the leak check at exit takes a while under the sanitizers


# Client-area boxes (left, top, width, height) of the controls, from the window's layout.
START_BOX = layout.window_bounds("Button1")
INFO_BOX = layout.window_bounds("Button8")
ENDE_BOX = layout.window_bounds("Button2")
BACK_BOX = layout.window_bounds("Button9")
ORBIT_KIND_BOXES = {"Kreisbahn": layout.window_bounds("RadioButton3"),
                    "Ellipsenbahn": layout.window_bounds("RadioButton4")}
ECCENTRICITY_BAR = layout.window_bounds("ScrollBar3")
PERIASTRON_BAR = layout.window_bounds("ScrollBar4")
EDIT3 = layout.window_bounds("Edit3")
EDIT4 = layout.window_bounds("Edit4")
# The vertical track bar: the part its panel shows, and the column through the middle of its thumb.
TRACK_BOX = layout.shown_bounds("TrackBar1")
TRACK_COLUMN = layout.position("TrackBar1")[0] + 13
SCROLL_ARROW = 13  # width of a scroll bar's arrow button

BUTTONS = {
    "Start": START_BOX, "Stop/Weiter": STOP_OR_WEITER_BOX, "Info": INFO_BOX, "Zurück": BACK_BOX,
    "Drehen/Zurückdrehen": TURN_BOX, "Clipboard": CLIPBOARD_BOX,
    "sichtbar": layout.window_bounds("RadioButton1"),
    "unsichtbar": layout.window_bounds("RadioButton2"),
    **ORBIT_KIND_BOXES,
}
EDITS = {"inclination field": EDIT1, "mass field": EDIT2, "eccentricity field": EDIT3, "periastron field": EDIT4}
BARS = {"inclination bar": INCLINATION_BAR, "mass bar": MASS_BAR, "eccentricity bar": ECCENTRICITY_BAR,
        "periastron bar": PERIASTRON_BAR}
AREAS = {
    "scene": layout.window_bounds("Panel1"), "diagram": (*DIAGRAM, *DIAGRAM_SIZE),
    "control panel": layout.window_bounds("Panel2"), "info page": layout.window_bounds("Panel3"),
    "ellipse panel": layout.window_bounds("Panel5"), "window": None,
}
WHEEL_TARGETS = {**BARS, "track bar": TRACK_BOX, **EDITS, "scene": AREAS["scene"], "diagram": AREAS["diagram"]}

# ENDE is never pressed during the random phase: no press lands within this margin of it.
ENDE_MARGIN = 4
FORBIDDEN = (ENDE_BOX[0] - ENDE_MARGIN, ENDE_BOX[1] - ENDE_MARGIN,
             ENDE_BOX[0] + ENDE_BOX[2] + ENDE_MARGIN, ENDE_BOX[1] + ENDE_BOX[3] + ENDE_MARGIN)

# The keys that press the focused button, and so may press ENDE.
BUTTON_KEYS = ("space", "Return", "KP_Enter")
NAVIGATION_KEYS = ("Tab", "shift+Tab", "Left", "Right", "Up", "Down", "Prior", "Next", "Home", "End",
                   "Return", "KP_Enter", "Escape")
EDITING_KEYS = ("BackSpace", "Delete", "shift+Left", "shift+End", "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v",
                "ctrl+z")
HELD_KEYS = ("Left", "Right", "Up", "Down", "Prior", "Next")
TYPED = "0123456789-,.eE+ab"
# Unshifted key names of the characters typed ("+" and "E" are typed with shift).
CHARACTER_KEYS = {"-": "minus", ",": "comma", ".": "period", "+": "shift+equal", "E": "shift+e"}

# Groups of actions that bring the window into a state, so that the random actions after them meet it.
SETUPS = (
    ("run", ("Start",)),
    ("run on or off", ("Stop/Weiter",)),
    ("turn", ("Drehen/Zurückdrehen",)),
    ("info page", ("Info",)),
    ("back from the info page", ("Zurück",)),
    ("run, then turn", ("Start", "Drehen/Zurückdrehen")),
    ("run, then info page", ("Start", "Info")),
    ("turn, then info page", ("Drehen/Zurückdrehen", "Info")),
    ("elliptic run", ("Ellipsenbahn", "Start")),
    ("elliptic run behind the info page", ("Ellipsenbahn", "Start", "Info")),
    ("elliptic run and turn", ("Ellipsenbahn", "Start", "Drehen/Zurückdrehen")),
    ("circular orbit", ("Kreisbahn",)),
    ("frame shown", ("sichtbar",)),
    ("frame hidden", ("unsichtbar",)),
)


def forbidden(x, y):
    return FORBIDDEN[0] <= x <= FORBIDDEN[2] and FORBIDDEN[1] <= y <= FORBIDDEN[3]


# --- what is on the screen ---------------------------------------------------------------------


def info_shown(view):
    return (view.pixel(INFO_PAGE[0] + 8, INFO_PAGE[1] + 22) == INFO_PAGE_COLOUR
            and view.pixel(INFO_PAGE[0] + 480, INFO_PAGE[1] + 292) == INFO_PAGE_COLOUR)


def ellipse_panel_shown(view):
    return view.pixel(*ELLIPSE_PANEL_PROBE) == ELLIPSE_PANEL_COLOUR


def thumb_span(colours):
    """(first, last) index of the thumb's light face in a row or column of a groove, or None."""
    light = [i for i, colour in enumerate(colours) if min(colour) >= 240]
    return (light[0], light[-1]) if light else None


def bar_thumb(view, bar):
    """Client x of the middle of a horizontal scroll bar's thumb, or None when none is seen."""
    left, top, width, height = bar
    y = top + height // 2
    start, end = left + SCROLL_ARROW, left + width - SCROLL_ARROW
    span = thumb_span([view.pixel(x, y) for x in range(start, end)])
    return start + (span[0] + span[1]) // 2 if span else None


def track_thumb(view):
    """Client y of the middle of the track bar's thumb, or None."""
    left, top, width, height = TRACK_BOX
    span = thumb_span([view.pixel(TRACK_COLUMN, y) for y in range(top, top + height)])
    return top + (span[0] + span[1]) // 2 if span else None


# --- the random actions ------------------------------------------------------------------------


class Action:
    """One step a user takes: kind and what names it (the log line), and the input it is made of.
    Steps: ("move", x, y), ("down", button), ("up", button), ("key", name), ("hold", key, s), ("space", key),
    ("sleep", s), ("thumb", bar name, dx, dy, steps), ("track thumb", dy, steps)."""

    def __init__(self, kind, text, steps):
        self.kind, self.text, self.steps = kind, text, steps


class Plan:
    """The random actions of one seed, from nothing but the seed: a generator of Action objects.
    Every few actions comes a setup (a group of clicks into a run, a turn, the info page...)."""

    def __init__(self, seed, client_size):
        self.random = random.Random(seed)
        self.client_size = client_size

    # -- points

    def point_in(self, box, margin=2):
        left, top, width, height = box
        for _ in range(100):
            x = left + self.random.randint(min(margin, width // 2), max(width - 1 - margin, width // 2))
            y = top + self.random.randint(min(margin, height // 2), max(height - 1 - margin, height // 2))
            if not forbidden(x, y):
                return (x, y)
        raise Failure(f"no point of {box} lies away from ENDE")

    def area_point(self):
        name = self.random.choice(list(AREAS))
        box = AREAS[name] or (0, 0, *self.client_size)
        return name, self.point_in(box, margin=0)

    def click(self, point, button=1):
        return [("move", *point), ("down", button), ("up", button)]

    # -- actions

    def click_button(self, name, why=""):
        point = self.point_in(BUTTONS[name])
        return Action("click button", f"click {name} at {point}{why}", self.click(point))

    def random_action(self):
        choices = (
            (22, self.button_click), (8, self.edit_typing), (3, self.edit_click), (6, self.arrow_click),
            (3, self.arrow_hold), (5, self.trough_click), (8, self.thumb_drag), (3, self.track_click),
            (4, self.track_drag), (4, self.wheel), (12, self.keys), (2, self.key_hold), (3, self.space),
            (7, self.area_click), (2, self.double_click), (2, self.right_click), (1, self.middle_click),
            (2, self.free_drag), (3, self.pause),
        )
        total = sum(weight for weight, _ in choices)
        pick = self.random.uniform(0, total)
        for weight, make in choices:
            pick -= weight
            if pick <= 0:
                return make()
        return choices[-1][1]()

    def button_click(self):
        return self.click_button(self.random.choice(list(BUTTONS)))

    def typed_keys(self):
        keys = []
        for _ in range(self.random.randint(1, 12)):
            roll = self.random.random()
            if roll < 0.1:
                keys.append(self.random.choice(EDITING_KEYS))
            elif roll < 0.2:
                keys.append(self.random.choice(("Left", "Right", "Home", "End")))
            elif roll < 0.25:
                keys.append("space")
            else:
                character = self.random.choice(TYPED)
                keys.append(CHARACTER_KEYS.get(character, character))
        return keys

    def key_steps(self, keys):
        return [("space", key) if key in BUTTON_KEYS else ("key", key) for key in keys]

    def edit_typing(self):
        name = self.random.choice(list(EDITS))
        point = self.point_in(EDITS[name])
        keys = self.typed_keys()
        return Action("type into a field", f"click {name} at {point}, type {' '.join(keys)}",
                      self.click(point) + self.key_steps(keys))

    def edit_click(self):
        name = self.random.choice(list(EDITS))
        point = self.point_in(EDITS[name])
        return Action("click a field", f"click {name} at {point}", self.click(point))

    def arrow_point(self, bar, side):
        left, top, width, height = bar
        x = left + 1 + self.random.randint(0, SCROLL_ARROW - 3)
        if side == "right":
            x = left + width - SCROLL_ARROW + 1 + self.random.randint(0, SCROLL_ARROW - 3)
        return (x, top + self.random.randint(1, height - 2))

    def arrow_click(self):
        name = self.random.choice(list(BARS))
        side = self.random.choice(("left", "right"))
        point = self.arrow_point(BARS[name], side)
        return Action("scroll arrow", f"click the {side} arrow of the {name} at {point}", self.click(point))

    def arrow_hold(self):
        name = self.random.choice(list(BARS))
        side = self.random.choice(("left", "right"))
        point = self.arrow_point(BARS[name], side)
        hold = round(self.random.uniform(0.15, 1.2), 2)
        return Action("scroll arrow held", f"hold the {side} arrow of the {name} at {point} for {hold} s",
                      [("move", *point), ("down", 1), ("sleep", hold), ("up", 1)])

    def trough_click(self):
        name = self.random.choice(list(BARS))
        left, top, width, height = BARS[name]
        point = (self.random.randint(left + SCROLL_ARROW, left + width - SCROLL_ARROW - 1),
                 top + self.random.randint(1, height - 2))
        return Action("scroll trough", f"click the trough of the {name} at {point}", self.click(point))

    def thumb_drag(self):
        name = self.random.choice(list(BARS))
        dx = self.random.randint(-260, 260)
        dy = self.random.choice((0, 0, 0, self.random.randint(-80, 80)))
        steps = self.random.randint(1, 12)
        return Action("thumb drag", f"drag the thumb of the {name} by ({dx}, {dy}) in {steps} steps",
                      [("thumb", name, dx, dy, steps)])

    def track_click(self):
        point = self.point_in(TRACK_BOX, margin=1)
        return Action("track bar click", f"click the track bar at {point}", self.click(point))

    def track_drag(self):
        dy = self.random.randint(-110, 110)
        steps = self.random.randint(1, 8)
        return Action("track bar drag", f"drag the track bar's thumb by {dy} in {steps} steps",
                      [("track thumb", dy, steps)])

    def wheel(self):
        name = self.random.choice(list(WHEEL_TARGETS))
        point = self.point_in(WHEEL_TARGETS[name], margin=1)
        direction = self.random.choice(("up", "down"))
        count = self.random.randint(1, 6)
        button = 4 if direction == "up" else 5
        steps = [("move", *point)] + [step for _ in range(count) for step in (("down", button), ("up", button))]
        return Action("wheel", f"turn the wheel {direction} {count} times over the {name} at {point}", steps)

    def keys(self):
        keys = [self.random.choice(NAVIGATION_KEYS + EDITING_KEYS) for _ in range(self.random.choice((1, 1, 2, 3, 5)))]
        return Action("keys", f"press {' '.join(keys)}", self.key_steps(keys))

    def key_hold(self):
        key = self.random.choice(HELD_KEYS)
        hold = round(self.random.uniform(0.3, 1.2), 2)
        return Action("key held", f"hold {key} for {hold} s", [("hold", key, hold)])

    def space(self):
        key = self.random.choice(BUTTON_KEYS)
        return Action("space", f"press {key}", [("space", key)])

    def area_click(self):
        name, point = self.area_point()
        return Action("click an area", f"click the {name} at {point}", self.click(point))

    def target_point(self):
        if self.random.random() < 0.5:
            name = self.random.choice(list(BUTTONS) + list(EDITS))
            return name, self.point_in({**BUTTONS, **EDITS}[name])
        return self.area_point()

    def double_click(self):
        name, point = self.target_point()
        return Action("double click", f"double-click the {name} at {point}",
                      self.click(point) + [("sleep", 0.05)] + self.click(point))

    def right_click(self):
        pool = {**EDITS, **BARS}
        if self.random.random() < 0.5:
            name = self.random.choice(list(pool))
            point = self.point_in(pool[name])
        else:
            name, point = self.area_point()
        return Action("right click", f"right-click the {name} at {point}", self.click(point, button=3))

    def middle_click(self):
        name, point = self.target_point()
        return Action("middle click", f"middle-click the {name} at {point}", self.click(point, button=2))

    def free_drag(self):
        name, start = self.area_point()
        _, end = self.area_point()
        steps = self.random.randint(1, 10)
        path = [(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
                for i in range(1, steps + 1)]
        return Action("free drag", f"drag from {start} in the {name} to {end} in {steps} steps",
                      [("move", *start), ("down", 1)] + [("move", *p) for p in path] + [("up", 1)])

    def pause(self):
        seconds = round(self.random.uniform(0.05, 0.8), 2)
        return Action("pause", f"wait {seconds} s", [("sleep", seconds)])

    def __iter__(self):
        while True:
            label, buttons = self.random.choice(SETUPS)
            for name in buttons:
                yield self.click_button(name, f" (setup: {label})")
            for _ in range(self.random.randint(4, 40)):
                yield self.random_action()


# --- running the plan --------------------------------------------------------------------------


class Monkey:
    """Carries out the actions of a plan on the window and watches the program meanwhile."""

    def __init__(self, program, log):
        self.program, self.log = program, log
        self.session = program.session
        self.window = program.window
        self.origin = self.window.geometry()[:2]
        self.client = self.window.geometry()
        self.kinds = collections.Counter()
        self.notes = collections.Counter()
        self.states = collections.Counter()
        self.actions = 0
        self.started = time.monotonic()
        self.last_check = self.last_progress = self.started

    # -- the program

    def alive(self):
        program = self.program
        if program.ended():
            raise Failure(f"the program ended during the random actions, status {program.process.returncode}"
                          f"{output_text(program.output())}")

    def answered(self, rounds=1):
        for _ in range(rounds):
            self.window.ping(self.alive)

    def settled(self):
        """After this the program has handled every input sent and painted what followed from it: its
        repaints wait for a short timer after the event that asked for them."""
        self.answered(3)
        time.sleep(0.03)
        self.answered(3)

    def grab(self, box):
        return self.window.view(box, self.origin)

    def screen(self, box=None):
        return self.grab(box or (0, 0, self.client[2], self.client[3]))

    def note(self, text):
        self.log.write(f"#   {text}\n")

    # -- input

    def to_screen(self, x, y):
        return (self.origin[0] + x, self.origin[1] + y)

    def execute(self, action):
        for step in action.steps:
            kind = step[0]
            if kind == "move":
                self.session.move_pointer(*self.to_screen(step[1], step[2]))
            elif kind == "down":
                self.session.button(step[1], True)
            elif kind == "up":
                self.session.button(step[1], False)
            elif kind == "key":
                self.session.key(step[1])
            elif kind == "hold":
                self.session.key_event(step[1], True)
                time.sleep(step[2])
                self.session.key_event(step[1], False)
            elif kind == "space":
                self.guarded_space(step[1])
            elif kind == "sleep":
                time.sleep(step[1])
            elif kind == "thumb":
                self.drag_thumb(*step[1:])
            elif kind == "track thumb":
                self.drag_track_thumb(*step[1:])
            else:
                raise ValueError(f"unknown step {step}")
        self.answered()

    def guarded_space(self, key):
        """Space, Return and Enter press the button with the focus, and Tab may have put ENDE there.
        So the key goes out only when ENDE is seen without the focus; while the info page covers it,
        only when Zurück has the focus. The program paints a moved focus a moment after it has
        answered, so a view counts only once ENDE and Zurück look the same on the next one."""
        view = self.steady_view()
        if view is None:
            self.note("space held back: the focus frames did not settle")
        elif info_shown(view):
            if has_focus(view, BACK_BOX):
                self.session.key(key)
                self.notes["space pressed"] += 1
                return
            self.note("space held back: the info page covers ENDE, which may have the focus")
        elif not has_focus(view, ENDE_BOX):
            self.session.key(key)
            self.notes["space pressed"] += 1
            return
        else:
            self.note("space held back: ENDE has the focus")
        self.notes["space held back"] += 1

    def steady_view(self, tries=20):
        """A view of the window on which ENDE's and Zurück's boxes look as on the view after it."""
        self.settled()
        view = self.screen()
        for _ in range(tries):
            time.sleep(0.05)
            self.settled()
            later = self.screen()
            if all(region(view, box) == region(later, box) for box in (ENDE_BOX, BACK_BOX)):
                return later
            view = later
        return None

    def drag(self, start, end, steps):
        self.session.move_pointer(*self.to_screen(*start))
        self.session.button(1, True)
        for i in range(1, steps + 1):
            point = (start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            self.session.move_pointer(*self.to_screen(*point))
            time.sleep(0.01)
        self.session.button(1, False)

    def drag_thumb(self, name, dx, dy, steps):
        bar = BARS[name]
        self.settled()
        x = bar_thumb(self.grab(bar), bar)
        if x is None:
            x = bar[0] + bar[2] // 2
            self.note(f"no thumb seen on the {name}; dragging from its middle")
        start = (x, bar[1] + bar[3] // 2)
        end = (min(max(x + dx, 0), self.client[2] - 1), min(max(start[1] + dy, 0), self.client[3] - 1))
        if forbidden(*end):
            end = (end[0], FORBIDDEN[1] - 1)
        self.drag(start, end, steps)

    def drag_track_thumb(self, dy, steps):
        self.settled()
        y = track_thumb(self.grab(TRACK_BOX))
        if y is None:
            y = TRACK_BOX[1] + TRACK_BOX[3] // 2
            self.note("no thumb seen on the track bar; dragging from its middle")
        start = (TRACK_COLUMN, y)
        self.drag(start, (TRACK_COLUMN, min(max(y + dy, 0), self.client[3] - 1)), steps)

    # -- watching

    def watch(self, now):
        """Every few seconds: the program still runs, has written nothing, its window is in place;
        and what state it shows is counted."""
        self.alive()
        output = self.program.output()
        check(not output.strip(), f"the program wrote to its output during the random actions (action "
                                  f"{self.actions - 1} or before){output_text(output)}")
        check(self.window.geometry() == self.client,
              f"the window's client area moved from {self.client} to {self.window.geometry()}")
        self.settled()
        first = self.screen()
        time.sleep(0.1)
        second = self.screen((*SCENE, *SCENE_SIZE))
        moving = any(first.pixel(x, y) != second.pixel(x, y)
                     for y in range(SCENE[1], SCENE[1] + SCENE_SIZE[1], 4)
                     for x in range(SCENE[0], SCENE[0] + SCENE_SIZE[0], 4))
        info = info_shown(first)
        turning = not info and caption_width(first, TURN_BOX) == 0
        state = ", ".join(name for name, on in (("info page", info), ("turning", turning), ("moving", moving)) if on)
        state = state or "still"
        self.states[state] += 1
        self.log.write(f"# {now - self.started:6.1f} s: {state}\n")

    def run(self, plan, duration, limit=None):
        deadline = self.started + duration
        for action in plan:
            now = time.monotonic()
            if now >= deadline or self.actions == limit:
                break
            if now - self.last_check >= CHECK_INTERVAL:
                self.watch(now)
                self.last_check = time.monotonic()
            if now - self.last_progress >= PROGRESS_INTERVAL:
                print(f"e2e: random-use: {now - self.started:.0f} s, {self.actions} actions", flush=True)
                self.last_progress = now
            self.log.write(f"{self.actions:05d} {action.text}\n")
            began = time.monotonic()
            self.execute(action)
            took = time.monotonic() - began
            if took >= SLOW_ACTION:
                self.note(f"took {took:.1f} s")
            self.kinds[action.kind] += 1
            self.actions += 1
        self.watch(time.monotonic())
        return time.monotonic() - self.started


    def summary(self, elapsed):
        def counts(counter):
            return ", ".join(f"{name} {count}" for name, count in counter.most_common())

        return (f"e2e: random-use: {self.actions} actions in {elapsed:.1f} s ({self.actions / elapsed:.1f} a second)"
                f"\n  by kind: {counts(self.kinds)}\n  states seen every {CHECK_INTERVAL:g} s: {counts(self.states)}"
                f"\n  {counts(self.notes) or 'no space pressed'}")


def output_text(output, lines=60):
    """The output for a failure message; a report's first lines say most, the rest stays in the
    kept program log."""
    rows = output.strip().splitlines()
    if not rows:
        return ""
    cut = f" (the first {lines} of {len(rows)} lines)" if len(rows) > lines else ""
    return f"; its output{cut}:\n  " + "\n  ".join(rows[:lines])


# --- after the random phase --------------------------------------------------------------------


def back_to_a_known_state(window, start_view, stop_width, turn_width):
    """Without ENDE: no menu or message open, no info page, no turn, no run, the circular orbit, the
    scene unturned, and inclination, mass and scale where they were at start."""
    window.key("Escape")
    window.key("Escape")
    window.click(1100, 900)  # the window's bare background closes a menu that is still open
    view = window.view()
    if info_shown(view):
        window.click(*BACK)
        wait_until(lambda: not info_shown(window.view()), 30.0, "the info page to go after Zurück")
    wait_caption(window, TURN_BOX, lambda width: width > 0, "a turn to end", timeout=TURN_TIMEOUT)
    if caption_width(window.view(), TURN_BOX) >= turn_width + 20:
        window.click(*TURN_BUTTON)
        wait_caption(window, TURN_BOX, lambda width: abs(width - turn_width) <= 2,
                     "Drehen to be offered after the turn back", timeout=TURN_TIMEOUT)
    if abs(caption_width(window.view(), STOP_OR_WEITER_BOX) - stop_width) <= 2:
        window.click(*STOP_OR_WEITER)
        wait_caption(window, STOP_OR_WEITER_BOX, lambda width: width >= stop_width + 5,
                     "Weiter to be offered after Stop")
    if ellipse_panel_shown(window.view()):
        window.click(*CIRCLE)
        wait_until(lambda: not ellipse_panel_shown(window.view()), 30.0, "the ellipse panel to go after Kreisbahn")
    # Each bar is moved at least one step, which also restores the clean diagram. The arrow buttons
    # step the mass up: the arrow keys of a scroll bar need not go the way their names say.
    window.click(*left_arrow(INCLINATION_BAR))
    window.key("End")
    window.click(*left_arrow(MASS_BAR))
    window.key("Home")
    for _ in range(START_MASS - 1):
        window.click(*right_arrow(MASS_BAR))
    window.click(TRACK_COLUMN, TRACK_BOX[1] + 2)
    window.key("Home", "Down", "Down")
    view = window.expect([
        Unchanged("inclination field back at 90", EDIT1, region(start_view, EDIT1)),
        Unchanged("mass field back at 10", EDIT2, region(start_view, EDIT2)),
    ])
    wait_until(lambda: track_thumb(window.view()) == track_thumb(start_view), 30.0,
               f"the track bar's thumb back at y {track_thumb(start_view)}")


def check_start_stop_ende(program, start_view, stop_width):
    window = program.window
    clean = ScreenDiagram(start_view)
    view = window.view()
    left_over = new_black(lambda x, y: diagram_on_screen(view, x, y), clean, range(41, 420), range(100, 300))
    check(not left_over, f"the diagram is not clean before Start: {len(left_over)} black pixels beyond the clean "
                         f"picture, e.g. {left_over[:4]}")
    window.click(*START)
    curve_right_of(window, clean, 40, what="the curve to be drawn after Start")
    window.click(*STOP_OR_WEITER)
    wait_caption(window, STOP_OR_WEITER_BOX, lambda width: width >= stop_width + 5, "Weiter to be offered after Stop")
    diagram = (*DIAGRAM, *DIAGRAM_SIZE)
    stopped = region(window.view(), diagram)
    time.sleep(0.5)  # a running curve grows by a pixel every few ticks of 10 ms
    later = window.view()
    grown = sum(a != b for a, b in zip(stopped, region(later, diagram)))
    check(not grown, f"after Stop the diagram still changes: {grown} pixels differ half a second later")
    output = program.output()
    check(not output.strip(), f"the program wrote to its output{output_text(output)}")
    window.click(*ENDE)
    status = program.wait_exit(timeout=EXIT_TIMEOUT)
    output = program.output()
    check(not SANITIZER_REPORT.search(output), f"a sanitizer reported an error{output_text(output)}")
    check(status == 0, f"ENDE ended the program with status {status}, expected 0{output_text(output)}")
    check(not output.strip(), f"the program wrote to its output{output_text(output)}")


# --- the scenario ------------------------------------------------------------------------------


class Settings:
    """E2E_SEED (default: a fresh random one, CI_SEED under CI=true), E2E_DURATION in seconds (default 180) and E2E_ACTIONS
    (optional: stop after that many actions, to replay a run exactly up to a failure)."""

    def __init__(self, environ):
        self.seed = self.number(environ, "E2E_SEED", lambda text: int(text, 0), "an integer")
        if self.seed is None:
            # CI repeats one seed, so that a run lands or fails on the program alone; elsewhere
            # every run explores a fresh one.
            self.seed = CI_SEED if environ.get("CI") == "true" else secrets.randbelow(2 ** 31)
        self.duration = self.number(environ, "E2E_DURATION", float, "a number of seconds")
        if self.duration is None:
            self.duration = DEFAULT_DURATION
        check(self.duration > 0, f"E2E_DURATION={self.duration:g} must be more than 0 seconds")
        self.actions = self.number(environ, "E2E_ACTIONS", int, "a number of actions")
        check(self.actions is None or self.actions > 0, f"E2E_ACTIONS={self.actions} must be more than 0")

    @staticmethod
    def number(environ, name, parse, what):
        text = environ.get(name, "").strip()
        if not text:
            return None
        try:
            return parse(text)
        except ValueError:
            raise Failure(f"{name}={text!r} is not {what}")

    def repeat_command(self, executable):
        variables = f"E2E_SEED={self.seed} E2E_DURATION={self.duration:g}"
        if self.actions is not None:
            variables += f" E2E_ACTIONS={self.actions}"
        program = os.path.relpath(executable, ROOT)
        return (f"{variables} make e2e-random   (or: {variables} bash tests/e2e/run.sh "
                f"./{program} random-use)")


def sanitizer_build(executable):
    with open(executable, "rb") as f:
        return b"__asan_init" in f.read()


@pytest.mark.random_use
def test_random_use(session, program_path, artifact):
    """Seeded random use of every control under the sanitizers; then Start, Stop and ENDE still work."""
    settings = Settings(os.environ)
    repeat = settings.repeat_command(program_path)
    print(f"e2e: random-use: seed {settings.seed}, {settings.duration:g} s; to repeat: {repeat}", flush=True)
    log_path = artifact("actions.log")
    monkey = None
    try:
        check(sanitizer_build(program_path),
              f"{program_path} is not built with the sanitizers; random-use runs build-asan/app/Sternpendel "
              "(make build-asan)")
        # The sanitizers' own variables on top of the session's.
        program = session.start_program(program_path, ROOT, env=SANITIZER_ENV)
        window = program.window
        start_view, stop_width, turn_width = started(window)
        check(track_thumb(start_view) is not None, "no thumb seen on the track bar after start")
        with open(log_path, "w", buffering=1) as log:
            log.write(f"# random-use, seed {settings.seed}, {settings.duration:g} s; repeat: {repeat}\n")
            monkey = Monkey(program, log)
            elapsed = monkey.run(Plan(settings.seed, monkey.client[2:]), settings.duration, settings.actions)
        print(monkey.summary(elapsed), flush=True)
        back_to_a_known_state(window, start_view, stop_width, turn_width)
        check_start_stop_ende(program, start_view, stop_width)
    except Failure as failure:
        where = f", at action {monkey.actions}" if monkey else ""
        log = f"\n  the actions: {os.path.relpath(log_path, ROOT)}" if monkey else ""
        raise Failure(f"{failure}\n  seed {settings.seed}{where}; repeat with: {repeat}{log}")
