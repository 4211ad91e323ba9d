#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition's figures, from its own harness in headless Chromium: the time from
opening the file to the first drawn scene, a whole orbit tick with its drawing (the tick, taking
the core's changes and putting the dirty areas on the canvases), and the file's size. Each
figure is the median of its repetitions. The figures come through the page's test hook."""
import argparse
import glob
import os
import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

from conftest import Page  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--html-file", default=str(ROOT / "build-wasm" / "sternpendel.html"))
    parser.add_argument("--loads", type=int, default=9)
    parser.add_argument("--run-seconds", type=float, default=3.0)
    parser.add_argument("--viewport", default="1016x696",
                        help="width x height in CSS pixels (WebKit: of its browser's window)")
    parser.add_argument("--engine", choices=("chromium", "webkit"), default="chromium",
                        help="webkit: MiniBrowser through WebKitWebDriver, on a display (e.g. under"
                        " xvfb-run, with WEBKIT_DISABLE_COMPOSITING_MODE=1)")
    args = parser.parse_args()
    html = pathlib.Path(args.html_file).resolve()
    size = tuple(map(int, args.viewport.split("x")))
    if args.engine == "webkit":
        options = webdriver.WebKitGTKOptions()
        options.binary_location = glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser")[0]
        options.add_argument("--automation")
        driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        driver.set_window_size(*size)
    else:
        driver = chromium()
    try:
        page = Page(driver, html.as_uri())
        if args.engine == "chromium":
            page.viewport(*size)
        figures = run(page, args)
        viewport = page.js("return innerWidth + 'x' + innerHeight")
        driver.get("about:blank")
    finally:
        driver.quit()
    report(html, args, viewport, *figures)


def chromium():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--disable-gpu", "--window-size=1200,900",
                     "--force-device-scale-factor=1", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync"):
        options.add_argument(argument)
    # Chromium refuses to start its sandbox as root; only there is it turned off.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def run(page, args):
    first_scene, ticks, rates, puts = [], [], [], []
    for _ in range(args.loads):
        page.open()
        first_scene.append(page.js("return window.sternpendelTestHook.perf.firstScene"))
        # The canvas updates of the run counted where they are made, and the ticks the
        # timer reached in the run's time.
        page.js("window.benchPuts = 0; const put = CanvasRenderingContext2D.prototype.putImageData;"
                "CanvasRenderingContext2D.prototype.putImageData = function (...a) {"
                "  ++window.benchPuts; return put.apply(this, a); };"
                "window.benchStart = performance.now();"
                "document.getElementById('Button1').click()")
        time.sleep(args.run_seconds)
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
    return first_scene, ticks, rates, puts, batches


def report(html, args, viewport, first_scene, ticks, rates, puts, batches):
    print(f"engine: {args.engine}, viewport {viewport}")
    print(f"file size: {html.stat().st_size} bytes")
    print(f"open to first drawn scene: median {statistics.median(first_scene):.1f} ms"
          f" over {len(first_scene)} loads")
    print(f"orbit ticks reached: median {statistics.median(rates):.1f} per second"
          f" (the timer asks 100) over {len(rates)} runs of {args.run_seconds:g} s")
    print(f"canvas updates (putImageData) per orbit tick: median {statistics.median(puts):.2f}"
          f" over {len(puts)} runs")
    print(f"orbit tick with drawing: median {statistics.median(ticks) * 1000:.0f} us"
          f" over {len(ticks)} ticks at the timer's pace (timer resolution: the engine's)")
    print(f"orbit tick with drawing, back to back: median {statistics.median(batches) * 1000:.0f} us"
          f" per tick over {len(batches)} batches of 200")


if __name__ == "__main__":
    main()
