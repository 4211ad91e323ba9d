# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs end-to-end scenarios of the real program: harness.py PROGRAM [scenario...] (default: the
default set; "all" runs every scenario; --list names them). Each scenario gets its own X server
and program; on failure its screenshot and the program's output stay in build/e2e-artifacts/."""

import glob
import importlib
import os
import signal
import sys
import time
import traceback

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import xsession  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ARTIFACTS = os.path.join(ROOT, "build", "e2e-artifacts")


class Context:
    """What a scenario works with: the session, the program started for it, and its window."""

    def __init__(self, name, session, executable):
        self.name, self.session, self.executable = name, session, executable
        self.program = None
        self._window = None

    def start_program(self):
        return self.session.start_program(self.executable, ROOT)

    @property
    def window(self):
        if self._window is None:
            self._window = self.program.find_window()
        return self._window

    def artifact(self, suffix):
        """A path in the artifact folder for something worth keeping when the scenario fails."""
        os.makedirs(ARTIFACTS, exist_ok=True)
        return os.path.join(ARTIFACTS, f"{self.name}-{suffix}")


def load_scenarios():
    for path in sorted(glob.glob(os.path.join(HERE, "scenarios_*.py"))):
        importlib.import_module(os.path.splitext(os.path.basename(path))[0])
    return xsession.SCENARIOS


def keep_evidence(context):
    """Keeps the screen and the logs of a failed scenario; the evidence is a courtesy and never hides
    the failure itself, so a problem keeping it is only reported."""
    kept = []
    session = context.session

    def keep(suffix, write):
        try:
            path = context.artifact(suffix)
            write(path)
            kept.append(path)
        except Exception as error:
            print(f"e2e: could not keep {suffix}: {error}")

    if session.server is not None and session.server.poll() is None:
        keep("screen.png", lambda path: session.screenshot().save(path))
    if context.program is not None:
        keep("program.log", lambda path: copy(context.program.log_path, path))
    for log in ("xvfb.log", "openbox.log"):
        if session.directory and os.path.exists(session.path(log)):
            keep(log, lambda path, log=log: copy(session.path(log), path))
    return kept


def copy(source, target):
    with open(source, "rb") as f, open(target, "wb") as g:
        g.write(f.read())


def forget_old_evidence(name):
    for old in glob.glob(os.path.join(ARTIFACTS, f"{name}-*")):
        try:
            os.remove(old)
        except OSError as error:
            print(f"e2e: could not remove the old {os.path.relpath(old, ROOT)}: {error}")


def run_scenario(entry, executable):
    forget_old_evidence(entry.name)
    started = time.monotonic()
    context = None
    try:
        width, height = entry.screen
        with xsession.Session(window_manager=entry.window_manager, width=width, height=height) as session:
            context = Context(entry.name, session, executable)
            try:
                context.program = context.start_program()
                entry.function(context)
            except Exception as error:
                kept = keep_evidence(context)
                report_failure(entry.name, error, kept)
                return False
    except Exception as error:  # the X server or window manager would not start
        report_failure(entry.name, error, keep_evidence(context) if context else [])
        return False
    print(f"e2e: {entry.name}: passed ({time.monotonic() - started:.1f} s)")
    return True


def report_failure(name, error, kept):
    if isinstance(error, xsession.Failure):
        print(f"e2e: {name}: FAILED: {error}")
    else:
        print(f"e2e: {name}: FAILED with an error in the harness:")
        traceback.print_exception(type(error), error, error.__traceback__)
    for path in kept:
        print(f"e2e:   kept {os.path.relpath(path, ROOT)}")


def end_on_signal(number, _frame):
    # Turns SIGTERM and SIGHUP into an exception so that every started process is ended on the way out.
    print(f"e2e: stopped by signal {number}; ending the processes started", flush=True)
    raise SystemExit(128 + number)


def main(arguments):
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, end_on_signal)
    scenarios = load_scenarios()
    if arguments[:1] == ["--list"]:
        for entry in scenarios.values():
            marker = "" if entry.default else " (only when named)"
            print(f"{entry.name}{marker}: {entry.doc}")
        return 0
    if not arguments or arguments[0].startswith("-"):
        print("usage: run.sh PROGRAM [scenario...|all]   or   run.sh --list", file=sys.stderr)
        return 2
    executable = os.path.abspath(arguments[0])
    if not (os.path.isfile(executable) and os.access(executable, os.X_OK)):
        print(f"e2e: {arguments[0]} is not an executable program; build it first (make build)", file=sys.stderr)
        return 2
    names = arguments[1:] or [name for name, entry in scenarios.items() if entry.default]
    if names == ["all"]:
        names = list(scenarios)
    unknown = [name for name in names if name not in scenarios]
    if unknown:
        print(f"e2e: unknown scenario(s) {', '.join(unknown)}; known: {', '.join(scenarios)}", file=sys.stderr)
        return 2
    failed = [name for name in names if not run_scenario(scenarios[name], executable)]
    if failed:
        print(f"e2e: {len(failed)} of {len(names)} scenario(s) failed: {', '.join(failed)}")
        return 1
    print(f"e2e: all {len(names)} scenario(s) passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
