# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition as a user meets it: its window, its pictures against the core run
natively, a run's curve against the orbit's formulas, the run control, the parameter controls by
mouse, touch and keys, the clipboard, ENDE, and what the page asks of the network."""
import base64
import contextlib
import io
import math
import pathlib
import subprocess
import sys
import time

import pytest
from PIL import Image

from conftest import HEIGHT, WIDTH, differing, layout, window_bounds


def test_start_up_scene_and_diagram_are_the_cores(page, core):
    scene, diagram = core.run()
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(page.canvas("diagram"), diagram) == (0, None)
    assert page.state("Edit1")["text"] == "90"
    assert page.state("Edit2")["text"] == "10"


def test_start_up_on_screen_is_the_cores(page, core):
    page.need("screenshot")
    scene, diagram = core.run()
    # At a viewport of the window's size: every scene pixel where the layout puts the scene,
    # and the diagram wherever no control lies over it.
    shot = page.screenshot()
    assert shot.size == (WIDTH, HEIGHT)
    left, top, width, height = window_bounds("Panel1")
    assert differing(shot, scene, (left, top, left + width, top + height)) == (0, None)
    left, top = window_bounds("Image1")[:2]
    on_screen = shot.crop((left, top, left + diagram.size[0], top + diagram.size[1]))
    for cover in ("Panel6", "Button4"):
        cl, ct, cw, ch = window_bounds(cover)
        patch = diagram.crop((cl - left, ct - top, cl - left + cw, ct - top + ch))
        on_screen.paste(patch, (cl - left, ct - top))
    assert differing(on_screen, diagram) == (0, None)


def test_one_file_with_its_fonts_inline(page):
    assert pathlib.Path(page.url[len("file://"):]).stat().st_size <= 1_500_000
    # The page's own faces, loaded from the page (its policy allows fonts from data: only).
    faces = page.js("return [...document.fonts].map((f) => [f.family.replaceAll('\"', ''), f.weight, f.status])")
    assert sorted(faces) == [["Liberation Sans", "400", "loaded"], ["Liberation Sans", "700", "loaded"]]
    family = page.js("return getComputedStyle(document.getElementById('Button1')).fontFamily")
    assert family.replace('"', "").startswith("Liberation Sans")
    # The scripts are one module: neither the core's factory nor its instance is a global.
    assert page.js("return [typeof window.Module, typeof window.createSternpendelCore]") == \
        ["undefined", "undefined"]


def test_two_tabs_run_independently(page):
    with page.new_tab():
        page.viewport()
        page.open()
        page.click_control("Button1")
        run_for(page, 20)
    assert page.count("Timer1:tick") == 0
    assert page.state("Button1")["visible"]


def test_every_control_stands_where_the_layout_puts_it(page):
    made = [c.name for c in layout.placed() if c.parent != "Panel1"]
    checked = set()
    # At start-up, with the info page, and with the ellipse's panel: each control once shown.
    for show in (None, "Button8", "Button9"):
        if show is not None:
            page.click_control(show)
        if show == "Button9":
            page.click_control("RadioButton4")
        boxes = page.js(
            "const out = {}; const w = document.getElementById('window').getBoundingClientRect();"
            "for (const e of document.querySelectorAll('#window [data-name]')) {"
            "  const r = e.getBoundingClientRect();"
            "  out[e.dataset.name] = [r.left - w.left, r.top - w.top, r.width, r.height,"
            "                         e.getClientRects().length > 0]; }"
            "return out;")
        assert sorted(boxes) == sorted(made)
        for name in made:
            got = boxes[name]
            if not got[4]:
                continue
            checked.add(name)
            left, top, width, height = window_bounds(name)
            assert (got[0], got[1], got[3]) == (left, top, height), name
            if "fittext" in layout.control(name).state:
                assert got[2] >= width, name  # at least as wide as its text
            else:
                assert got[2] == width, name
    # Only the buttons that a partner stands in for stay hidden throughout.
    assert set(made) - checked == {"Button7", "Button11"}


def test_tab_order_follows_the_layout(page):
    # The window opens with the focus on the first control of the chain.
    assert page.js("return document.activeElement.id") == "Button1"
    order = []
    for _ in range(14):
        order.append(page.js("const e = document.activeElement.closest('[data-name]');"
                             "return e ? e.dataset.name : document.activeElement.tagName"))
        page.key("Tab", keycode=9)
    # Hidden controls are passed over; a radio pair is one stop, its checked button.
    assert order == ["Button1", "Button3", "Button2", "ScrollBar2", "ScrollBar1", "Edit1", "Edit2",
                     "Button8", "Button10", "RadioButton2", "RadioButton3", "TrackBar1", "Button4",
                     "Button1"]
    # Shift+Tab walks the same chain backwards from "Stop", round from the first to the last.
    back = []
    for _ in range(14):
        back.append(page.js("const e = document.activeElement.closest('[data-name]');"
                            "return e ? e.dataset.name : document.activeElement.tagName"))
        page.key("Tab", keycode=9, shift=True)
    assert back == ["Button3"] + order[::-1][:13]


def velocity_points(ticks, inclination=90, mass=10, scale=1.0):
    """The curve's points for the circular orbit, from the formulas: the star's radius
    200 m / (m + 100), the velocity sin(i) r cos(phase), 35 pixels per radian, 2 * scale
    pixels per unit of velocity, each point the velocity before the phase's step."""
    radius = 200.0 * mass / (mass + 100)
    step = math.pi / 200
    points = []
    for k in range(1, ticks + 1):
        velocity = math.sin(math.radians(inclination)) * radius * math.cos((k - 1) * step)
        points.append((round(k * step * 35) + 27, round(-2 * scale * velocity) + 202))
    return points


def curve_pixels(picture, clean):
    a, b = picture.load(), clean.load()
    return {(x, y) for y in range(picture.size[1]) for x in range(picture.size[0])
            if a[x, y] != b[x, y]}


def run_for(page, ticks, timer="Timer1"):
    page.wait("return (window.sternpendelTestHook.counts[arguments[0]] || 0) >= arguments[1]",
              f"{timer}:tick", ticks)


def test_a_run_draws_the_formulas_curve_and_is_the_cores(page, core):
    clean = page.canvas("diagram")
    page.click_control("Button1")
    run_for(page, 120)
    page.click_control("Button3")
    ticks = page.count("Timer1:tick")
    time.sleep(0.3)
    assert page.count("Timer1:tick") == ticks, "Stop stops the ticks"
    assert 120 <= ticks < 801
    drawn = page.canvas("diagram")
    curve = curve_pixels(drawn, clean)
    points = velocity_points(ticks)
    # Every point of the curve is drawn black, where it is not the axis' own black.
    pixels = drawn.load()
    for x, y in points:
        assert pixels[x, y] == (0, 0, 0), (x, y)
    # Nothing drawn away from the curve: each pixel lies between two neighbouring points.
    ys = {}
    for x, y in [(27, 202)] + points:
        ys.setdefault(x, []).append(y)
    for x, y in curve:
        near = [v for dx in (-1, 0, 1) for v in ys.get(x + dx, [])]
        assert near and min(near) <= y <= max(near), (x, y)
    assert max(x for x, _ in curve) == points[-1][0]
    # The whole window's pictures are those of the core after the same handlers.
    scene, diagram = core.run("Button1", f"Timer1*{ticks}", "Button3")
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(drawn, diagram) == (0, None)


def test_stop_and_weiter(page):
    page.click_control("Button1")
    run_for(page, 20)
    page.click_control("Button3")
    assert not page.state("Button3")["visible"] and page.state("Button7")["visible"]
    stopped = page.count("Timer1:tick")
    before = page.canvas("diagram")
    time.sleep(0.3)
    assert page.count("Timer1:tick") == stopped
    page.click_control("Button7")  # the same place: "Weiter"
    run_for(page, stopped + 20)
    assert page.state("Button3")["visible"] and not page.state("Button7")["visible"]
    after = page.canvas("diagram").load()
    # Weiter continues the curve: what was drawn stays.
    b = before.load()
    kept = [(x, y) for y in range(before.size[1]) for x in range(before.size[0]) if b[x, y] == (0, 0, 0)]
    assert all(after[x, y] == (0, 0, 0) for x, y in kept)


def test_info_and_zurueck(page):
    assert not page.state("Panel3")["visible"]
    page.click_control("Button8")
    assert page.state("Panel3")["visible"]
    # The info page covers the diagram and shows its picture.
    top = page.js("const r = document.getElementById('Image1').getBoundingClientRect();"
                  "return document.elementFromPoint(r.left + 100, r.top + 100).closest('[data-name]').dataset.name")
    assert top == "Image5"
    page.js("document.getElementById('Button9').focus()")
    page.key("Enter", keycode=13)
    assert not page.state("Panel3")["visible"]
    # The focus was on the hidden page: it goes back to Info, which the page covered.
    assert page.js("return document.activeElement.id") == "Button8"


def test_the_turn_and_back_are_the_cores(page, core):
    page.click_control("Button10")
    page.wait("return window.sternpendelTestHook.mirrors.get('Button11').visible"
              " && window.sternpendelTestHook.mirrors.get('Button11').enabled")
    page.wait("return !window.sternpendelTestHook.mirrors.get('Timer2').interval")
    forward = page.count("Timer2:tick")
    assert forward > 40
    scene, _ = core.run("Button10", f"Timer2*{forward}")
    assert differing(page.canvas("scene"), scene) == (0, None)
    page.click_control("Button11")
    page.wait("return window.sternpendelTestHook.mirrors.get('Button10').visible"
              " && window.sternpendelTestHook.mirrors.get('Button10').enabled")
    page.wait("return !window.sternpendelTestHook.mirrors.get('Timer3').interval")
    back = page.count("Timer3:tick")
    scene, _ = core.run("Button10", f"Timer2*{forward}", "Button11", f"Timer3*{back}")
    assert differing(page.canvas("scene"), scene) == (0, None)


def test_the_ellipse_is_the_cores(page, core):
    page.click_control("RadioButton4")
    assert page.state("Panel5")["visible"]
    assert page.state("Edit3")["text"] != "" and page.state("Edit4")["text"] != ""
    page.click_control("Button1")
    run_for(page, 60, "Timer4")
    page.click_control("Button3")
    ticks = page.count("Timer4:tick")
    assert page.count("Timer1:tick") == 0
    scene, diagram = core.run("RadioButton4", "Button1",
                              f"Timer4*{ticks}", "Button3")
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(page.canvas("diagram"), diagram) == (0, None)
    # The checked one clicked again raises nothing.
    page.click_control("RadioButton4")
    assert page.count("RadioButton4:click") == 1


def thumb_centre(page, name):
    box = page.js(
        "const t = document.querySelector('#' + arguments[0] + ' .thumb').getBoundingClientRect();"
        "const w = document.getElementById('window').getBoundingClientRect();"
        "return [t.left - w.left + t.width / 2, t.top - w.top + t.height / 2];", name)
    return box[0], box[1]


def test_scroll_bar_arrows_trough_and_keys(page):
    left, top, width, height = window_bounds("ScrollBar1")
    y = top + height // 2
    page.click(left + width - 3, y)  # the right arrow at the maximum: no change
    assert page.count("ScrollBar1:move") == 0
    page.click(left + 3, y)  # the left arrow
    assert page.state("ScrollBar1")["now"] == "89" and page.state("Edit1")["text"] == "89"
    page.click(left + 40, y)  # the trough beside the thumb: one step
    assert page.state("ScrollBar1")["now"] == "88"
    assert page.count("ScrollBar1:move") == 2
    page.js("document.getElementById('ScrollBar1').focus()")
    cases = [("ArrowLeft", 37, "87"), ("ArrowRight", 39, "88"), ("Home", 36, "-90"), ("End", 35, "90")]
    for key, code, expected in cases:
        page.key(key, keycode=code)
        assert page.state("ScrollBar1")["now"] == expected, key
        assert page.state("Edit1")["text"] == expected, key
    assert page.count("ScrollBar1:move") == 6, "a jump is one change"


KEYS = {"ArrowLeft": (37, -1), "ArrowRight": (39, 1), "PageUp": (33, -1), "PageDown": (34, 1),
        "Home": (36, None), "End": (35, None)}


@pytest.mark.parametrize("bar,ellipse", [("ScrollBar1", False), ("ScrollBar2", False),
                                         ("ScrollBar3", True), ("ScrollBar4", True)])
def test_scroll_bar_keys_are_the_cores_changes(page, core, bar, ellipse):
    lowest, highest, position = layout.control(bar).range
    steps = ["RadioButton4"] if ellipse else []
    if ellipse:
        page.click_control("RadioButton4")
    page.js("document.getElementById(arguments[0]).focus()", bar)
    for key in ("End", "ArrowLeft", "PageUp", "Home", "ArrowRight", "PageDown", "ArrowLeft"):
        code, step = KEYS[key]
        target = {"Home": lowest, "End": highest}.get(key, position + (step or 0))
        target = min(max(target, lowest), highest)
        page.key(key, keycode=code)
        if target != position:
            position = target
            steps.append(f"{bar}={position}")
        assert page.state(bar)["now"] == str(position), key
    assert page.count(f"{bar}:move") == sum(1 for s in steps if s.startswith(f"{bar}="))
    scene, diagram = core.run(*steps)
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(page.canvas("diagram"), diagram) == (0, None)


def test_radio_pair_by_arrow_keys_draws_the_frame(page, core):
    page.js("document.getElementById('RadioButton2').querySelector('input').focus()")
    page.key("ArrowUp", keycode=38)
    assert page.count("RadioButton1:click") == 1 and page.count("RadioButton2:click") == 0
    scene, _ = core.run("RadioButton1")
    assert differing(page.canvas("scene"), scene) == (0, None)
    page.key("ArrowDown", keycode=40)
    assert page.count("RadioButton2:click") == 1
    scene, _ = core.run("RadioButton1", "RadioButton2")
    assert differing(page.canvas("scene"), scene) == (0, None)


def test_a_held_arrow_repeats_one_change_at_a_time(page):
    left, top, width, height = window_bounds("ScrollBar2")
    page.mouse("mousePressed", left + width - 3, top + height // 2)
    page.wait("return window.sternpendelTestHook.counts['ScrollBar2:move'] >= 6")
    page.mouse("mouseReleased", left + width - 3, top + height // 2)
    changes = page.count("ScrollBar2:move")
    time.sleep(0.3)
    assert page.count("ScrollBar2:move") == changes, "the release ends the repeat"
    assert page.state("ScrollBar2")["now"] == str(10 + changes)


@pytest.mark.parametrize("touch", [False, True], ids=["mouse", "touch"])
def test_dragging_a_thumb_runs_the_handler_for_every_position(page, core, touch):
    if touch:
        page.need("touch")
    start = thumb_centre(page, "ScrollBar2")
    page.drag(start, (start[0] + 60, start[1]), steps=3, touch=touch)
    position = int(page.state("ScrollBar2")["now"])
    assert position > 20
    assert page.state("Edit2")["text"] == str(position)
    assert page.count("ScrollBar2:move") == position - 10
    steps = [f"ScrollBar2={p}" for p in range(11, position + 1)]
    scene, _ = core.run(*steps)
    assert differing(page.canvas("scene"), scene) == (0, None)


def test_track_bar_notifies_every_step_and_its_end(page, core):
    page.click_control("Button1")
    run_for(page, 30)
    page.click_control("Button3")
    page.js("document.getElementById('TrackBar1').focus()")
    page.key("ArrowUp", keycode=38)  # towards 1: a larger curve
    assert page.state("TrackBar1")["now"] == "2"
    assert page.count("TrackBar1:move") == 2  # the step and the key's release
    clean = page.canvas("diagram")
    page.click_control("Button7")
    run_for(page, page.count("Timer1:tick") + 30)
    page.click_control("Button3")
    # A click on the thumb that leaves the position still cleans the picture.
    thumb = thumb_centre(page, "TrackBar1")
    page.click(*thumb)
    assert page.count("TrackBar1:move") == 3
    assert page.state("TrackBar1")["now"] == "2"
    assert differing(page.canvas("diagram"), clean) == (0, None)


def test_track_bar_follows_a_finger(page, core):
    page.need("touch")
    thumb = thumb_centre(page, "TrackBar1")
    page.drag(thumb, (thumb[0], thumb[1] + 80), steps=8, touch=True)
    assert page.state("TrackBar1")["now"] == "5"
    assert page.count("TrackBar1:move") == 3  # each step and the finger's release


def test_typed_text_changes_nothing_but_the_field(page, core):
    page.js("document.getElementById('Edit1').focus()")
    page.type("x" * 500)
    assert page.state("Edit1")["text"].endswith("x" * 500)
    assert page.count("ScrollBar1:move") == 0
    scene, diagram = core.run()
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(page.canvas("diagram"), diagram) == (0, None)


def test_typed_text_stays_until_the_field_is_written(page):
    page.js("document.getElementById('Edit1').focus()")
    page.type("Unsinn")
    page.click_control("Button1")
    run_for(page, 30)
    page.click_control("Button3")
    assert page.state("Edit1")["text"] == "90Unsinn"
    # The inclination's handler writes the field: the left arrow, then the right one back to
    # the text the field had before the typing.
    left, top, width, height = window_bounds("ScrollBar1")
    page.click(left + 3, top + height // 2)
    assert page.state("Edit1")["text"] == "89"
    page.js("document.getElementById('Edit1').focus()")
    page.type("z")
    page.click(left + width - 3, top + height // 2)
    assert page.state("Edit1")["text"] == "90"


def test_clipboard_holds_the_diagram_as_png(page, core):
    page.allow_clipboard()
    page.click_control("Button1")
    run_for(page, 30)
    page.click_control("Button3")
    page.click_control("Button4")
    page.wait("return document.body.dataset.clipboard")
    assert page.js("return document.body.dataset.clipboard") == "written"
    page.need("clipboard-image")
    png = page.js(
        "return navigator.clipboard.read().then(async (items) => {"
        "  const blob = await items[0].getType('image/png');"
        "  return await new Promise((done) => { const r = new FileReader();"
        "    r.onload = () => done(r.result.split(',')[1]); r.readAsDataURL(blob); });"
        "}).catch((e) => 'error ' + e);")
    assert not png.startswith("error"), png
    picture = Image.open(io.BytesIO(base64.b64decode(png))).convert("RGB")
    assert differing(picture, page.canvas("diagram")) == (0, None)


@pytest.mark.parametrize("refusal", [
    "navigator.clipboard.write = () => Promise.reject(new Error('refused'));",
    "delete window.ClipboardItem;",
], ids=["refused", "no-clipboard-api"])
def test_a_refused_clipboard_is_reported(page, refusal):
    page.js(refusal)
    page.click_control("Button4")
    page.wait("return !document.getElementById('dialog').hidden")
    assert page.js("return document.getElementById('dialog-text').textContent") == \
        "Zwischenablage kann nicht geöffnet werden"
    page.js("document.getElementById('dialog-ok').click()")
    assert page.js("return document.getElementById('dialog').hidden")


def test_ende_stops_everything_and_starts_again(page, core):
    page.click_control("Button1")
    run_for(page, 10)
    page.click_control("Button2")
    assert page.js("return !document.getElementById('closed').hidden")
    ticks = page.count("Timer1:tick")
    time.sleep(0.3)
    assert page.count("Timer1:tick") == ticks
    # The closing screen carries the notices, the fonts' licence among them.
    notices = page.js("const n = document.querySelector('#closed #notices');"
                      "return [n.textContent, n.getClientRects().length > 0]")
    assert "Liberation Sans" in notices[0] and "GNU General Public License" in notices[0]
    assert notices[1], "the notices are shown"
    page.reload_by("document.getElementById('restart').click()")
    scene, _ = core.run()
    assert differing(page.canvas("scene"), scene) == (0, None)


@contextlib.contextmanager
def web_server(page, folder):
    """The page served over HTTP from a folder of its own; yields its URL and a reader of the
    paths the server was asked for."""
    (folder / "index.html").write_bytes(pathlib.Path(page.url[len("file://"):]).read_bytes())
    log = folder / "server.log"
    with open(log, "w") as errors:
        server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                   "--directory", str(folder)], stdout=subprocess.PIPE,
                                  stderr=errors, text=True)
    try:
        port = int(server.stdout.readline().split(" port ")[1].split()[0])
        yield (f"http://127.0.0.1:{port}/index.html",
               lambda: [line.split('"')[1] for line in log.read_text().splitlines() if '"' in line])
    finally:
        page.blank()
        server.terminate()
        server.wait(timeout=10)


def test_from_a_web_server(page, core, tmp_path):
    with web_server(page, tmp_path) as (url, asked):
        page.url = url
        page.open()
        scene, diagram = core.run()
        assert differing(page.canvas("scene"), scene) == (0, None)
        assert differing(page.canvas("diagram"), diagram) == (0, None)
        page.click_control("Button1")
        run_for(page, 20)
        # The server saw the page asked for once, and nothing after it.
        assert asked() == ["GET /index.html HTTP/1.1"]
        assert page.js("return performance.getEntriesByType('resource').map(e => e.name)") == []


def test_from_a_web_server_without_console_error(page, tmp_path):
    # Firefox would ask the origin for /favicon.ico, which the page's policy blocks with an
    # error, were it not for the page's own icon.
    with web_server(page, tmp_path) as (url, asked):
        page.url = url
        page.open()
        page.click_control("Button1")
        run_for(page, 20)
        assert page.console_errors() == []


@pytest.mark.parametrize("source", ["file", "server"])
def test_no_request_but_the_page_itself(page, tmp_path, source):
    page.need("requests", *(["file-requests"] if source == "file" else []))
    with contextlib.ExitStack() as stack:
        if source == "server":
            page.url = stack.enter_context(web_server(page, tmp_path))[0]
        page.requests()
        page.open()
        page.click_control("Button1")
        run_for(page, 20)
        page.click_control("Button4")
        requests = page.requests()
        # The page itself, and the core's WebAssembly decoded from the page's own data: URL.
        assert [url for url in requests if not url.startswith("data:")] == [page.url], requests


def test_from_file_without_storage_or_console_error(page):
    page.open()
    page.click_control("Button1")
    run_for(page, 20)
    page.click_control("Button4")
    resources = page.js("return performance.getEntriesByType('resource').map(e => e.name)")
    assert resources == []
    assert page.js("return [document.cookie, localStorage.length, sessionStorage.length]") == ["", 0, 0]
    assert page.console_errors() == []


@pytest.mark.parametrize("width,height", [(508, 348), (1920, 1080), (400, 900)])
def test_the_window_scales_to_the_viewport(page, width, height):
    page.viewport(width, height)
    page.wait("const r = document.getElementById('window').getBoundingClientRect();"
              "return Math.abs(r.width / arguments[0] - Math.min(arguments[1] / arguments[0], arguments[2] / arguments[3])) < 0.01",
              WIDTH, width, height, HEIGHT)
    r = page.js("const r = document.getElementById('window').getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom]")
    assert r[0] >= 0 and r[1] >= 0 and r[2] <= width + 0.5 and r[3] <= height + 0.5
    # Still usable: a click at the scaled place of "Start" starts.
    page.click_control("Button1")
    run_for(page, 5)


def test_pixels_stay_sharp_at_device_pixel_ratio_two(page, core):
    page.need("ratio", "screenshot")
    page.viewport(WIDTH, HEIGHT, ratio=2)
    page.open()
    shot = page.screenshot()
    assert shot.size == (2 * WIDTH, 2 * HEIGHT)
    scene, _ = core.run()
    left, top, width, height = window_bounds("Panel1")
    doubled = scene.resize((2 * width, 2 * height), resample=0)
    assert differing(shot, doubled, (2 * left, 2 * top, 2 * (left + width), 2 * (top + height))) == (0, None)


@pytest.mark.parametrize("ratio,factor", [(1.5, 1), (1, 1.5), (1.25, 2)],
                         ids=["ratio-1.5", "scaled-1.5", "ratio-1.25-scaled-2"])
def test_scaled_pixels_are_never_blended(page, core, ratio, factor):
    """Scaled by the device or by the viewport, every device pixel of the scene shows one of the
    scene's own pixels under it: single dots stay single dots, nothing is smoothed."""
    page.need("screenshot", *(["ratio"] if ratio != 1 else []))
    page.viewport(round(WIDTH * factor), round(HEIGHT * factor), ratio=ratio)
    page.open()
    shot = page.screenshot().load()
    scene, _ = core.run()
    pixels = scene.load()
    left, top, width, height = window_bounds("Panel1")
    k = ratio * factor
    # The inside of the scene, away from the rounding at its edges.
    for y in range(int((top + 2) * k), int((top + height - 2) * k), 3):
        for x in range(int((left + 2) * k), int((left + width - 2) * k), 3):
            sx, sy = x / k - left, y / k - top
            near = {pixels[min(max(int(sx + dx), 0), width - 1), min(max(int(sy + dy), 0), height - 1)]
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
            assert shot[x, y] in near, (x, y, shot[x, y])


@pytest.mark.parametrize("missing", [
    "delete window.WebAssembly;",
    "HTMLCanvasElement.prototype.getContext = function () { return null; };",
], ids=["webassembly", "canvas"])
def test_without_webassembly_or_canvas_one_german_sentence(page, missing):
    script = page.add_init_script(missing)
    try:
        page.open(ready=False)
        page.wait("return !document.getElementById('unsupported').hidden")
        text = page.js("return document.getElementById('unsupported').textContent")
        assert "WebAssembly" in text and "Browser" in text and text.count(".") == 1
        assert page.js("return document.getElementById('window')") is None
    finally:
        page.remove_init_script(script)


def test_buttons_by_keyboard_and_the_focus_on_the_partner(page):
    page.js("document.getElementById('Button1').focus()")
    page.key("Enter", keycode=13)
    run_for(page, 5)
    assert page.count("Button1:click") == 1
    page.js("document.getElementById('Button3').focus()")
    page.key(" ", "Space", keycode=32)
    assert page.count("Button3:click") == 1
    # "Stop" hid itself with the focus: "Weiter", in its place, has it now.
    assert page.js("return document.activeElement.id") == "Button7"


def test_a_held_return_clicks_once(page):
    page.need("key-repeat")
    page.click_control("Button1")
    run_for(page, 5)
    page.click_control("Button3")
    page.js("document.getElementById('Button7').focus()")
    for repeat in (False, True, True):
        page.key_down("Enter", "Enter", keycode=13, repeat=repeat)
    page.key_up("Enter", "Enter", keycode=13)
    assert page.count("Button7:click") == 1
    assert page.js("return document.activeElement.id") == "Button3"


def test_a_hidden_button_whose_partner_comes_up_disabled_hands_the_focus_on(page):
    page.js("document.getElementById('Button10').focus()")
    page.key("Enter", keycode=13)
    # "Zurückdrehen" comes up disabled during the turn: the next in the chain has the focus.
    assert not page.state("Button11")["enabled"]
    assert page.js("return document.activeElement.closest('[data-name]').dataset.name") == "RadioButton2"


def test_scroll_bars_and_track_bar_tell_screen_readers_what_they_are(page):
    attributes = page.js(
        "const out = {};"
        "for (const n of ['ScrollBar1', 'ScrollBar2', 'ScrollBar3', 'ScrollBar4', 'TrackBar1']) {"
        "  const e = document.getElementById(n);"
        "  out[n] = ['role', 'aria-label', 'aria-valuemin', 'aria-valuemax', 'aria-valuenow']"
        "    .map((a) => e.getAttribute(a)); }"
        "return out;")
    assert attributes["ScrollBar1"] == ["scrollbar", "Inklinationswinkel ( Grad )", "-90", "90", "90"]
    assert attributes["ScrollBar2"] == ["scrollbar", "Planetenmasse in Prozent der Sternmasse", "1", "100", "10"]
    assert attributes["ScrollBar3"] == ["scrollbar", "Exzentrizität der Ellipse", "20", "70", "40"]
    assert attributes["ScrollBar4"] == ["scrollbar", "Lage der Ellipse ( Periastronwinkel )", "-314", "314", "-314"]
    assert attributes["TrackBar1"][0] == "slider" and attributes["TrackBar1"][2:] == ["1", "5", "3"]


def test_track_bar_channel_click_steps_by_two_towards_the_pointer(page):
    left, top, width, height = window_bounds("TrackBar1")
    page.click(left + width // 2 + 2, top + height - 3)
    # The page step and the end of the click: two notifications, each cleaning the picture.
    assert page.state("TrackBar1")["now"] == "5"
    assert page.count("TrackBar1:move") == 2


def test_axe_sees_a_field_without_a_name(page):
    # The accessibility checks rest on this helper: a field added without a name must be among
    # what it reports, by its selector, and gone again once the field has a label.
    page.js("const i = document.createElement('input'); i.id = 'nameless'; document.body.appendChild(i);")
    found = page.axe({"runOnly": ["label"]})
    assert [v["impact"] for v in found if "#nameless" in v["nodes"]] == ["critical"]
    page.js("document.getElementById('nameless').setAttribute('aria-label', 'Feld')")
    assert all("#nameless" not in v["nodes"] for v in page.axe({"runOnly": ["label"]}))


@pytest.mark.parametrize("fault", [
    "setTimeout(() => { throw new Error('Fehlerprobe'); }, 0);",
    "Promise.reject(new Error('Fehlerprobe'));",
], ids=["thrown", "rejected"])
def test_an_error_in_the_page_reaches_the_tests(page, fault):
    # The checks for no console error can fail only if an error is seen: one from a script of
    # the page's own, as its code would make it (a driver's script may be reported muted).
    page.js("const s = document.createElement('script'); s.textContent = arguments[0];"
            "document.head.appendChild(s);", fault)
    time.sleep(0.3)
    errors = page.console_errors()
    # WebKit tells a page from file:// no more of an error thrown in it than that there was one.
    muted = page.engine == "webkit" and fault.startswith("setTimeout")
    assert [e for e in errors if ("Script error." if muted else "Fehlerprobe") in e] != [], errors
    assert page.console_errors() == [], "each error is reported once"
