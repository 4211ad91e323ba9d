#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition's figures, from its own harness in headless Chromium, each the median of
its repetitions, side by side with what it is compared with in the same run:
- the file's size;
- the time from opening the file to the first drawn scene, beside a blank page of the same size
  that draws one canvas, the two loaded in turn;
- a whole orbit tick with its drawing (the tick, taking the core's changes and putting the dirty
  areas on the canvases), the canvas updates (putImageData) per tick and the ticks a second the
  orbit's timer reaches of the 100 it asks;
- in ellipse mode while the orbit runs, one run of each scroll bar's handler, from the input to
  its changes shown, with the core's share apart, and a full-range drag of each thumb (every
  position passed in one task), beside the same inputs run natively by the core alone
  (dump-surfaces), swept back to back and, as the page's single runs come, one move at a time
  with an orbit tick and idle time between;
- the periastron thumb dragged from end to end in about a second by mouse, then by finger: the page's
  longest task and how far the thumb trails the pointer.
The page's figures come through its test hook. With --engine webkit (MiniBrowser through
WebKitWebDriver, in a display of its own as the browser tests run it) only
the orbit's figures, which need nothing of Chromium's own protocol."""
import argparse
import base64
import json
import os
import pathlib
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))


from conftest import ChromiumPage, WebKitPage, layout, start_chromium, start_webkit  # noqa: E402

BARS = ("ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4")
ELLIPSE_RUNNING = ("RadioButton4", "Button1")  # the ellipse chosen, then started


def blank_page(size, folder):
    """A page that draws one canvas of the scene's size, padded to the given size; the padding
    stands before its script, as the real page's bulk does."""
    head = ('<!DOCTYPE html>\n<html lang="de"><head><meta charset="utf-8"><title>-</title></head>'
            '<body><canvas id="scene" width="500" height="680"></canvas>\n<!--')
    tail = ('-->\n<script type="module">\n'
            "const c = document.getElementById('scene').getContext('2d', { alpha: false });\n"
            "c.fillStyle = '#000000'; c.fillRect(0, 0, 500, 680);\n"
            "window.firstScene = performance.now();\n"
            "</script>\n</body></html>\n")
    padding = size - len(head.encode()) - len(tail.encode())
    path = pathlib.Path(folder) / "blank.html"
    path.write_text(head + "x" * max(padding, 0) + tail, encoding="utf-8")
    return path


def progress(text):
    print(text, file=sys.stderr, flush=True)


def first_scenes(driver, page, blank, loads):
    ours, theirs = [], []
    for _ in range(loads):
        page.open()
        ours.append(page.js("return window.sternpendelTestHook.perf.firstScene"))
        driver.get(blank.as_uri())
        theirs.append(page.wait("return window.firstScene"))
    return ours, theirs


def orbit_ticks(page, run_seconds, loads):
    ticks, rates, puts = [], [], []
    for _ in range(loads):
        page.open()
        # The canvas updates of the run counted where they are made, and the ticks the timer
        # reached in the run's time.
        page.js("window.benchPuts = 0; const put = CanvasRenderingContext2D.prototype.putImageData;"
                "CanvasRenderingContext2D.prototype.putImageData = function (...a) {"
                "  ++window.benchPuts; return put.apply(this, a); };"
                "window.benchStart = performance.now();"
                "document.getElementById('Button1').click()")
        time.sleep(run_seconds)
        done = page.js("const n = window.sternpendelTestHook.counts['Timer1:tick'] || 0;"
                       "const s = (performance.now() - window.benchStart) / 1000;"
                       "document.getElementById('Button3').click();"
                       "return [n, s, window.benchPuts];")
        rates.append(done[0] / done[1])
        puts.append(done[2] / max(done[0], 1))
        ticks.extend(page.js("return window.sternpendelTestHook.perf.times['Timer1:tick']"))
    # The same ticks back to back, in batches, past the timer's resolution: on a page of its
    # own, started, so that each of them steps the orbit.
    page.open()
    page.js("document.getElementById('Button1').click()")
    batches = page.js(
        "const out = [], hook = window.sternpendelTestHook;"
        "for (let b = 0; b < 25; ++b) { const t = performance.now();"
        "  for (let i = 0; i < 200; ++i) if (!hook.send('Timer1', 'tick')) return null;"
        "  out.push((performance.now() - t) / 200); }"
        "return out;")
    assert batches is not None, "a tick of the running orbit ran no handler"
    return ticks, batches, rates, puts


def start_ellipse(page):
    page.open()
    page.js("document.querySelector('#RadioButton4 input').click();"
            "document.getElementById('Button1').click();")
    assert page.js("return window.sternpendelTestHook.mirrors.get('RadioButton4').checked"), \
        "the ellipse is not chosen"
    assert page.count("Button1:click") == 1


# Moves a scroll bar as its thumb does, position by position from one to another, each move
# shown before the next.
MOVES = """
const hook = window.sternpendelTestHook, m = hook.mirrors.get(arguments[0]);
const to = arguments[1], step = to > m.position ? 1 : -1;
function one() {
  const p = m.position + step;
  m.setPosition(p);
  if (!hook.send(arguments[0], 'move', p)) throw new Error('no handler ran for ' + p);
}
"""


def page_handlers(page, repeats):
    """Per bar: each run's time and the core's share of it, one position per task with the
    orbit's ticks between; and the time of full-range drags, every position in one task."""
    figures = {}
    start_ellipse(page)
    for name in BARS:
        progress("  " + name)
        low, high, _ = layout.control(name).range
        key = name + ":move"
        # To the lower end first, then up one position per task.
        page.js(MOVES.replace("arguments[0]", repr(name)) +
                "while (m.position !== to) one();", name, low)
        page.js(f"window.sternpendelTestHook.perf.times[{key!r}] = [];"
                f"window.sternpendelTestHook.perf.coreTimes[{key!r}] = [];")
        # Besides: how many of the orbit's ticks fell between the runs, and how far apart the
        # runs were, shown beside the native runs that follow the same pattern.
        ticks, spacing = page.driver.execute_async_script(
            MOVES.replace("arguments[0]", repr(name)).replace("arguments[1]", "arguments[0]") +
            "const done = arguments[arguments.length - 1];"
            "const ticks = () => hook.counts['Timer4:tick'] || 0, t0 = ticks(), began = performance.now();"
            "(function next() { if (m.position === to) {"
            "  done([ticks() - t0, performance.now() - began]); return; }"
            " one(); setTimeout(next, 0); })();",
            high)
        times = page.js(f"return window.sternpendelTestHook.perf.times[{key!r}]")
        core = page.js(f"return window.sternpendelTestHook.perf.coreTimes[{key!r}]")
        assert len(times) == high - low, (name, len(times))
        drags = []
        for r in range(repeats):
            drags.append(page.js(
                MOVES.replace("arguments[0]", repr(name)) +
                "const t = performance.now(); while (m.position !== to) one();"
                "return performance.now() - t;", name, low if r % 2 == 0 else high))
        figures[name] = {"range": high - low, "run": times, "core": core, "drags": drags,
                         "ticks": ticks / (high - low), "spacing": spacing / (high - low)}
    page.driver.get("about:blank")
    return figures


# The page's single runs are a task each, some milliseconds apart with the orbit's ticks
# between: natively a tick and this much idle time after each move.
NATIVE_WAIT_MS = 4


def native_handlers(tool, repeats):
    """Per bar: the wall time of the core alone run through the same moves, up and down the
    range, less that of the same run without them, in turn; the median of each, per position,
    and as one full-range drag. Besides, one position at a time as the page's single runs
    come: each move followed by an orbit tick and an idle wait, less the same ticks and waits
    alone; in processor time, which the waits do not blur as they do the wall time."""
    figures = {}
    with tempfile.TemporaryDirectory() as folder:
        def run(steps):
            started = time.perf_counter()
            subprocess.run([tool, folder, *steps], check=True, timeout=600)
            return (time.perf_counter() - started) * 1000

        def processor_time(steps):
            child = subprocess.Popen([tool, folder, *steps])
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = os.waitstatus_to_exitcode(status)
            if child.returncode != 0:
                raise subprocess.CalledProcessError(child.returncode, tool)
            return (usage.ru_utime + usage.ru_stime) * 1000

        for name in BARS:
            low, high, initial = layout.control(name).range
            setup = list(ELLIPSE_RUNNING) + ([f"{name}={low}"] if initial != low else [])
            # Up and down the range until some thousands of positions are passed: a process's
            # start wanders by milliseconds, more than one sweep of a fast handler takes.
            rounds = -(-2000 // (2 * (high - low)))
            there = [f"{name}={p}" for p in range(low + 1, high + 1)]
            back = [f"{name}={p}" for p in range(high - 1, low - 1, -1)]
            sweep = setup + (there + back) * rounds
            with_moves, without = [], []
            for _ in range(repeats):
                with_moves.append(run(sweep))
                without.append(run(setup))
            each = (statistics.median(with_moves) - statistics.median(without)) / (len(sweep) - len(setup))
            # One position at a time, up and down the range until some hundreds are passed.
            singles = []
            while len(singles) < 200:
                singles += there if len(singles) // (high - low) % 2 == 0 else back
            between = ["Timer4", f"wait={NATIVE_WAIT_MS}"]
            with_moves, without = [], []
            for _ in range(repeats):
                with_moves.append(processor_time(setup + [s for p in singles for s in (p, *between)]))
                without.append(processor_time(setup + between * len(singles)))
            single = (statistics.median(with_moves) - statistics.median(without)) / len(singles)
            figures[name] = {"range": high - low, "drag": each * (high - low), "single": single}
    return figures


# What the page records while a thumb is dragged: each pointer move handled (when, in epoch
# milliseconds, and where the thumb's centre then is in the viewport) and its long tasks.
RECORDER = """
const bar = document.getElementById(arguments[0]), thumb = bar.querySelector('.thumb');
window.dragRecord = { moves: [], long: [] };
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) window.dragRecord.long.push(e.duration);
}).observe({ type: 'longtask' });
window.addEventListener('pointermove', () => {
  const r = thumb.getBoundingClientRect();
  window.dragRecord.moves.push([performance.timeOrigin + performance.now(), r.left + r.width / 2]);
});
const r = thumb.getBoundingClientRect(), b = bar.getBoundingClientRect();
return [r.left + r.width / 2, r.top + r.height / 2, r.width, b.right - b.height];
"""


class PageInput:
    """Input sent to the page over a DevTools connection of its own, without waiting for each
    event to be handled: a WebDriver command returns only once the page has handled its event,
    which would hold the pointer back while the page is busy, and a finger does not wait."""

    def __init__(self, driver):
        address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        with urllib.request.urlopen(f"http://{address}/json/list") as answer:
            targets = json.load(answer)
        target = next(t for t in targets if t["id"] == driver.current_window_handle)
        host, port = address.rsplit(":", 1)
        self.socket = socket.create_connection((host, int(port)))
        key = base64.b64encode(os.urandom(16)).decode()
        path = urllib.parse.urlparse(target["webSocketDebuggerUrl"]).path
        self.socket.sendall((f"GET {path} HTTP/1.1\r\nHost: {address}\r\nUpgrade: websocket\r\n"
                             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                             "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += self.socket.recv(4096)
        if b" 101 " not in reply.split(b"\r\n", 1)[0]:
            raise RuntimeError(f"DevTools refused the connection: {reply[:80]!r}")
        self.number = 0
        # The answers are read and dropped, so that they never fill the connection.
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        try:
            while self.socket.recv(65536):
                pass
        except OSError:
            pass

    def send(self, method, **params):
        self.number += 1
        payload = json.dumps({"id": self.number, "method": method, "params": params}).encode()
        mask = os.urandom(4)
        size = len(payload)
        header = bytes([0x81, 0x80 | size]) if size < 126 else bytes([0x81, 0xFE]) + size.to_bytes(2, "big")
        self.socket.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def close(self):
        self.socket.close()


def real_drag(page, name, seconds, rate, finger=False):
    """The thumb from its lower end to its upper one by mouse (or by finger, on a touch screen),
    the pointer moving evenly over the given time, whatever the page does meanwhile: the longest
    task, how far (pixels) and how long after (ms) the thumb trails the pointer."""
    page.cdp("Emulation.setTouchEmulationEnabled", enabled=finger, maxTouchPoints=1)
    start_ellipse(page)
    low, high, _ = layout.control(name).range
    page.js(MOVES.replace("arguments[0]", repr(name)) + "while (m.position !== to) one();", name, low)
    before = page.count(name + ":move")
    x0, y, thumb_width, trough_end = page.js(RECORDER, name)
    x1 = trough_end - thumb_width / 2  # the thumb's centre at the upper end
    count = round(seconds * rate)
    mouse = {"button": "left", "clickCount": 1, "y": y}
    pointer_input = PageInput(page.driver)

    def press(kind, x):
        if finger:
            points = [] if kind == "up" else [{"x": x, "y": y}]
            touch = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[kind]
            pointer_input.send("Input.dispatchTouchEvent", type=touch, touchPoints=points)
        else:
            event = {"down": "mousePressed", "move": "mouseMoved", "up": "mouseReleased"}[kind]
            pointer_input.send("Input.dispatchMouseEvent", type=event, x=x,
                               buttons=0 if kind == "up" else 1, **mouse)

    try:
        press("down", x0)
        began = time.time() * 1000
        for i in range(1, count + 1):
            wait = (began + i * seconds * 1000 / count - time.time() * 1000) / 1000
            if wait > 0:
                time.sleep(wait)
            press("move", x0 + (x1 - x0) * i / count)
        sent = time.time() * 1000
        press("up", x1)
        record = page.wait("return window.sternpendelTestHook.mirrors.get(arguments[0]).position"
                           " === arguments[1] && window.dragRecord", name, high, timeout=120)
    finally:
        pointer_input.close()
    passed = page.count(name + ":move") - before
    page.driver.get("about:blank")
    page.cdp("Emulation.setTouchEmulationEnabled", enabled=False)

    def pointer(t):
        return x0 + (x1 - x0) * min(max((t - began) / (seconds * 1000), 0), 1)

    moves = record["moves"]
    end = began + seconds * 1000
    trail = max(abs(pointer(t) - x) for t, x in moves)
    # Where the thumb stands when the pointer reaches the end: where the last move handled by
    # then left it.
    # The thumb's centre at the upper end is where the last move left it: the bar's own
    # arithmetic places it, which can differ from the pointer's end by a fraction of a pixel.
    at_end = moves[-1][1]
    behind = at_end - max(((t, x) for t, x in moves if t <= end), default=(began, x0))[1]
    arrived = next(t for t, x in moves if abs(x - at_end) < 0.5)
    return {"long": record["long"], "trail": trail, "behind": behind, "late": arrived - end,
            "sending": sent - began, "passed": passed, "range": high - low, "handled": len(moves)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--html-file", default=str(ROOT / "build-wasm" / "sternpendel.html"))
    parser.add_argument("--core-dump", default=str(ROOT / "build" / "tests" / "web" / "dump-surfaces"))
    parser.add_argument("--loads", type=int, default=15)
    parser.add_argument("--run-seconds", type=float, default=3.0)
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--viewport", default="1016x696",
                        help="width x height in CSS pixels (WebKit: of its browser's window)")
    parser.add_argument("--engine", choices=("chromium", "webkit"), default="chromium")
    parser.add_argument("--first-scene-only", action="store_true",
                        help="only the file's size and the time to the first drawn scene")
    args = parser.parse_args()
    html = pathlib.Path(args.html_file).resolve()
    size = tuple(map(int, args.viewport.split("x")))
    if args.engine == "webkit":
        webkit_orbit(html, size, args)
        return
    if not args.first_scene_only and not pathlib.Path(args.core_dump).exists():
        raise SystemExit(f"{args.core_dump} is missing: made by make build")

    folder = tempfile.TemporaryDirectory()
    session = start_chromium(pathlib.Path(folder.name))
    driver = session.driver
    driver.set_script_timeout(600)
    try:
        page = ChromiumPage(session, html.as_uri())
        page.viewport(*size)
        blank = blank_page(html.stat().st_size, folder.name)
        progress("first drawn scenes")
        ours, theirs = first_scenes(driver, page, blank, args.loads)
        if args.first_scene_only:
            first_scene_report(html, blank, ours, theirs, args.loads)
            return
        progress("orbit ticks")
        ticks, batches, rates, puts = orbit_ticks(page, args.run_seconds, max(args.loads // 3, 1))
        progress("scroll bars' handlers")
        handlers = page_handlers(page, args.repeats)
        progress("the periastron thumb dragged")
        drag = real_drag(page, "ScrollBar4", 1.0, 60)
        progress("the periastron thumb dragged by finger")
        finger = real_drag(page, "ScrollBar4", 1.0, 60, finger=True)
    finally:
        session.close()
    progress("the same moves natively")
    native = native_handlers(args.core_dump, args.repeats)

    median = statistics.median
    first_scene_report(html, blank, ours, theirs, args.loads)
    folder.cleanup()
    orbit_report(ticks, batches, rates, puts, args.run_seconds)
    print("scroll bars' handlers in ellipse mode, the orbit running; page: the mean of one run"
          " per position over the whole range, one position per task (the page's clock has steps of"
          f" 100 us), and the median of {args.repeats} full-range drags, each in one task; native:"
          f" the core alone, dump-surfaces, median of {args.repeats} runs less one without the moves")
    print(f"  {'bar':<11} {'positions':>9} {'page run':>9} {'core':>8} {'shown':>8}"
          f" {'native run':>10} {'ratio':>6} {'page drag':>10} {'native drag':>11} {'ratio':>6}")
    # Chromium gives a page that is not cross-origin isolated its clock in steps of 100 us: the
    # median of single runs would be a step; the mean over the range is not.
    means = {name: (statistics.fmean(handlers[name]["run"]),
                    statistics.fmean(handlers[name]["core"])) for name in BARS}
    for name in BARS:
        p, n = handlers[name], native[name]
        run, core = means[name]
        shown = run - core
        native_run = n["drag"] / n["range"]
        drag_ms = median(p["drags"])
        print(f"  {name:<11} {p['range']:>9} {run * 1000:>7.0f}us {core * 1000:>6.0f}us {shown * 1000:>6.0f}us"
              f" {native_run * 1000:>8.0f}us {run / native_run:>6.2f} {drag_ms:>8.1f}ms"
              f" {n['drag']:>9.1f}ms {drag_ms / n['drag']:>6.2f}")
    print("the same single runs beside the core run natively as they come: each move followed by"
          f" an orbit tick and {NATIVE_WAIT_MS} ms idle, the median of {args.repeats} runs in"
          " processor time less one of the ticks and waits alone (native single); the page's"
          " ticks between its runs and their spacing, per position")
    print(f"  {'bar':<11} {'page run':>9} {'core':>8} {'ticks':>6} {'spacing':>8}"
          f" {'native single':>13} {'ratio':>6} {'core ratio':>10}")
    for name in BARS:
        p, n = handlers[name], native[name]
        run, core = means[name]
        print(f"  {name:<11} {run * 1000:>7.0f}us {core * 1000:>6.0f}us {p['ticks']:>6.2f}"
              f" {p['spacing']:>6.1f}ms {n['single'] * 1000:>11.0f}us {run / n['single']:>6.2f}"
              f" {core / n['single']:>10.2f}")
    for how, figures in (("mouse", drag), ("finger", finger)):
        drag_report(how, figures)


def first_scene_report(html, blank, ours, theirs, loads):
    median = statistics.median
    print(f"file size: {html.stat().st_size} bytes (blank page alike: {blank.stat().st_size} bytes)")
    print(f"open to first drawn scene, medians over {loads} loads of each in turn:"
          f" page {median(ours):.1f} ms, blank page {median(theirs):.1f} ms,"
          f" ratio {median(ours) / median(theirs):.2f}")


def drag_report(how, drag):
    longest = max(drag["long"], default=0)
    print(f"periastron thumb dragged end to end by {how} in 1.0 s ({drag['handled']} pointer moves"
          f" handled, {drag['passed']} of {drag['range']} positions passed, the moves sent in"
          f" {drag['sending']:.0f} ms): longest task {longest:.0f} ms"
          f" ({sum(1 for t in drag['long'] if t > 100)} over 100 ms, {len(drag['long'])} over 50 ms);"
          f" the thumb at most {drag['trail']:.0f} px from the pointer as each move is handled,"
          f" {drag['behind']:.0f} px behind it when it reaches the end, and there {drag['late']:.0f} ms after it")


def orbit_report(ticks, batches, rates, puts, run_seconds):
    median = statistics.median
    print(f"orbit ticks reached: median {median(rates):.1f} per second (the timer asks 100)"
          f" over {len(rates)} runs of {run_seconds:g} s")
    print(f"canvas updates (putImageData) per orbit tick: median {median(puts):.2f} over {len(puts)} runs")
    print(f"orbit tick with drawing: median {median(ticks) * 1000:.0f} us"
          f" over {len(ticks)} ticks at the timer's pace (timer resolution: the engine's)")
    print(f"orbit tick with drawing, back to back: median {median(batches) * 1000:.0f} us"
          f" per tick over {len(batches)} batches of 200")


def webkit_orbit(html, size, args):
    folder = tempfile.TemporaryDirectory()
    session = start_webkit(pathlib.Path(folder.name))
    try:
        page = WebKitPage(session, html.as_uri())
        page.viewport(*size)
        figures = orbit_ticks(page, args.run_seconds, max(args.loads // 3, 1))
        viewport = page.js("return innerWidth + 'x' + innerHeight")
        session.driver.get("about:blank")
    finally:
        session.close()
        folder.cleanup()
    print(f"engine: webkit, viewport {viewport}")
    orbit_report(*figures, args.run_seconds)


if __name__ == "__main__":
    main()
