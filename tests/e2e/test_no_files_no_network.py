# SPDX-License-Identifier: GPL-3.0-or-later
"""The program writes no file, starts no other program and talks to nothing but its X server: a run
of the real window under strace, worked as a user does, then every file, descriptor, socket and
process call of the trace read back."""

import os
import re

from helpers import (BACK, BLACK, CLIPBOARD, DIAGRAM_SIZE, EDIT2, ELLIPSE, ELLIPSE_PANEL_COLOUR, ELLIPSE_PANEL_PROBE,
                     ENDE, INFO, MASS_BAR, START, STOP_OR_WEITER, STOP_OR_WEITER_BOX, TURN_BOX, TURN_BUTTON, WHITE,
                     click_and_wait_text, clipboard_picture, curve_right_of, in_diagram, new_black, right_arrow,
                     started, wait_caption)
from xsession import Failure, Pixel, check

# Started as `make run` starts it: working directory the repository root.
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Every call with a path, on a socket or another descriptor, making a process or System V shared
# memory (the X server's MIT-SHM); threads included.
TRACED = "trace=%file,%network,%desc,%process,%ipc"

# Calls that change the file system by a path (or, for utimensat, a descriptor).
PATH_CHANGES = {
    "mkdir", "mkdirat", "rmdir", "rename", "renameat", "renameat2", "unlink", "unlinkat", "link", "linkat",
    "symlink", "symlinkat", "truncate", "chmod", "fchmodat", "fchmodat2", "chown", "lchown", "fchownat",
    "utime", "utimes", "utimensat", "futimesat", "mknod", "mknodat", "setxattr", "lsetxattr", "removexattr",
    "lremovexattr", "mount", "umount2", "acct", "swapon", "swapoff", "chroot", "pivot_root",
}
OPENS = {"open", "openat", "openat2", "creat", "open_by_handle_at"}
WRITE_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b")
# Calls that write through a descriptor, with the position of the descriptor written to.
DESCRIPTOR_WRITES = {
    "write": 0, "writev": 0, "pwrite64": 0, "pwritev": 0, "pwritev2": 0, "ftruncate": 0, "fallocate": 0,
    "fchmod": 0, "fchown": 0, "fsetxattr": 0, "fremovexattr": 0, "sendfile": 0, "sendfile64": 0,
    "copy_file_range": 2, "splice": 2, "tee": 1, "vmsplice": 0, "sync_file_range": 0,
}
FORKS = {"fork", "vfork", "clone", "clone3"}
EXECS = {"execve", "execveat"}
SERVERS = {"bind", "listen", "accept", "accept4"}
SHOWN = 12  # offending trace lines quoted in a failure

CALL = re.compile(r"([a-z0-9_]+)\((.*)\)\s+= (.*)", re.S)


class Call:
    """One complete system call of the trace: the thread or process, name, arguments, result."""

    def __init__(self, pid, name, arguments, result, text):
        self.pid, self.name, self.arguments, self.result, self.text = pid, name, arguments, result, text

    @property
    def succeeded(self):
        return not re.match(r"-1 E", self.result)

    def argument(self, index):
        parts = split_arguments(self.arguments)
        return parts[index] if index < len(parts) else ""


def read_trace(path):
    """The complete calls of an `strace -f` log, a call split by a thread switch joined up again;
    signals and exits are left out. Fails on a line it cannot read rather than skip a call."""
    calls, pending, unread = [], {}, []
    with open(path, errors="replace") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            match = re.match(r"(\d+)\s+(.*)", line)
            if not match:
                unread.append(f"{number}: {line}")
                continue
            pid, text = int(match.group(1)), match.group(2)
            if text.startswith(("--- ", "+++ ")):
                continue
            if text.endswith(" <unfinished ...>"):
                pending[pid] = text[:-len(" <unfinished ...>")]
                continue
            resumed = re.match(r"<\.\.\. ([a-z0-9_]+) resumed>(.*)", text, re.S)
            if resumed:
                start = pending.pop(pid, None)
                if start is None or not start.startswith(resumed.group(1) + "("):
                    unread.append(f"{number}: {line}")
                    continue
                text = start + resumed.group(2)
            call = CALL.fullmatch(text)
            if not call:
                unread.append(f"{number}: {line}")
                continue
            calls.append(Call(pid, call.group(1), call.group(2), call.group(3), f"{pid} {text}"))
    # A call still pending at the end was cut off by the process's end and has no result.
    if unread:
        raise Failure(f"{len(unread)} lines of the trace {path} could not be read, e.g.\n    "
                      + "\n    ".join(unread[:SHOWN]))
    return calls


def split_arguments(text):
    """An argument list split at its top-level commas, outside strings, brackets and strace's
    <...> annotations of descriptors."""
    parts, depth, current, quoted, escaped = [], 0, [], False, False
    for char in text:
        if quoted:
            current.append(char)
            if escaped:
                escaped = False
            elif char == "\\":
                escaped = True
            elif char == '"':
                quoted = False
            continue
        if char == '"':
            quoted = True
        elif char in "([{<":
            depth += 1
        elif char in ")]}>":
            depth -= 1
        elif char == "," and depth == 0:
            parts.append("".join(current).strip())
            current = []
            continue
        current.append(char)
    parts.append("".join(current).strip())
    return parts


def annotation(descriptor):
    """What strace -y says a descriptor argument or result is: "3</path>" gives "/path", a socket
    "UNIX-STREAM:[...]", a pipe "pipe:[...]"; None when it says nothing."""
    match = re.match(r"-?\d+<", descriptor)
    if not match:
        return None
    depth, start = 0, match.end() - 1
    for at in range(start, len(descriptor)):
        depth += {"<": 1, ">": -1}.get(descriptor[at], 0)
        if depth == 0:
            return descriptor[start + 1:at]
    return descriptor[start + 1:]


def without_strings(text):
    return re.sub(r'"(?:[^"\\]|\\.)*"', '""', text)


def is_file(target, harness_files=()):
    """True when an annotated descriptor is a file in the file system: not a socket, pipe, event or
    timer descriptor, memfd (anonymous shared memory, as the X server's MIT-SHM uses), /dev/null or
    one of the files the harness itself gave the program (its standard output and error)."""
    if target is None or not target.startswith("/"):
        return False
    if target.startswith("/memfd:") or re.fullmatch(r"/dev/null(<char 1:3>)?", target):
        return False
    return target not in harness_files


def x_socket(display):
    number = display.lstrip(":").split(".")[0]
    return re.compile(r'sa_family=AF_(UNIX|LOCAL), sun_path=@?"/tmp/\.X11-unix/X' + re.escape(number) + r'"')


class Findings:
    def __init__(self):
        self.kinds = {}

    def add(self, kind, call):
        self.kinds.setdefault(kind, []).append(call.text)

    def report(self, trace):
        lines = []
        for kind, texts in self.kinds.items():
            lines.append(f"{kind} ({len(texts)}):")
            lines += ["    " + text[:400] for text in texts[:SHOWN]]
        return f"{'; '.join(self.kinds)}; the trace is {trace}:\n  " + "\n  ".join(lines)


def examine(calls, executable, display, harness_files):
    """The faults the trace shows, the attempts that failed (worth knowing, changing nothing) and
    what shows that the trace recorded the calls at all."""
    faults, attempts = Findings(), Findings()
    to_x = x_socket(display)
    evidence = {"the program's own start": False, "the connection to the X server": False,
                "a write to a socket": False}
    for index, call in enumerate(calls):
        name = call.name
        if name in EXECS:
            if index == 0 and call.succeeded and call.argument(0) == f'"{executable}"':
                evidence["the program's own start"] = True
            else:
                faults.add("started another program", call)
        elif name in FORKS and "CLONE_THREAD" not in call.arguments:
            faults.add("made a process", call)
        elif name in OPENS:
            writing = name == "creat" or WRITE_FLAGS.search(without_strings(call.arguments))
            if writing and not call.succeeded:
                attempts.add("tried to open a file for writing", call)
            elif writing and is_file(annotation(call.result)):
                faults.add("opened a file for writing", call)
        elif name in PATH_CHANGES:
            if call.succeeded:
                faults.add("changed the file system", call)
            else:
                attempts.add("tried to change the file system", call)
        elif name in DESCRIPTOR_WRITES and call.succeeded:
            target = annotation(call.argument(DESCRIPTOR_WRITES[name]))
            if is_file(target, harness_files):
                faults.add("wrote to a file", call)
            elif target and target.startswith(("UNIX-STREAM:", "UNIX:", "socket:")):
                evidence["a write to a socket"] = True
        elif name in ("socket", "socketpair"):
            if not re.match(r"AF_(UNIX|LOCAL)\b", call.argument(0)):
                faults.add("made a socket other than a local one", call)
        elif name == "connect":
            if to_x.search(call.arguments):
                evidence["the connection to the X server"] |= call.succeeded
            else:
                faults.add("connected to something other than the X server", call)
        elif name in SERVERS:
            faults.add("offered a socket to others", call)
        elif name in ("sendto", "sendmsg", "sendmmsg"):
            if name == "sendto" and call.argument(4) not in ("", "NULL"):
                faults.add("sent to an address", call)
            elif name != "sendto" and "msg_name={" in call.arguments:
                faults.add("sent to an address", call)
    return faults, attempts, evidence


def contents(path):
    """What a directory holds, every level down."""
    found = []
    for root, directories, files in os.walk(path):
        found += [os.path.relpath(os.path.join(root, name), path) for name in directories + files]
    return found


def test_no_files_no_network(session, program_path, artifact):
    """Under strace, worked as a user does: no file written, no process started, only the X socket."""
    homes = {}
    for variable, name in (("XDG_CONFIG_HOME", "traced-config"), ("XDG_CACHE_HOME", "traced-cache"),
                           ("XDG_RUNTIME_DIR", "traced-runtime")):
        homes[variable] = session.path(name)
        os.mkdir(homes[variable], 0o700)
    trace = artifact("trace.log")
    if os.path.exists(trace):
        os.remove(trace)
    # Its own configuration, cache and runtime directories, which the window manager does not share;
    # no session bus of the caller's desktop, so that the result does not depend on where it runs.
    wrapper = ["strace", "-f", "-qq", "-yy", "--seccomp-bpf", "-o", trace]
    wrapper += [f"--env={variable}={path}" for variable, path in homes.items()]
    wrapper += ["--env=DBUS_SESSION_BUS_ADDRESS", "--env=AT_SPI_BUS_ADDRESS"]
    wrapper += ["-e", TRACED]
    program = session.start_program(program_path, REPOSITORY, wrapper=wrapper)

    window = program.window
    owner = window.pid()
    check(owner == program.pid, f"the window belongs to process {owner}, not to the traced program "
                                     f"(pid {program.pid})")
    work(session, window)
    status = program.wait_exit()
    check(status == 0, f"ENDE ended the traced program with status {status}, expected 0")

    calls = read_trace(trace)
    faults, attempts, evidence = examine(calls, program_path, session.display,
                                         {os.path.realpath(program.log_path)})
    missing = [what for what, seen in evidence.items() if not seen]
    check(not missing, f"the trace {trace} does not show {', '.join(missing)}: is strace recording the calls?")
    made = [f"{variable} holds {found[:SHOWN]}" for variable, found in
            ((variable, contents(path)) for variable, path in homes.items()) if found]
    tried = [f"{kind}, which failed: {text[:300]}" for kind, texts in attempts.kinds.items() for text in texts[:3]]
    if faults.kinds or made:
        report = faults.report(os.path.relpath(trace, REPOSITORY)) if faults.kinds else "no fault in the trace"
        raise Failure(report + "".join(f"\n  the program's {line}" for line in made)
                      + "".join(f"\n  it also {line}" for line in tried))
    # Failed attempts changed nothing, but say where the program would write if it could.
    for line in tried:
        print(f"e2e: no-files-no-network: the program {line}")
    os.remove(trace)


def work(session, window):
    """Start, a run, Stop, the clipboard copy read with xclip, Weiter, Info, Zurück, a turn, a mass
    step, Ellipsenbahn and ENDE, each waited for on the screen."""
    _, stop_width, turn_width = started(window)

    window.click(*CLIPBOARD)
    clean = clipboard_picture(session)
    window.click(*START)
    curve_right_of(window, clean, 40)
    curve_right_of(window, clean, 150, what="the curve to run on for a few seconds")
    window.click(*STOP_OR_WEITER)
    wait_caption(window, STOP_OR_WEITER_BOX, lambda width: width >= stop_width + 5, "Weiter to be offered")

    window.click(*CLIPBOARD)
    picture = clipboard_picture(session, unlike=clean)
    check((picture.width, picture.height) == DIAGRAM_SIZE,
          f"the clipboard picture is {picture.width} x {picture.height}, expected {DIAGRAM_SIZE}")
    check(new_black(picture.pixel, clean, range(DIAGRAM_SIZE[0]), range(DIAGRAM_SIZE[1])),
          "the clipboard picture after the run holds no curve")

    window.click(*STOP_OR_WEITER)
    wait_caption(window, STOP_OR_WEITER_BOX, lambda width: abs(width - stop_width) <= 2, "Stop to be offered again")
    window.click(*INFO)
    window.expect([Pixel("info picture over the velocity axis", *in_diagram(27, 300), WHITE)])
    window.click(*BACK)
    window.expect([Pixel("velocity axis after Zurück", *in_diagram(27, 300), BLACK)])

    window.click(*TURN_BUTTON)
    wait_caption(window, TURN_BOX, lambda width: width >= turn_width + 20, "Zurückdrehen to be enabled after the turn",
                 timeout=60.0)
    click_and_wait_text(window, right_arrow(MASS_BAR), EDIT2, "the mass field to change")
    window.click(*ELLIPSE)
    window.expect([Pixel("ellipse panel", *ELLIPSE_PANEL_PROBE, ELLIPSE_PANEL_COLOUR)])
    window.click(*ENDE)
