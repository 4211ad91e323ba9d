# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X session for driving the real program: X server, window manager, the program,
its window, screenshots, clicks and the clipboard. Standard library plus the X command-line tools."""

import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

import layout

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024
CAPTION = layout.caption(layout.window().name)

# CI machines are shared and may be slow; these only bound a wait that normally ends much sooner.
SERVER_TIMEOUT = 30.0
WINDOW_MANAGER_TIMEOUT = 30.0
WINDOW_TIMEOUT = 60.0
SETTLE_TIMEOUT = 30.0
EXIT_TIMEOUT = 30.0
TOOL_TIMEOUT = 30.0

# Variables of the caller's desktop that would send the program elsewhere or change its look or scale.
FOREIGN_VARIABLES = (
    "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "XAUTHORITY",
    # The desktop's message buses: the program under test must not reach the caller's session.
    "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
)


class Scenario:
    def __init__(self, name, function, window_manager, default, screen):
        self.name, self.function = name, function
        self.window_manager, self.default, self.screen = window_manager, default, screen
        self.doc = (function.__doc__ or "").strip().splitlines()[0] if function.__doc__ else ""


SCENARIOS = {}


def scenario(name, window_manager=True, default=True, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
    """Registers run(context) as a scenario; each run gets a fresh X server of the screen size given
    and a fresh program."""

    def register(function):
        if name in SCENARIOS:
            raise ValueError(f"scenario {name} defined twice")
        SCENARIOS[name] = Scenario(name, function, window_manager, default, screen)
        return function

    return register


class Failure(Exception):
    """A check of the program's behaviour did not hold (or the session could not be set up)."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, what, interval=0.05):
    """Polls predicate until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)
        interval = min(interval * 1.5, 0.5)


def end_process(process, name, grace=5.0):
    """Ends one process this harness started, by its id: SIGTERM, then SIGKILL after a grace time."""
    if process is None or process.poll() is not None:
        return
    try:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        print(f"e2e: {name} (pid {process.pid}) ignored SIGTERM, killing it")
        process.kill()
        process.wait(timeout=grace)
    except ProcessLookupError:
        pass


def colour_text(colour):
    return "RGB(%d,%d,%d)" % tuple(colour)


def colour_near(actual, expected, tolerance=0):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


class Image:
    """An 8-bit RGB picture read through ImageMagick; pixel(x, y) gives (r, g, b)."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def from_ppm(cls, ppm):
        # P6 header: magic, width, height, maximum, each followed by white space (comments are not written).
        fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not fields:
            raise Failure("ImageMagick did not produce a binary PPM picture")
        width, height, maximum = (int(f) for f in fields.groups())
        if maximum != 255:
            raise Failure(f"expected an 8-bit picture, got maximum sample {maximum}")
        data = ppm[fields.end():fields.end() + 3 * width * height]
        if len(data) != 3 * width * height:
            raise Failure("the PPM picture is cut short")
        return cls(width, height, data)

    @classmethod
    def from_file(cls, path):
        return cls.from_ppm(run_tool(["convert", path, "-depth", "8", "ppm:-"]).stdout)

    @classmethod
    def from_png_bytes(cls, png):
        return cls.from_ppm(run_tool(["convert", "png:-", "-depth", "8", "ppm:-"], stdin_bytes=png).stdout)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"pixel ({x}, {y}) lies outside the {self.width} x {self.height} picture")
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def pixels(self, left, top, width, height):
        """Every ((x, y), colour) of a rectangle, row by row."""
        for y in range(top, top + height):
            for x in range(left, left + width):
                yield (x, y), self.pixel(x, y)

    def save(self, path):
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        run_tool(["convert", "ppm:-", "png:" + path], stdin_bytes=header + self.data)


class Pixel:
    """One pixel of a client-area view must have colour, within tolerance per channel."""

    def __init__(self, label, x, y, colour, tolerance=0):
        self.label, self.x, self.y, self.colour, self.tolerance = label, x, y, colour, tolerance

    def verify(self, view):
        try:
            actual = view.pixel(self.x, self.y)
        except Failure as failure:
            return f"{self.label}: {failure}"
        if colour_near(actual, self.colour, self.tolerance):
            return None
        margin = f" \u00b1{self.tolerance}" if self.tolerance else ""
        return f"{self.label}: ({self.x}, {self.y}) is {colour_text(actual)}, expected {colour_text(self.colour)}{margin}"


class AnyPixel:
    """Somewhere in a client-area rectangle a pixel must satisfy predicate (described by what)."""

    def __init__(self, label, left, top, width, height, predicate, what):
        self.label, self.box, self.predicate, self.what = label, (left, top, width, height), predicate, what

    def verify(self, view):
        try:
            if any(self.predicate(colour) for _, colour in view.pixels(*self.box)):
                return None
        except Failure as failure:
            return f"{self.label}: {failure}"
        left, top, width, height = self.box
        return f"{self.label}: no pixel {self.what} in {width} x {height} at ({left}, {top})"


class ClientView:
    """A screenshot read in a window's client-area coordinates."""

    def __init__(self, image, origin):
        self.image, self.origin = image, origin

    def pixel(self, x, y):
        return self.image.pixel(self.origin[0] + x, self.origin[1] + y)

    def pixels(self, left, top, width, height):
        for (x, y), colour in self.image.pixels(self.origin[0] + left, self.origin[1] + top, width, height):
            yield (x - self.origin[0], y - self.origin[1]), colour


def run_tool(arguments, env=None, stdin_bytes=None, timeout=TOOL_TIMEOUT, allow_failure=False):
    try:
        result = subprocess.run(arguments, env=env, input=stdin_bytes if stdin_bytes is not None else b"",
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except FileNotFoundError:
        raise Failure(f"{arguments[0]} is not installed (scripts/install-deps.sh installs it)")
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(arguments)} did not finish within {timeout:.0f} s")
    if result.returncode != 0 and not allow_failure:
        raise Failure(f"{' '.join(arguments)} failed ({result.returncode}): "
                      f"{result.stderr.decode(errors='replace').strip()}")
    return result


class Session:
    """Xvfb on a free display number, optionally openbox, and a private runtime and configuration
    directory so that nothing of the caller's desktop leaks in. Use as a context manager."""

    def __init__(self, window_manager=True, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.want_window_manager = window_manager
        self.width, self.height = width, height
        self.server = self.window_manager = None
        self.programs = []
        self.directory = None
        self.display = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.directory = tempfile.mkdtemp(prefix="sternpendel-e2e-")
        for sub in ("runtime", "config", "cache"):
            os.mkdir(os.path.join(self.directory, sub), 0o700)
        self.start_server()
        if self.want_window_manager:
            self.start_window_manager()

    def path(self, name):
        return os.path.join(self.directory, name)

    @property
    def env(self):
        env = {k: v for k, v in os.environ.items() if k not in FOREIGN_VARIABLES}
        env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.path("runtime"),
                   XDG_CONFIG_HOME=self.path("config"), XDG_CACHE_HOME=self.path("cache"))
        return env

    def start_server(self):
        # -displayfd lets the server pick a free display number itself and report it once it accepts
        # connections, which avoids racing other servers for a number.
        read_end, write_end = os.pipe()
        log = open(self.path("xvfb.log"), "wb")
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
                 "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, pass_fds=(write_end,),
                start_new_session=True)
        except FileNotFoundError:
            os.close(read_end)
            raise Failure("Xvfb is not installed (scripts/install-deps.sh installs it)")
        finally:
            os.close(write_end)
            log.close()
        number = b""
        deadline = time.monotonic() + SERVER_TIMEOUT
        try:
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
                if not ready:
                    raise Failure(f"Xvfb did not report a display within {SERVER_TIMEOUT:.0f} s{self.log_tail('xvfb.log')}")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise Failure(f"Xvfb ended before it was ready{self.log_tail('xvfb.log')}")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        wait_until(lambda: run_tool(["xdpyinfo"], env=self.env, allow_failure=True).returncode == 0,
                   SERVER_TIMEOUT, f"the X server on {self.display} to answer")

    def start_window_manager(self):
        log = open(self.path("openbox.log"), "wb")
        try:
            self.window_manager = subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.env, cwd=self.directory, stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        except FileNotFoundError:
            raise Failure("openbox is not installed (scripts/install-deps.sh installs it)")
        finally:
            log.close()

        def managing():
            if self.window_manager.poll() is not None:
                raise Failure(f"openbox ended at once{self.log_tail('openbox.log')}")
            # A window manager announces itself by its check window and the work area it manages.
            return (self.root_property("_NET_SUPPORTING_WM_CHECK") is not None
                    and self.root_property("_NET_WORKAREA") is not None)

        wait_until(managing, WINDOW_MANAGER_TIMEOUT, "openbox to manage the screen")

    def log_tail(self, name, lines=15):
        try:
            with open(self.path(name), errors="replace") as f:
                text = f.read().strip().splitlines()[-lines:]
        except OSError:
            return ""
        return ("\n  " + "\n  ".join(text)) if text else ""

    def stop(self):
        for program in reversed(self.programs):
            program.stop()
        end_process(self.window_manager, "openbox")
        end_process(self.server, "Xvfb")
        if self.directory:
            shutil.rmtree(self.directory, ignore_errors=True)
            self.directory = None

    # --- the screen -------------------------------------------------------------------------

    def tool(self, *arguments, **options):
        return run_tool(list(arguments), env=self.env, **options)

    def root_property(self, name):
        return window_property(self, "root", name)

    def work_area(self):
        """(left, top, width, height) the window manager leaves for windows; the whole screen without one."""
        values = self.root_property("_NET_WORKAREA")
        if values is None:
            return (0, 0, self.width, self.height)
        numbers = [int(v) for v in values.split(",")]
        current = self.root_property("_NET_CURRENT_DESKTOP")
        desktop = int(current) if current is not None else 0
        return tuple(numbers[4 * desktop:4 * desktop + 4])

    def screenshot(self):
        return Image.from_ppm(self.tool("import", "-window", "root", "-depth", "8", "ppm:-").stdout)

    def pointer(self):
        text = self.tool("xdotool", "getmouselocation").stdout.decode(errors="replace")
        match = re.search(r"x:(-?\d+) y:(-?\d+)", text)
        return (int(match.group(1)), int(match.group(2))) if match else None

    def move_pointer(self, x, y):
        # xdotool's --sync waits for the pointer to move, for seconds when it is already there.
        if self.pointer() != (x, y):
            self.tool("xdotool", "mousemove", "--sync", str(x), str(y))

    def mouse_click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.tool("xdotool", "click", str(button))

    def mouse_drag(self, start, end, button=1):
        self.move_pointer(*start)
        self.tool("xdotool", "mousedown", str(button))
        self.move_pointer(*end)
        self.tool("xdotool", "mouseup", str(button))

    def key(self, *names):
        self.tool("xdotool", "key", *names)

    def clipboard_targets(self):
        result = self.tool("xclip", "-selection", "clipboard", "-t", "TARGETS", "-o", allow_failure=True)
        return result.stdout.decode(errors="replace").split() if result.returncode == 0 else []

    def clipboard_image(self, timeout=SETTLE_TIMEOUT):
        """The clipboard's picture (its image/png form), waiting until one is offered."""
        wait_until(lambda: "image/png" in self.clipboard_targets(), timeout, "a picture on the clipboard")
        png = self.tool("xclip", "-selection", "clipboard", "-t", "image/png", "-o").stdout
        return Image.from_png_bytes(png)

    def start_program(self, executable, cwd, wrapper=None, env=None):
        program = Program(self, executable, cwd, wrapper, env)
        self.programs.append(program)
        return program


def window_property(session, window, name):
    """The value text of one property as xprop prints it, or None when it is not set. xprop writes
    "NAME(TYPE) = value", or "NAME(WINDOW): window id # 0x..." for a window, and no type when unset."""
    where = ["-root"] if window == "root" else ["-id", str(window)]
    result = session.tool("xprop", *where, name, allow_failure=True)
    text = result.stdout.decode(errors="replace").strip()
    match = re.match(r"[^\s(:=]+\([^)]*\)\s*[=:]\s*(.*)$", text, re.S)
    if result.returncode != 0 or not match:
        return None
    return match.group(1).strip()


def window_info(session, window):
    """xwininfo's fields of one window: absolute position, size and map state."""
    text = session.tool("xwininfo", "-id", str(window)).stdout.decode(errors="replace")
    fields = dict(re.findall(r"^\s*([A-Za-z][A-Za-z -]*?):\s+(.*)$", text, re.M))
    return {"x": int(fields["Absolute upper-left X"]), "y": int(fields["Absolute upper-left Y"]),
            "width": int(fields["Width"]), "height": int(fields["Height"]), "map_state": fields["Map State"]}


class Program:
    """The program under test, started as `make run` does: the executable, cwd the repository root.
    With a wrapper (an argument list such as a tracer's) the wrapper runs the executable as its child;
    env holds variables for the program on top of the session's."""

    def __init__(self, session, executable, cwd, wrapper=None, env=None):
        self.session = session
        self.executable = executable
        self.wrapper = list(wrapper or ())
        self._own_pid = None
        self.log_path = session.path(f"program-{len(session.programs)}.log")
        log = open(self.log_path, "wb")
        try:
            self.process = subprocess.Popen(self.wrapper + [executable], cwd=cwd,
                                            env={**session.env, **(env or {})}, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        except OSError as error:
            raise Failure(f"cannot start {executable}: {error}")
        finally:
            log.close()

    @property
    def pid(self):
        """The program's own process id (under a wrapper, that of the wrapper's descendant running it)."""
        if not self.wrapper:
            return self.process.pid
        if self._own_pid is None:
            def started():
                if self.ended():
                    raise Failure(f"the wrapper {self.wrapper[0]} ended ({self.process.returncode}) before "
                                  f"the program ran{indent(self.output())}")
                return self.own_process()
            self._own_pid = wait_until(started, WINDOW_TIMEOUT, "the program to run under its wrapper")
        return self._own_pid

    def own_process(self):
        """The wrapper's descendant that runs the executable, or None (not yet, or no longer, running)."""
        parents = {}
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/stat") as f:
                    # The command name in parentheses may hold spaces; the parent id follows the state.
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (ValueError, OSError, IndexError):
                continue
        descendants = [self.process.pid]
        for pid in descendants:
            descendants += [child for child, parent in parents.items() if parent == pid]
            if pid != self.process.pid and self.runs_executable(pid):
                return pid
        return None

    def runs_executable(self, pid):
        try:
            return os.readlink(f"/proc/{pid}/exe") == os.path.realpath(self.executable)
        except OSError:
            return False

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def ended(self):
        return self.process.poll() is not None

    def find_window(self, caption=CAPTION, timeout=WINDOW_TIMEOUT):
        """The program's mapped top-level window whose caption is exactly `caption`."""
        # xdotool takes a POSIX extended regular expression, where Python's re.escape is not portable.
        pattern = "^" + re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", caption) + "$"

        def found():
            if self.ended():
                raise Failure(f"the program ended ({self.process.returncode}) before its window appeared"
                              f"{indent(self.output())}")
            result = self.session.tool("xdotool", "search", "--onlyvisible", "--name", pattern, allow_failure=True)
            for word in result.stdout.split():
                window = Window(self.session, int(word))
                # xdotool matches by regular expression on either name; insist on the exact caption.
                if window.caption() == caption:
                    return window
            return None

        return wait_until(found, timeout, f'a window captioned "{caption}"')

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program (pid {self.pid}) was still running {timeout:.0f} s later")

    def stop(self):
        if not self.wrapper:
            end_process(self.process, "the program")
            return
        # A wrapper need not pass SIGTERM on (strace ignores it), and a killed tracer leaves its child
        # running: so the program is ended by its own id first, then the wrapper, then what is left.
        own = self._own_pid if self._own_pid is not None else self.own_process()
        if own is not None and self.process.poll() is None and self.own_process() == own:
            try:
                os.kill(own, signal.SIGTERM)
                self.process.wait(timeout=5.0)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        end_process(self.process, f"the wrapper {self.wrapper[0]}")
        if own is not None and self.runs_executable(own):
            print(f"e2e: the program (pid {own}) outlived its wrapper, killing it")
            try:
                os.kill(own, signal.SIGKILL)
            except ProcessLookupError:
                pass


def indent(text, lines=20):
    rows = text.strip().splitlines()[-lines:]
    return ("\n  " + "\n  ".join(rows)) if rows else ""


class Window:
    """One top-level client window; positions of clicks and pixels are in its client-area coordinates."""

    def __init__(self, session, window_id):
        self.session, self.id = session, window_id

    def property(self, name):
        return window_property(self.session, self.id, name)

    def caption(self):
        value = self.property("_NET_WM_NAME") or self.property("WM_NAME")
        if value is None or not (value.startswith('"') and value.endswith('"')):
            return None
        return value[1:-1].replace('\\"', '"').replace("\\\\", "\\")

    def states(self):
        value = self.property("_NET_WM_STATE")
        return [s.strip() for s in value.split(",")] if value else []

    def frame_extents(self):
        """(left, right, top, bottom) of the window manager's frame; zeros without one."""
        value = self.property("_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value.split(",")) if value else (0, 0, 0, 0)

    def geometry(self):
        """(left, top, width, height) of the client area in screen coordinates."""
        info = window_info(self.session, self.id)
        return (info["x"], info["y"], info["width"], info["height"])

    def outer_geometry(self):
        left, top, width, height = self.geometry()
        fl, fr, ft, fb = self.frame_extents()
        return (left - fl, top - ft, width + fl + fr, height + ft + fb)

    def to_screen(self, x, y):
        left, top, _, _ = self.geometry()
        return (left + x, top + y)

    def view(self):
        """A fresh screenshot, read in client coordinates."""
        image = self.session.screenshot()
        return ClientView(image, self.geometry()[:2])

    def pixel(self, x, y):
        return self.view().pixel(x, y)

    def click(self, x, y, button=1):
        self.session.mouse_click(*self.to_screen(x, y), button=button)

    def drag(self, start, end, button=1):
        self.session.mouse_drag(self.to_screen(*start), self.to_screen(*end), button=button)

    def wait_pixel(self, x, y, predicate, timeout=SETTLE_TIMEOUT, what=None):
        """Polls screenshots until predicate(colour at (x, y)) holds; returns that colour."""
        last = []

        def holds():
            colour = self.pixel(x, y)
            last[:] = [colour]
            return colour if predicate(colour) else None

        try:
            return wait_until(holds, timeout, what or f"pixel ({x}, {y}) to change")
        except Failure as failure:
            raise Failure(f"{failure}; it stayed {colour_text(last[0])}" if last else str(failure))

    def wait_pixel_changes(self, x, y, timeout=SETTLE_TIMEOUT):
        before = self.pixel(x, y)
        return self.wait_pixel(x, y, lambda colour: colour != before, timeout,
                               f"pixel ({x}, {y}) to change from {colour_text(before)}")

    def wait_geometry(self, area, outer=False, timeout=SETTLE_TIMEOUT):
        """Waits until the client area (with the frame when outer) is exactly area (left, top, width,
        height); a window manager may place or maximise a window a moment after it is mapped."""
        seen = []

        def matches():
            seen[:] = [self.outer_geometry() if outer else self.geometry()]
            return seen[0] == area

        try:
            wait_until(matches, timeout, f"the window{' with its frame' if outer else ''} to cover {area}")
        except Failure as failure:
            raise Failure(f"{failure}; it has (left, top, width, height) {seen[0]}")

    def wait_maximised(self, timeout=SETTLE_TIMEOUT):
        """Waits until the window manager reports the window maximised and its frame fills the work area."""
        wanted = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
        try:
            wait_until(lambda: all(state in self.states() for state in wanted), timeout,
                       "the window to be maximised")
        except Failure as failure:
            raise Failure(f"{failure}; _NET_WM_STATE is {self.states() or 'empty'}")
        self.wait_geometry(self.session.work_area(), outer=True, timeout=timeout)

    def expect(self, checks, timeout=SETTLE_TIMEOUT):
        """Polls screenshots until every check (Pixel, AnyPixel) holds on one of them; on time-out
        fails with every check that did not hold on the last one. Returns that view."""
        last = {}

        def all_hold():
            view = self.view()
            last["view"] = view
            last["wrong"] = [message for message in (c.verify(view) for c in checks) if message]
            return view if not last["wrong"] else None

        try:
            return wait_until(all_hold, timeout, "the window to look as expected", interval=0.2)
        except Failure as failure:
            wrong = last.get("wrong", [])
            raise Failure(f"{failure}; {len(wrong)} of {len(checks)} checks did not hold:\n    "
                          + "\n    ".join(wrong))

    def frame_id(self):
        """The window manager's frame: the ancestor of the client that is a child of the root."""
        current = self.id
        while True:
            text = self.session.tool("xwininfo", "-children", "-id", str(current)).stdout.decode(errors="replace")
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", text).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", text).group(1), 16)
            if parent == root:
                return current
            current = parent

    def close_box(self):
        """Screen centre of the close button in the title bar. openbox draws each title-bar button as a
        small square sub-window of its frame; with the title layout ending in C the rightmost is close."""
        layout = openbox_title_layout()
        check(layout.endswith("C"), f"openbox's title layout {layout!r} does not end with the close button")
        frame = self.frame_id()
        _, top, _, _ = self.geometry()
        text = self.session.tool("xwininfo", "-tree", "-id", str(frame)).stdout.decode(errors="replace")
        buttons = []
        for match in re.finditer(r"^\s*(0x[0-9a-f]+) .*?\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$",
                                 text, re.M):
            width, height, x, y = (int(g) for g in match.groups()[1:])
            if width == height and 6 <= width <= 40 and y + height <= top:
                buttons.append((x, y, width, int(match.group(1), 16)))
        viewable = [b for b in buttons if window_info(self.session, b[3])["map_state"] == "IsViewable"]
        check(viewable, "found no title-bar buttons in the window manager's frame")
        x, y, size, _ = max(viewable)
        return (x + size // 2, y + size // 2)

    def click_close_box(self):
        self.session.mouse_click(*self.close_box())

    def send_delete(self):
        """Asks the program to close the window as a window manager would: a WM_DELETE_WINDOW message.
        Needed where no window manager runs; xdotool's windowclose would destroy the window instead."""
        send_delete_window(self.session.display, self.id)


def openbox_title_layout():
    # Our session has a private, empty configuration home, so openbox reads the system's rc.xml.
    for directory in os.environ.get("XDG_CONFIG_DIRS", "/etc/xdg").split(":") + ["/etc/xdg"]:
        try:
            with open(os.path.join(directory, "openbox", "rc.xml"), errors="replace") as f:
                match = re.search(r"<titleLayout>\s*([A-Z]*)\s*</titleLayout>", f.read())
        except OSError:
            continue
        if match:
            return match.group(1)
    return "NLIMC"  # openbox's built-in default


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    try:
        xlib = ctypes.CDLL(name)
    except OSError:
        raise Failure("libX11 is not available to send WM_DELETE_WINDOW")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display_name.encode())
    check(connection, f"cannot open the display {display_name}")
    try:
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        check(xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event)), "XSendEvent failed")
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)
