# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition in headless Chromium through WebDriver: one browser for the session, the
page loaded afresh from file:// for each test, input sent through the DevTools protocol at the
layout's window coordinates, canvases read back and compared with the core run natively."""
import base64
import io
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import pytest
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = pathlib.Path(__file__).resolve().parents[2]
WIDTH, HEIGHT = 1016, 696
TIMEOUT = 30


def pytest_addoption(parser):
    parser.addoption("--html-file", default=str(ROOT / "build-wasm" / "sternpendel.html"))
    parser.addoption("--core-dump", default=str(ROOT / "build" / "tests" / "web" / "dump-surfaces"))


# --- the layout table, read through the end-to-end harness's module: one reading of its rows ---

# As the harness keeps it, its folder stays free of bytecode.
sys.dont_write_bytecode = True
sys.path.append(str(ROOT / "tests" / "e2e"))
import layout  # noqa: E402
from layout import centre, window_bounds  # noqa: E402,F401  (for the tests as well)


# --- pictures ---

def read_ppm(path):
    data = pathlib.Path(path).read_bytes()
    parts = data.split(b"\n", 3)
    width, height = map(int, parts[1].split())
    return Image.frombytes("RGB", (width, height), parts[3])


class Core:
    """The core run natively through a list of inputs (tests/web/dump_surfaces.cpp)."""

    def __init__(self, tool):
        self.tool = tool

    def run(self, *steps):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([self.tool, folder, *steps], check=True, timeout=60)
            return read_ppm(f"{folder}/scene.ppm"), read_ppm(f"{folder}/diagram.ppm")


@pytest.fixture(scope="session")
def core(request):
    tool = request.config.getoption("--core-dump")
    if not pathlib.Path(tool).exists():
        pytest.fail(f"{tool} is missing: made by make web-test")
    return Core(tool)


# --- the browser ---

class Page:
    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def viewport(self, width=WIDTH, height=HEIGHT, ratio=1):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=False)

    def open(self, ready=True):
        self.driver.get(self.url)
        if ready:
            self.wait("return document.body.dataset.ready === 'true'")

    def wait(self, condition, *args, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while True:
            value = self.js(condition, *args)
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for: {condition}")
            time.sleep(0.05)

    def counts(self):
        return self.js("return Object.assign({}, window.sternpendelTestHook.counts)")

    # Inputs that ran a handler, by "Control:input" (click, move, tick).
    def count(self, key):
        return self.counts().get(key, 0)

    # Input at window coordinates; the window box stands at the viewport's origin at scale 1.
    def to_view(self, x, y):
        rect = self.js("const r = document.getElementById('window').getBoundingClientRect();"
                       "return [r.left, r.top, r.width / arguments[0]];", WIDTH)
        return rect[0] + x * rect[2], rect[1] + y * rect[2]

    def mouse(self, kind, x, y, buttons=1):
        vx, vy = self.to_view(x, y)
        self.cdp("Input.dispatchMouseEvent", type=kind, x=vx, y=vy, button="left",
                 buttons=buttons if kind != "mouseReleased" else 0, clickCount=1)

    def click(self, x, y):
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def click_control(self, name):
        self.click(*centre(name))

    def drag(self, start, end, steps=10, touch=False):
        points = [(start[0] + (end[0] - start[0]) * i / steps,
                   start[1] + (end[1] - start[1]) * i / steps) for i in range(steps + 1)]
        if touch:
            kinds = ["touchStart"] + ["touchMove"] * steps + ["touchEnd"]
            for kind, (x, y) in zip(kinds, points + [points[-1]]):
                vx, vy = self.to_view(x, y)
                self.cdp("Input.dispatchTouchEvent", type=kind,
                         touchPoints=[] if kind == "touchEnd" else [{"x": vx, "y": vy}])
            return
        self.mouse("mousePressed", *points[0])
        for x, y in points[1:]:
            self.mouse("mouseMoved", x, y)
        self.mouse("mouseReleased", *points[-1])

    def key(self, key, code=None, keycode=0):
        for kind in ("rawKeyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", type=kind, key=key, code=code or key,
                     windowsVirtualKeyCode=keycode)

    def state(self, name):
        return self.js(
            "const m = window.sternpendelTestHook.mirrors.get(arguments[0]);"
            "const e = document.getElementById(arguments[0]);"
            "return {visible: m.visible && getComputedStyle(e).display !== 'none',"
            " enabled: m.enabled, text: m.input ? m.input.value : e.textContent,"
            " position: m.position, now: e.getAttribute('aria-valuenow')};", name)

    def canvas(self, element_id):
        """The canvas's pixels as the page holds them."""
        data = self.js(
            "const c = document.getElementById(arguments[0]);"
            "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let s = ''; const n = 0x8000;"
            "for (let i = 0; i < d.length; i += n) s += String.fromCharCode.apply(null, d.subarray(i, i + n));"
            "return [c.width, c.height, btoa(s)];", element_id)
        return Image.frombytes("RGBA", (data[0], data[1]), base64.b64decode(data[2])).convert("RGB")

    def screenshot(self):
        shot = self.cdp("Page.captureScreenshot", format="png")
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


@pytest.fixture(scope="session")
def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--disable-gpu", "--window-size=1200,900",
                     "--force-device-scale-factor=1", "--no-first-run", "--disable-extensions",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-default-apps"):
        options.add_argument(argument)
    # Chromium refuses to start its sandbox as root; only there is it turned off.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    service = Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    try:
        yield driver
    finally:
        driver.quit()


@pytest.fixture
def page(browser, request):
    url = pathlib.Path(request.config.getoption("--html-file")).resolve().as_uri()
    p = Page(browser, url)
    p.cdp("Emulation.clearDeviceMetricsOverride")
    p.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
    p.viewport()
    browser.get_log("browser")
    p.open()
    yield p
    # A page that keeps running would tick on into the next test.
    browser.get("about:blank")


def differing(a, b, box=None):
    """The number of pixels in which two pictures differ, and the first of them."""
    if box is not None:
        a = a.crop(box)
    assert a.size == b.size, (a.size, b.size)
    pa, pb = a.load(), b.load()
    first, count = None, 0
    for y in range(a.size[1]):
        for x in range(a.size[0]):
            if pa[x, y] != pb[x, y]:
                count += 1
                if first is None:
                    first = (x, y, pa[x, y], pb[x, y])
    return count, first
