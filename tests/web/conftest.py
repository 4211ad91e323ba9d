# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition in three engines: Chromium and WebKitGTK through WebDriver, Firefox ESR
through WebDriver BiDi. One browser per engine for the session, the page loaded afresh for each
test, input sent at the layout's window coordinates, canvases read back and compared with the
core run natively. Each test runs once per engine (--engines)."""
import base64
import contextlib
import glob
import io
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import pytest
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitService

ROOT = pathlib.Path(__file__).resolve().parents[2]
WIDTH, HEIGHT = 1016, 696
TIMEOUT = 30
ENGINES = ("chromium", "webkit", "firefox")


def pytest_addoption(parser):
    parser.addoption("--html-file", default=str(ROOT / "build-wasm" / "sternpendel.html"))
    parser.addoption("--core-dump", default=str(ROOT / "build" / "tests" / "web" / "dump-surfaces"))
    parser.addoption("--engines", default=",".join(ENGINES),
                     help="the browser engines to run the tests in, comma-separated: " + ",".join(ENGINES))


# --- the layout table, read through the end-to-end harness's module: one reading of its rows ---

# As the harness keeps it, its folder stays free of bytecode.
sys.dont_write_bytecode = True
sys.path.append(str(ROOT / "tests" / "e2e"))
import layout  # noqa: E402
from layout import centre, window_bounds  # noqa: E402,F401  (for the tests as well)
import xsession  # noqa: E402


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


# --- the browsers ---

# WebKitGTK's own small browser, in the library's folder of whichever architecture this is.
MINIBROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))),
                   "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
AXE = ROOT / "node_modules" / "axe-core" / "axe.min.js"

# What an engine's driver cannot do, with the reason a test that needs it is skipped there.
CANNOT = {
    "webkit": {
        "ratio": "WebKitWebDriver cannot emulate a device pixel ratio",
        "touch": "WebKitWebDriver sends a touch pointer's actions as mouse events",
        "coarse-pointer": "WebKitWebDriver cannot make the page see a touch screen's coarse pointer",
        "pinch": "WebKitWebDriver cannot zoom the page as a pinch does",
        "screenshot": "WebKitWebDriver's screenshots hang with compositing off, which its web "
                      "process needs under Xvfb not to crash",
        "key-repeat": "WebKitWebDriver drops the second key-down of a held key",
        "requests": "WebKitWebDriver keeps no log of the page's requests",
        "clipboard-image": "WebKit lets a page read the clipboard only within a user's gesture, "
                           "which a script from its driver is not",
        "wheel": "WebKit under its driver hands the page the first wheel action only; later ones "
                 "come late, merged with the next, or not at all",
        "right-button": "WebKitWebDriver lets go of the left button for the right one's release, so "
                        "the page takes the right as held on",
        "menu-key": "WebKitWebDriver has no code point for the context-menu key, and its Shift+F10 "
                    "brings no contextmenu event",
    },
    "firefox": {
        "clipboard-image": "Firefox's headless clipboard keeps text only: a picture is not read back",
        "file-requests": "Firefox reports no request for a page from file://",
        "coarse-pointer": "puppeteer over WebDriver BiDi cannot make Firefox report a coarse pointer "
                          "for one test: its preference for it is set at the launch, for all",
        "pinch": "puppeteer over WebDriver BiDi cannot zoom the page as a pinch does",
        "menu-key": "puppeteer's keyboard over WebDriver BiDi knows no context-menu key, and its "
                    "Shift+F10 brings no contextmenu event",
    },
    "chromium": {},
}


@pytest.fixture(scope="session", params=ENGINES)
def engine(request):
    return request.param


def pytest_collection_modifyitems(config, items):
    chosen = [e for e in config.getoption("--engines").split(",") if e]
    unknown = set(chosen) - set(ENGINES)
    if unknown:
        raise pytest.UsageError(f"unknown engines: {sorted(unknown)}")

    def engine_of(item):
        params = getattr(item, "callspec", None)
        return params.params.get("engine") if params else None

    left = [item for item in items if engine_of(item) not in (None, *chosen)]
    if left:
        config.hook.pytest_deselected(items=left)
    # All of one engine's tests together, so that each engine's browser starts once; within an
    # engine the tests keep their order.
    items[:] = sorted((item for item in items if item not in left),
                      key=lambda item: -1 if engine_of(item) is None else ENGINES.index(engine_of(item)))


# Keys by their DOM names: WebDriver's code points for them.
W3C_KEYS = {"Enter": Keys.ENTER, "Tab": Keys.TAB, "Escape": Keys.ESCAPE, " ": Keys.SPACE,
            "ArrowLeft": Keys.ARROW_LEFT, "ArrowRight": Keys.ARROW_RIGHT, "ArrowUp": Keys.ARROW_UP,
            "ArrowDown": Keys.ARROW_DOWN, "Home": Keys.HOME, "End": Keys.END,
            "PageUp": Keys.PAGE_UP, "PageDown": Keys.PAGE_DOWN, "Backspace": Keys.BACKSPACE,
            "Shift": Keys.SHIFT, "F10": Keys.F10}

# Where the driver keeps no console, the page records its own errors from before its first script.
ERROR_COLLECTOR = (
    "<script>window.sternpendelTestErrors = [];"
    "addEventListener('error', (e) => sternpendelTestErrors.push(String(e.message || e.type)), true);"
    "addEventListener('unhandledrejection', (e) => sternpendelTestErrors.push(String(e.reason)));"
    "{ const original = console.error; console.error = (...a) => {"
    " sternpendelTestErrors.push(a.map(String).join(' ')); original.apply(console, a); }; }"
    "</script>")


class Page:
    """The page in one engine, driven at the layout's window coordinates. The engines' drivers
    differ below this class's methods; the tests see only these."""

    engine = None

    def __init__(self, session, url):
        self.session = session
        self.url = url

    def need(self, *abilities):
        for ability in abilities:
            reason = CANNOT[self.engine].get(ability)
            if reason:
                pytest.skip(f"{self.engine}: {reason}")

    def can(self, ability):
        return ability not in CANNOT[self.engine]

    def open(self, ready=True):
        self.goto(self.url)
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

    # What the drivers say when a script ran into the unloading of the page it was sent to.
    UNLOADING = ("before the unload event", "context was destroyed", "navigated", "navigation")

    def reload_by(self, script, timeout=TIMEOUT):
        """Runs a script that reloads the page, then waits for the new page to be ready. The old
        page is marked, not to be taken for the new one; a poll that meets the old page as it
        unloads has no answer and is asked again of the new one."""
        self.js("window.sternpendelOldPage = true;" + script)
        end = time.monotonic() + timeout
        while True:
            try:
                if self.js("return !window.sternpendelOldPage && !!document.body"
                           " && document.body.dataset.ready === 'true' && !!window.sternpendelTestHook"):
                    return
            except Exception as error:  # noqa: BLE001  (each driver has its own kind)
                if not any(sign in str(error) for sign in self.UNLOADING):
                    raise
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for the page reloaded by: {script}")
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

    # kind: "mousePressed", "mouseMoved" or "mouseReleased".
    def mouse(self, kind, x, y, buttons=1):
        self.pointer(kind, *self.to_view(x, y))

    def click(self, x, y):
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def click_control(self, name):
        self.click(*centre(name))

    def wheel(self, x, y, delta_y):
        """One turn of the mouse wheel at window coordinates, delta_y in CSS pixels (negative:
        away from the user, "up")."""
        self.wheel_at(*self.to_view(x, y), delta_y)

    def drag(self, start, end, steps=10, touch=False):
        points = [(start[0] + (end[0] - start[0]) * i / steps,
                   start[1] + (end[1] - start[1]) * i / steps) for i in range(steps + 1)]
        if touch:
            self.need("touch")
            kinds = ["touchStart"] + ["touchMove"] * steps + ["touchEnd"]
            for kind, (x, y) in zip(kinds, points + [points[-1]]):
                self.finger(kind, *self.to_view(x, y))
            return
        self.mouse("mousePressed", *points[0])
        for x, y in points[1:]:
            self.mouse("mouseMoved", x, y)
        self.mouse("mouseReleased", *points[-1])

    # A key pressed and released, by its DOM name ("Enter", "ArrowLeft", " "); with Shift held
    # around it if asked.
    def key(self, key, code=None, keycode=0, shift=False):
        if shift:
            self.key_down("Shift", "ShiftLeft", 16)
        self.key_down(key, code, keycode)
        self.key_up(key, code, keycode)
        if shift:
            self.key_up("Shift", "ShiftLeft", 16)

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

    def axe(self, options=None):
        """axe-core's violations on the page as it stands: [{id, impact, help, nodes}], each
        node by its CSS selector."""
        if not self.js("return typeof window.axe === 'object'"):
            self.js(AXE.read_text(encoding="utf-8") + "\n;return null;")
        return self.js(
            "return window.axe.run(document, Object.assign({resultTypes: ['violations']},"
            " arguments[0] || {})).then((r) => r.violations.map((v) => ({id: v.id,"
            " impact: v.impact, help: v.help, nodes: v.nodes.map((n) => n.target.join(' '))})));",
            options)

    # What the engines provide each in its own way.
    def js(self, script, *args):
        raise NotImplementedError

    def goto(self, url):
        raise NotImplementedError

    def blank(self):
        self.goto("about:blank")

    def viewport(self, width=WIDTH, height=HEIGHT, ratio=1):
        raise NotImplementedError

    def pointer(self, kind, x, y):
        raise NotImplementedError

    def finger(self, kind, x, y):
        raise NotImplementedError

    def right_click_at(self, x, y):
        """The right button pressed and released at viewport coordinates."""
        raise NotImplementedError

    def wheel_at(self, x, y, delta_y):
        raise NotImplementedError

    def key_down(self, key, code=None, keycode=0, repeat=False):
        raise NotImplementedError

    def key_up(self, key, code=None, keycode=0):
        raise NotImplementedError

    def release_input(self):
        """Every key, button and finger the driver holds down let go: a test that failed halfway
        through a press leaves nothing held for the next."""
        raise NotImplementedError

    def type(self, text):
        """Characters typed into the focused element."""
        raise NotImplementedError

    def screenshot(self):
        raise NotImplementedError

    def console_errors(self):
        """The errors the page reported since the last call (or since it was opened)."""
        raise NotImplementedError

    def requests(self):
        """The URLs the page requested since the last call."""
        raise NotImplementedError

    def allow_clipboard(self):
        raise NotImplementedError

    def add_init_script(self, source):
        """A script run before the page's own at every later load; returns its handle."""
        raise NotImplementedError

    def remove_init_script(self, handle):
        raise NotImplementedError

    @contextlib.contextmanager
    def new_tab(self):
        """A second tab, current while the block runs; closed afterwards."""
        raise NotImplementedError
        yield


class WebDriverPage(Page):
    """Chromium and WebKitGTK through Selenium."""

    @property
    def driver(self):
        return self.session.driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def goto(self, url):
        self.driver.get(url)

    def type(self, text):
        self.driver.switch_to.active_element.send_keys(text)

    def release_input(self):
        ActionBuilder(self.driver).clear_actions()

    second_page = "tab"

    @contextlib.contextmanager
    def new_tab(self):
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window(self.second_page)
        try:
            yield
        finally:
            self.driver.get("about:blank")
            self.driver.close()
            self.driver.switch_to.window(first)


class ChromiumPage(WebDriverPage):
    engine = "chromium"

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def release_input(self):
        # The protocol's events leave no input state in the driver: what they pressed is kept
        # with the session and let go by the protocol itself.
        held = self.session.held
        for key, (code, keycode) in list(held.keys.items())[::-1]:
            self.cdp("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                     windowsVirtualKeyCode=keycode, modifiers=0)
        if held.button is not None:
            self.cdp("Input.dispatchMouseEvent", type="mouseReleased", x=held.button[0],
                     y=held.button[1], button="left", buttons=0, clickCount=1)
        if held.finger:
            self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.session.held = Held()
        super().release_input()

    def reset(self):
        self.cdp("Emulation.clearDeviceMetricsOverride")
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
        self.touch = False
        self.modifiers = 0
        self.driver.get_log("browser")
        self.driver.get_log("performance")

    def viewport(self, width=WIDTH, height=HEIGHT, ratio=1):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=False)

    def pointer(self, kind, x, y):
        self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                 buttons=1 if kind != "mouseReleased" else 0, clickCount=1)
        if kind != "mouseMoved":
            self.session.held.button = (x, y) if kind == "mousePressed" else None

    def wheel_at(self, x, y, delta_y):
        self.cdp("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=delta_y)

    def right_click_at(self, x, y):
        for kind, buttons in (("mousePressed", 2), ("mouseReleased", 0)):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="right",
                     buttons=buttons, clickCount=1)

    def finger(self, kind, x, y):
        if not self.touch:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
            self.touch = True
        self.cdp("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[] if kind == "touchEnd" else [{"x": x, "y": y}])
        self.session.held.finger = kind != "touchEnd"

    # The protocol's modifier bits: each event says which modifiers are held.
    MODIFIER_BITS = {"Alt": 1, "Control": 2, "Meta": 4, "Shift": 8}

    def key_down(self, key, code=None, keycode=0, repeat=False):
        self.modifiers |= self.MODIFIER_BITS.get(key, 0)
        # A printable key goes down with its text, or the page would never see it typed.
        text = {"text": key} if len(key) == 1 else {}
        code = code or ("Space" if key == " " else key)
        self.session.held.keys[key] = (code, keycode)
        self.cdp("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", key=key,
                 code=code, windowsVirtualKeyCode=keycode, autoRepeat=repeat,
                 modifiers=self.modifiers, **text)

    def key_up(self, key, code=None, keycode=0):
        self.modifiers &= ~self.MODIFIER_BITS.get(key, 0)
        self.session.held.keys.pop(key, None)
        self.cdp("Input.dispatchKeyEvent", type="keyUp", key=key,
                 code=code or ("Space" if key == " " else key), windowsVirtualKeyCode=keycode,
                 modifiers=self.modifiers)

    def screenshot(self):
        shot = self.cdp("Page.captureScreenshot", format="png")
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def allow_clipboard(self):
        self.cdp("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

    def add_init_script(self, source):
        return self.cdp("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]

    def remove_init_script(self, handle):
        self.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=handle)


class WebKitPage(WebDriverPage):
    """WebKitGTK's MiniBrowser. Its driver has no console and no way to run a script before the
    page's: the page is opened from a copy that starts with those scripts, the error collector
    first, and is otherwise the same bytes."""

    engine = "webkit"

    def __init__(self, session, url):
        super().__init__(session, url)
        self.original = url
        self.scripts = {}
        self.write_copy()

    def write_copy(self):
        source = pathlib.Path(self.original[len("file://"):]).read_text(encoding="utf-8")
        extra = ERROR_COLLECTOR + "".join(f"<script>{s}</script>" for s in self.scripts.values())
        first = source.index("<script")
        copy = self.session.folder / "sternpendel.html"
        copy.write_text(source[:first] + extra + source[first:], encoding="utf-8")
        self.url = copy.as_uri()

    def reset(self):
        pass  # viewport() sets the window anew; nothing else of a test outlives it

    def viewport(self, width=WIDTH, height=HEIGHT, ratio=1):
        if ratio != 1:
            self.need("ratio")
        # The window's size includes MiniBrowser's own bar: the difference is measured each time.
        for _ in range(3):
            inner = self.js("return [innerWidth, innerHeight]")
            if inner == [width, height]:
                return
            rect = self.driver.get_window_rect()
            self.driver.set_window_rect(0, 0, rect["width"] + width - inner[0],
                                        rect["height"] + height - inner[1])
            if self.driver.get_window_rect() == rect:
                # MiniBrowser's tool bar sets its window's least width.
                pytest.skip(f"webkit: MiniBrowser's window keeps a viewport of {inner[0]} × "
                            f"{inner[1]}, not {width} × {height}")
            self.wait("return [innerWidth, innerHeight] + '' !== arguments[0] + ''", inner, timeout=5)
        raise AssertionError(f"WebKit's viewport stays {inner}, not {width} × {height}")

    def actions(self):
        return ActionBuilder(self.driver)

    def pointer(self, kind, x, y):
        actions = self.actions()
        actions.pointer_action.move_to_location(round(x), round(y))
        if kind == "mousePressed":
            actions.pointer_action.pointer_down()
        elif kind == "mouseReleased":
            actions.pointer_action.pointer_up()
        actions.perform()

    def wheel_at(self, x, y, delta_y):
        actions = self.actions()
        actions.wheel_action.scroll(round(x), round(y), 0, round(delta_y))
        actions.perform()

    def right_click_at(self, x, y):
        actions = self.actions()
        actions.pointer_action.move_to_location(round(x), round(y))
        actions.pointer_action.pointer_down(button=2)
        actions.pointer_action.pointer_up(button=2)
        actions.perform()

    def key_down(self, key, code=None, keycode=0, repeat=False):
        value = W3C_KEYS.get(key, key)
        # A name WebDriver has no code point for is refused only after the driver counted the
        # key as held, which then spoils every later key of the session.
        if len(value) != 1:
            raise ValueError(f"WebDriver has no key {key!r}")
        actions = self.actions()
        actions.key_action.key_down(value)
        actions.perform()

    def key_up(self, key, code=None, keycode=0):
        actions = self.actions()
        actions.key_action.key_up(W3C_KEYS.get(key, key))
        actions.perform()

    def console_errors(self):
        errors = self.js("const e = window.sternpendelTestErrors;"
                         "return e ? e.splice(0, e.length) : null;")
        assert errors is not None, "the page was opened without the error collector"
        return errors

    def add_init_script(self, source):
        handle = f"script-{len(self.scripts)}-{time.monotonic_ns()}"
        self.scripts[handle] = source
        self.write_copy()
        return handle

    def remove_init_script(self, handle):
        del self.scripts[handle]
        self.write_copy()

    def screenshot(self):
        self.need("screenshot")

    def allow_clipboard(self):
        pass  # writing needs no grant; reading it back is what WebKit refuses

    # A tab of MiniBrowser's behind the shown one never paints, so its animation frames never
    # come: the second page gets a window of its own.
    second_page = "window"


class FirefoxPage(Page):
    """Firefox ESR through puppeteer-core over WebDriver BiDi, by way of tests/web/bidi_bridge.mjs."""

    engine = "firefox"

    def call(self, op, *args):
        return self.session.call(op, *args)

    def reset(self):
        self.console_errors()
        self.requests()

    def js(self, script, *args):
        return self.call("evaluate", script, list(args))

    def goto(self, url):
        self.call("goto", url)

    def viewport(self, width=WIDTH, height=HEIGHT, ratio=1):
        self.call("setViewport", width, height, ratio)

    def pointer(self, kind, x, y):
        self.call("mouseMove", x, y)
        if kind == "mousePressed":
            self.call("mouseDown")
        elif kind == "mouseReleased":
            self.call("mouseUp")

    def wheel_at(self, x, y, delta_y):
        self.call("mouseMove", x, y)
        self.call("wheel", delta_y)

    def right_click_at(self, x, y):
        self.call("rightClick", x, y)

    def finger(self, kind, x, y):
        if kind == "touchEnd":
            self.call("touchEnd")
        else:
            self.call(kind, x, y)

    def key_down(self, key, code=None, keycode=0, repeat=False):
        # The driver marks a second key-down of a held key as its repeat itself.
        self.call("keyDown", key)

    def key_up(self, key, code=None, keycode=0):
        self.call("keyUp", key)

    def release_input(self):
        self.call("releaseInput")

    def type(self, text):
        self.call("type", text)

    def screenshot(self):
        shot = self.call("screenshot")
        return Image.open(io.BytesIO(base64.b64decode(shot))).convert("RGB")

    def console_errors(self):
        return [m["text"] for m in self.call("console") if m["level"] in ("error", "pageerror")]

    def requests(self):
        return self.call("requests")

    def allow_clipboard(self):
        pass  # granted at the launch by the profile's preferences

    def add_init_script(self, source):
        return self.call("addInitScript", source)

    def remove_init_script(self, handle):
        self.call("removeInitScript", handle)

    @contextlib.contextmanager
    def new_tab(self):
        self.call("newPage")
        try:
            yield
        finally:
            self.call("closePage")


class Held:
    """What Chromium's protocol pressed and has not let go: keys by name, the button's point."""

    def __init__(self):
        self.keys, self.button, self.finger = {}, None, False


class SeleniumSession:
    def __init__(self, driver, folder, server=None, service=None):
        self.driver, self.folder, self.server, self.service = driver, folder, server, service
        self.held = Held()

    def close(self):
        try:
            self.driver.quit()
        finally:
            if self.service is not None:
                self.service.stop()
            if self.server is not None:
                self.server.stop()


class BridgeSession:
    """One Firefox behind the bridge; requests answered in order, one at a time."""

    def __init__(self, folder):
        self.folder = folder
        self.process = subprocess.Popen(
            ["node", str(pathlib.Path(__file__).with_name("bidi_bridge.mjs")), "/usr/bin/firefox-esr"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=ROOT)
        self.serial = 0

    def call(self, op, *args):
        self.serial += 1
        self.process.stdin.write(json.dumps({"id": self.serial, "op": op, "args": list(args)}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"the Firefox bridge ended (exit {self.process.wait(timeout=10)})")
        answer = json.loads(line)
        assert answer["id"] == self.serial, answer
        if "error" in answer:
            raise RuntimeError(f"firefox, {op}: {answer['error']}")
        return answer.get("value")

    def close(self):
        try:
            self.call("close")
        finally:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def start_chromium(folder):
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
    service = ChromeService("/usr/bin/chromedriver")
    return SeleniumSession(webdriver.Chrome(service=service, options=options), folder)


def start_webkit(folder):
    # WebKitGTK needs a display; its web process crashes in its GPU drawing path under Xvfb
    # unless compositing is off.
    server = xsession.Session(window_manager=False, width=2560, height=1600)
    server.start()
    try:
        env = dict(server.env, WEBKIT_DISABLE_COMPOSITING_MODE="1")
        service = WebKitService("/usr/bin/WebKitWebDriver", env=env)
        service.start()
        options = WebKitOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        # Left from the old protocol's capabilities; the driver wants none of them.
        for old in ("platform", "version"):
            options.capabilities.pop(old, None)
        driver = webdriver.Remote(command_executor=service.service_url, options=options)
    except BaseException:
        server.stop()
        raise
    return SeleniumSession(driver, folder, server=server, service=service)


def start_firefox(folder):
    return BridgeSession(folder)


PAGES = {"chromium": (start_chromium, ChromiumPage), "webkit": (start_webkit, WebKitPage),
         "firefox": (start_firefox, FirefoxPage)}


@pytest.fixture(scope="session")
def browser(engine, tmp_path_factory):
    session = PAGES[engine][0](tmp_path_factory.mktemp(engine))
    session.engine = engine
    try:
        yield session
    finally:
        session.close()


@pytest.fixture
def page(browser, request):
    url = pathlib.Path(request.config.getoption("--html-file")).resolve().as_uri()
    p = PAGES[browser.engine][1](browser, url)
    # Whatever an earlier test left pressed, on the blank page it left behind.
    p.release_input()
    p.reset()
    p.viewport()
    p.open()
    p.console_errors()
    yield p
    # A page that keeps running would tick on into the next test.
    p.blank()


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
