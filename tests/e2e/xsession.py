# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X session for driving the real program: Xvfb, openbox, the program and its window.
One connection to the server through python-xlib does everything X offers: input through XTest,
window properties and geometry, screenshots (GetImage) and client messages (WM_DELETE_WINDOW,
_NET_WM_PING). xclip reads the clipboard; ImageMagick's convert reads and writes PNG pictures."""

import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib import error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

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
ANSWER_TIMEOUT = 60.0

# Variables of the caller's desktop that would send the program elsewhere or change its look or scale.
FOREIGN_VARIABLES = (
    "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "XAUTHORITY",
    # The desktop's message buses: the program under test must not reach the caller's session.
    "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
)
# Modifier prefixes of key names such as "ctrl+a".
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}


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


class Image:
    """An 8-bit RGB picture; pixel(x, y) gives (r, g, b). left and top say where on the screen it
    was read (0, 0 for a picture that is not a piece of the screen)."""

    def __init__(self, width, height, data, left=0, top=0):
        self.width, self.height, self.data = width, height, data
        self.left, self.top = left, top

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
    def from_png_bytes(cls, png):
        return cls.from_ppm(run_tool(["convert", "png:-", "-depth", "8", "ppm:-"], stdin_bytes=png).stdout)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"pixel ({x}, {y}) lies outside the {self.width} x {self.height} picture"
                          + (f" read at ({self.left}, {self.top})" if self.left or self.top else ""))
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def pixels(self, left, top, width, height):
        """Every ((x, y), colour) of a rectangle, row by row."""
        for y in range(top, top + height):
            for x in range(left, left + width):
                yield (x, y), self.pixel(x, y)

    def save(self, path):
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        run_tool(["convert", "ppm:-", "png:" + path], stdin_bytes=header + bytes(self.data))


class ClientView:
    """A screenshot (or a piece of one) read in a window's client-area coordinates; origin is the
    client area's top left corner on the screen."""

    def __init__(self, image, origin):
        self.image, self.origin = image, origin
        self.dx, self.dy = origin[0] - image.left, origin[1] - image.top

    def pixel(self, x, y):
        return self.image.pixel(self.dx + x, self.dy + y)

    def pixels(self, left, top, width, height):
        for (x, y), colour in self.image.pixels(self.dx + left, self.dy + top, width, height):
            yield (x - self.dx, y - self.dy), colour

    def row_matches(self, y, left, right, colour):
        """Client x positions in [left, right) of row y whose pixel is exactly colour (a byte search)."""
        image = self.image
        start = 3 * ((self.dy + y) * image.width + self.dx + left)
        row = image.data[start:start + 3 * (right - left)]
        pattern = bytes(colour)
        found, at = [], row.find(pattern)
        while at >= 0:
            if at % 3 == 0:
                found.append(left + at // 3)
                at = row.find(pattern, at + 3)
            else:
                at = row.find(pattern, at + 1)
        return found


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


class Session:
    """Xvfb on a free display number, optionally openbox, a private runtime and configuration
    directory so that nothing of the caller's desktop leaks in, and the harness's one connection to
    the server. Use as a context manager."""

    def __init__(self, window_manager=True, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.want_window_manager = window_manager
        self.width, self.height = width, height
        self.server = self.window_manager = None
        self.x = None
        self.programs = []
        self.directory = None
        self.display = None
        self._atoms = {}
        self._keycodes = {}
        self._watching_root = False
        self._serial = 0x5e000000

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
        self.x = wait_until(self.connect, SERVER_TIMEOUT, f"the X server on {self.display} to answer")
        # A window gone meanwhile makes a request without a reply fail later; that is no fault of ours.
        self.x.set_error_handler(lambda error, request=None: None)
        self.root = self.x.screen().root
        check(self.x.has_extension("XTEST"), f"the X server on {self.display} has no XTEST extension")
        depth = self.x.screen().root_depth
        formats = [f for f in self.x.display.info.pixmap_formats if f.depth == depth]
        check(depth == 24 and formats and formats[0].bits_per_pixel == 32
              and self.x.display.info.image_byte_order == X.LSBFirst,
              f"expected 24-bit colour in 32-bit pixels, blue first; the server has depth {depth}")

    def connect(self):
        try:
            return xdisplay.Display(self.display)
        except (xerror.DisplayError, xerror.ConnectionClosedError, OSError):
            return None

    def start_window_manager(self):
        config = self.path("openbox-rc.xml")
        with open(config, "w") as f:
            f.write(openbox_configuration())
        log = open(self.path("openbox.log"), "wb")
        try:
            self.window_manager = subprocess.Popen(
                ["openbox", "--sm-disable", "--config-file", config], env=self.env, cwd=self.directory, stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        except FileNotFoundError:
            raise Failure("openbox is not installed (scripts/install-deps.sh installs it)")
        finally:
            log.close()

        def managing():
            if self.window_manager.poll() is not None:
                raise Failure(f"openbox ended at once{self.log_tail('openbox.log')}")
            # A window manager announces itself by its check window and the work area it manages.
            return (self.property(self.root, "_NET_SUPPORTING_WM_CHECK") is not None
                    and self.property(self.root, "_NET_WORKAREA") is not None)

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
        if self.x is not None:
            try:
                self.x.close()
            except Exception:  # the server may be gone already
                pass
            self.x = None
        end_process(self.window_manager, "openbox")
        end_process(self.server, "Xvfb")
        if self.directory:
            shutil.rmtree(self.directory, ignore_errors=True)
            self.directory = None

    def alive(self):
        return self.server is not None and self.server.poll() is None and self.x is not None

    # --- the server's data -----------------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x.intern_atom(name)
        return self._atoms[name]

    def property(self, window, name):
        """The value of one property of a window (a list of numbers, or bytes for text), or None
        when it is not set or the window is gone."""
        try:
            value = window.get_full_property(self.atom(name), X.AnyPropertyType)
        except (xerror.BadWindow, xerror.BadAtom):
            return None
        if value is None:
            return None
        return value.value if isinstance(value.value, (bytes, str)) else list(value.value)

    def window(self, window_id):
        return self.x.create_resource_object("window", window_id)

    def work_area(self):
        """(left, top, width, height) the window manager leaves for windows; the whole screen without one."""
        numbers = self.property(self.root, "_NET_WORKAREA")
        if numbers is None:
            return (0, 0, self.width, self.height)
        current = self.property(self.root, "_NET_CURRENT_DESKTOP")
        desktop = current[0] if current else 0
        return tuple(numbers[4 * desktop:4 * desktop + 4])

    def grab(self, left, top, width, height):
        """A rectangle of the screen as an Image (GetImage of the root window)."""
        reply = self.root.get_image(left, top, width, height, X.ZPixmap, 0xffffffff)
        data = reply.data
        check(len(data) == 4 * width * height,
              f"GetImage gave {len(data)} bytes for {width} x {height} pixels of 32 bits")
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return Image(width, height, bytes(rgb), left, top)

    def screenshot(self):
        return self.grab(0, 0, self.width, self.height)

    def windows(self, top=None):
        """Every window below top (the root), depth first."""
        found = []
        pending = [top or self.root]
        while pending:
            try:
                children = pending.pop().query_tree().children
            except xerror.BadWindow:
                continue
            found += children
            pending += children
        return found

    # --- input through XTest ---------------------------------------------------------------------

    def move_pointer(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

    def button(self, number, down):
        xtest.fake_input(self.x, X.ButtonPress if down else X.ButtonRelease, number)
        self.x.sync()

    def mouse_click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.button(button, True)
        self.button(button, False)

    def double_click(self, x, y, delay=0.12, button=1):
        self.mouse_click(x, y, button)
        time.sleep(delay)
        self.mouse_click(x, y, button)

    def mouse_drag(self, start, end, button=1):
        self.move_pointer(*start)
        self.button(button, True)
        self.move_pointer(*end)
        self.button(button, False)

    def keycode(self, name):
        if name not in self._keycodes:
            keysym = XK.string_to_keysym(name)
            code = self.x.keysym_to_keycode(keysym) if keysym else 0
            check(code, f"the X server's keyboard map has no key {name}")
            self._keycodes[name] = code
        return self._keycodes[name]

    def key_event(self, name, down):
        xtest.fake_input(self.x, X.KeyPress if down else X.KeyRelease, self.keycode(name))
        self.x.sync()

    def key(self, *names):
        """Presses and releases each key in turn; "ctrl+a" holds the modifiers named before the key."""
        for combination in names:
            *modifiers, name = combination.split("+")
            held = [MODIFIERS[m] for m in modifiers] + [name]
            for each in held:
                self.key_event(each, True)
            for each in reversed(held):
                self.key_event(each, False)

    # --- client messages -------------------------------------------------------------------------

    def send_protocol(self, window, protocol, *data):
        """A WM_PROTOCOLS client message to a window, as a window manager sends it."""
        values = [self.atom(protocol), *data]
        message = xevent.ClientMessage(window=window, client_type=self.atom("WM_PROTOCOLS"),
                                       data=(32, values + [0] * (5 - len(values))))
        window.send_event(message, event_mask=0)
        self.x.sync()

    def ping(self, window, alive, timeout=ANSWER_TIMEOUT):
        """Sends the window a _NET_WM_PING and waits for its answer: then the program has read every
        event sent before. alive() fails when the program has ended; no answer in time fails too."""
        if not self._watching_root:
            # The program answers by sending the message on to the root window for its structure.
            self.root.change_attributes(event_mask=X.StructureNotifyMask)
            self._watching_root = True
        self._serial = (self._serial + 1) & 0x7fffffff
        self.send_protocol(window, "_NET_WM_PING", self._serial, window.id)
        ping = self.atom("_NET_WM_PING")
        deadline = time.monotonic() + timeout
        while True:
            while self.x.pending_events():
                answer = self.x.next_event()
                if (answer.type == X.ClientMessage and answer.client_type == self.atom("WM_PROTOCOLS")
                        and answer.data[1][0] == ping and answer.data[1][1] & 0xffffffff == self._serial):
                    return
            alive()
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"the program has not answered for {timeout:.0f} s (is it hanging?)")
            select.select([self.x.fileno()], [], [], min(left, 0.2))

    # --- the clipboard ---------------------------------------------------------------------------

    def clipboard_targets(self):
        result = run_tool(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], env=self.env,
                          allow_failure=True)
        return result.stdout.decode(errors="replace").split() if result.returncode == 0 else []

    def clipboard_image(self, timeout=SETTLE_TIMEOUT):
        """The clipboard's picture (its image/png form), waiting until one is offered."""
        wait_until(lambda: "image/png" in self.clipboard_targets(), timeout, "a picture on the clipboard")
        png = run_tool(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=self.env).stdout
        return Image.from_png_bytes(png)

    def start_program(self, executable, cwd, wrapper=None, env=None):
        program = Program(self, executable, cwd, wrapper, env)
        self.programs.append(program)
        return program


class Program:
    """The program under test, started as `make run` does: the executable, cwd the repository root.
    With a wrapper (an argument list such as a tracer's) the wrapper runs the executable as its child;
    env holds variables for the program on top of the session's."""

    def __init__(self, session, executable, cwd, wrapper=None, env=None):
        self.session = session
        self.executable = executable
        self.wrapper = list(wrapper or ())
        self._own_pid = None
        self._window = None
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

    @property
    def window(self):
        """The program's window, found once (waiting up to a minute)."""
        if self._window is None:
            self._window = self.find_window()
        return self._window

    def find_window(self, caption=CAPTION, timeout=WINDOW_TIMEOUT):
        """The program's viewable top-level window whose caption is exactly `caption`."""
        session = self.session

        def found():
            if self.ended():
                raise Failure(f"the program ended ({self.process.returncode}) before its window appeared"
                              f"{indent(self.output())}")
            for candidate in session.windows():
                window = Window(session, candidate, self)
                if window.caption() == caption and window.viewable():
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


def text_of(value):
    if value is None:
        return None
    return value.decode("utf-8", errors="replace") if isinstance(value, bytes) else str(value)


class ProgramEnded(Exception):
    pass


class Window:
    """One top-level client window; positions of clicks and pixels are in its client-area coordinates.
    Input sent through it waits until the program has handled it, as a user's next step would."""

    def __init__(self, session, window, program=None):
        self.session, self.x_window, self.id = session, window, window.id
        self.program = program

    def property(self, name):
        return self.session.property(self.x_window, name)

    def caption(self):
        return text_of(self.property("_NET_WM_NAME") or self.property("WM_NAME"))

    def pid(self):
        value = self.property("_NET_WM_PID")
        return value[0] if value else None

    def viewable(self):
        try:
            return self.x_window.get_attributes().map_state == X.IsViewable
        except xerror.BadWindow:
            return False

    def states(self):
        return [self.session.x.get_atom_name(atom) for atom in self.property("_NET_WM_STATE") or ()]

    def frame_extents(self):
        """(left, right, top, bottom) of the window manager's frame; zeros without one."""
        value = self.property("_NET_FRAME_EXTENTS")
        return tuple(value) if value else (0, 0, 0, 0)

    def geometry(self):
        """(left, top, width, height) of the client area in screen coordinates."""
        return screen_geometry(self.session, self.x_window)

    def outer_geometry(self):
        left, top, width, height = self.geometry()
        fl, fr, ft, fb = self.frame_extents()
        return (left - fl, top - ft, width + fl + fr, height + ft + fb)

    def to_screen(self, x, y):
        left, top, _, _ = self.geometry()
        return (left + x, top + y)

    def view(self, box=None, origin=None):
        """A fresh screenshot read in client coordinates: of the whole screen, or only of the client
        rectangle box (faster). origin, when known, saves asking for the window's place."""
        origin = origin or self.geometry()[:2]
        if box is None:
            return ClientView(self.session.screenshot(), origin)
        left, top, width, height = box
        return ClientView(self.session.grab(origin[0] + left, origin[1] + top, width, height), origin)

    def pixel(self, x, y):
        return self.view().pixel(x, y)

    def click(self, x, y, button=1):
        self.session.mouse_click(*self.to_screen(x, y), button=button)
        self.settle()

    def drag(self, start, end, button=1):
        self.session.mouse_drag(self.to_screen(*start), self.to_screen(*end), button=button)
        self.settle()

    def key(self, *names):
        """Key presses (X key names, "ctrl+a" with modifiers) for the window with the focus."""
        self.session.key(*names)
        self.settle()

    def settle(self):
        """Waits until the program has handled the input sent so far, and what it queued for itself
        meanwhile: two _NET_WM_PING round trips. A program that ends on the input needs no wait."""
        if self.program is None:
            return
        program = self.program

        def alive():
            if program.ended():
                raise ProgramEnded()

        try:
            for _ in range(2):
                self.ping(alive)
        except ProgramEnded:
            pass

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
        """Polls screenshots until every check (anything with verify(view)) holds on one of them; on
        time-out fails with every check that did not hold on the last one. Returns that view."""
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

    def frame(self):
        """The window manager's frame: the ancestor of the client that is a child of the root."""
        current = self.x_window
        while True:
            parent = current.query_tree().parent
            if parent.id == self.session.root.id:
                return current
            current = parent

    def close_box(self):
        """Screen centre of the close button in the title bar. openbox draws each title-bar button as a
        small square sub-window of its frame; with the title layout ending in C the rightmost is close."""
        title_layout = openbox_title_layout()
        check(title_layout.endswith("C"), f"openbox's title layout {title_layout!r} does not end with the close button")
        _, top, _, _ = self.geometry()
        buttons = []
        for child in self.session.windows(self.frame()):
            try:
                x, y, width, height = screen_geometry(self.session, child)
                viewable = child.get_attributes().map_state == X.IsViewable
            except xerror.BadWindow:
                continue
            if viewable and width == height and 6 <= width <= 40 and y + height <= top:
                buttons.append((x, y, width))
        check(buttons, "found no title-bar buttons in the window manager's frame")
        x, y, size = max(buttons)
        return (x + size // 2, y + size // 2)

    def wait_still(self, span=0.6, timeout=SETTLE_TIMEOUT):
        """Waits until the window with its frame has kept its place and size for span seconds (longer
        than openbox's double-click time, so that a click after it starts afresh); returns them."""
        seen = {"outer": None, "since": None}

        def still():
            outer, now = self.outer_geometry(), time.monotonic()
            if outer != seen["outer"]:
                seen["outer"], seen["since"] = outer, now
            return outer if now - seen["since"] >= span else None

        return wait_until(still, timeout, "the window to stand still", interval=0.05)

    def click_close_box(self):
        # The window manager or the program may still be moving a window just restored.
        self.wait_still()
        self.session.mouse_click(*self.close_box())

    def send_delete(self):
        """Asks the program to close the window as a window manager would: a WM_DELETE_WINDOW message.
        Needed where no window manager runs; destroying the window would not ask the program."""
        self.session.send_protocol(self.x_window, "WM_DELETE_WINDOW", X.CurrentTime)

    def ping(self, alive, timeout=ANSWER_TIMEOUT):
        self.session.ping(self.x_window, alive, timeout)


def screen_geometry(session, window):
    """(left, top, width, height) of a window's inside on the screen."""
    size = window.get_geometry()
    place = session.root.translate_coords(window, 0, 0)
    return (place.x, place.y, size.width, size.height)


def system_openbox_configuration():
    for directory in os.environ.get("XDG_CONFIG_DIRS", "/etc/xdg").split(":") + ["/etc/xdg"]:
        try:
            with open(os.path.join(directory, "openbox", "rc.xml"), errors="replace") as f:
                return f.read()
        except OSError:
            continue
    raise Failure("found no openbox/rc.xml in the system's configuration folders (package openbox)")


def openbox_configuration():
    """The system's openbox configuration without its bindings of clicks into a window's inside.
    For those openbox grabs every button press on the window, and while it handles one the
    pointer's events wait: a click can arrive after keys sent later, and of quick clicks some never
    reach the window at all. The harness waits for the program's answer to a ping, which cannot
    see a click still held by the window manager."""
    text, count = re.subn(r'<context name="Client">.*?</context>', "", system_openbox_configuration(), flags=re.S)
    check(count == 1, "the system's openbox configuration has no single context for clicks into a window")
    return text


def openbox_title_layout():
    match = re.search(r"<titleLayout>\s*([A-Z]*)\s*</titleLayout>", openbox_configuration())
    return match.group(1) if match else "NLIMC"  # openbox's built-in default
