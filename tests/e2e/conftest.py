# SPDX-License-Identifier: GPL-3.0-or-later
"""pytest's fixtures for the end-to-end scenarios: a private X server (Xvfb) for each scenario, with
openbox unless the scenario is marked `bare`, on the screen its `screen` marker asks for, and the
program under test (--program, or E2E_PROGRAM) started in it. Scenarios marked `random_use` or
`screenshot` run only when named (--scenario NAME, or -m). A failed scenario leaves its screen, the
program's output and the server logs in build/e2e-artifacts/<run>/<scenario>-*, a folder of each run's
own, so that runs side by side keep their evidence apart."""

import os
import shutil
import signal
import sys
import time

import pytest

sys.dont_write_bytecode = True

import xsession  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# One folder per run of the harness: its start and process id tell runs side by side apart.
ARTIFACTS = os.path.join(ROOT, "build", "e2e-artifacts", time.strftime("%Y%m%d-%H%M%S") + f"-{os.getpid()}")
ONLY_WHEN_NAMED = ("random_use", "screenshot")


def pytest_addoption(parser):
    group = parser.getgroup("sternpendel", "Sternpendel end-to-end scenarios")
    group.addoption("--program", default=os.environ.get("E2E_PROGRAM"),
                    help="the program under test (default: $E2E_PROGRAM)")
    group.addoption("--scenario", action="append", default=[], metavar="NAME",
                    help='run this scenario (repeatable; "all" runs every one); default: the default set')
    group.addoption("--list-scenarios", action="store_true", help="name every scenario and stop")


def pytest_configure(config):
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, end_on_signal)
    program = config.getoption("program")
    if program and not (os.path.isfile(program) and os.access(program, os.X_OK)):
        raise pytest.UsageError(f"{program} is not an executable program; build it first (make build)")


def end_on_signal(number, _frame):
    # As an interrupt pytest still tears every fixture down, and so ends every process started.
    print(f"e2e: stopped by signal {number}; ending the processes started", flush=True)
    raise KeyboardInterrupt


def scenario_name(item):
    """A test's scenario name, as run.sh takes it: test_run_control is run-control,
    test_restore[1024x768] is restore-1024x768."""
    name = item.originalname if hasattr(item, "originalname") else item.name
    name = name.removeprefix("test_").replace("_", "-")
    parameters = getattr(item, "callspec", None)
    return f"{name}-{parameters.id}" if parameters else name


def is_scenario(item):
    return "program_path" in getattr(item, "fixturenames", ())


def only_when_named(item):
    return any(item.get_closest_marker(marker) for marker in ONLY_WHEN_NAMED)


def pytest_collection_modifyitems(config, items):
    scenarios = [item for item in items if is_scenario(item)]
    if config.getoption("list_scenarios"):
        for item in scenarios:
            doc = (item.function.__doc__ or "").strip().splitlines()
            note = " (only when named)" if only_when_named(item) else ""
            print(f"{scenario_name(item)}{note}: {doc[0] if doc else ''}")
        config.hook.pytest_deselected(items=list(items))
        items[:] = []
        return
    names = config.getoption("scenario")
    known = {scenario_name(item) for item in scenarios}
    unknown = [name for name in names if name != "all" and name not in known]
    if unknown:
        raise pytest.UsageError(f"unknown scenario(s) {', '.join(unknown)}; known: {', '.join(sorted(known))}")
    marks = config.getoption("markexpr") or ""

    def wanted(item):
        if not is_scenario(item):
            return not names  # the harness's own tests run with the default set
        if "all" in names:
            return True
        if names:
            return scenario_name(item) in names
        return not only_when_named(item) or any(marker in marks for marker in ONLY_WHEN_NAMED)

    keep = [item for item in items if wanted(item)]
    if len(keep) != len(items):
        config.hook.pytest_deselected(items=[item for item in items if item not in keep])
        items[:] = keep


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # The outcome of each phase, for the session fixture's teardown to keep evidence on a failure.
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


@pytest.fixture(scope="session")
def program_path(pytestconfig):
    """The executable under test, as an absolute path."""
    program = pytestconfig.getoption("program")
    if not program:
        pytest.fail("no program to test: give --program PATH or E2E_PROGRAM (run.sh PROGRAM does)", pytrace=False)
    return os.path.abspath(program)


@pytest.fixture
def artifact(request):
    """artifact(suffix): a path in this run's folder of build/e2e-artifacts/ for something worth
    keeping on a failure; what a scenario that passed wrote there is removed after it."""
    name = scenario_name(request.node)
    written = []

    def path(suffix):
        os.makedirs(ARTIFACTS, exist_ok=True)
        written.append(os.path.join(ARTIFACTS, f"{name}-{suffix}"))
        return written[-1]

    yield path
    report = getattr(request.node, "report_call", None)
    if report is not None and report.passed:
        for each in written:
            if os.path.exists(each):
                os.remove(each)
    try:
        os.rmdir(ARTIFACTS)  # only when nothing is kept
    except OSError:
        pass


@pytest.fixture
def session(request, program_path, artifact):
    """A fresh X server (screen size from the `screen` marker), openbox unless marked `bare`."""
    screen = request.node.get_closest_marker("screen")
    width, height = screen.args if screen else (xsession.SCREEN_WIDTH, xsession.SCREEN_HEIGHT)
    bare = request.node.get_closest_marker("bare") is not None
    with xsession.Session(window_manager=not bare, width=width, height=height) as x_session:
        yield x_session
        report = getattr(request.node, "report_call", None)
        if report is None or report.failed:
            keep_evidence(x_session, artifact)


def keep_evidence(x_session, artifact):
    """Keeps the screen and the logs of a failed scenario; the evidence is a courtesy and never hides
    the failure itself, so a problem keeping it is only reported."""
    said = []

    def keep(suffix, write):
        try:
            path = artifact(suffix)
            write(path)
            said.append(f"e2e: kept {os.path.relpath(path, ROOT)}")
        except Exception as error:
            said.append(f"e2e: could not keep {suffix}: {error}")

    if x_session.alive():
        keep("screen.png", lambda path: x_session.screenshot().save(path))
    for number, program in enumerate(x_session.programs):
        suffix = "program.log" if number == len(x_session.programs) - 1 else f"program-{number}.log"
        keep(suffix, lambda path, program=program: shutil.copyfile(program.log_path, path))
    for log in ("xvfb.log", "openbox.log"):
        if os.path.exists(x_session.path(log)):
            keep(log, lambda path, log=log: shutil.copyfile(x_session.path(log), path))
    # On a line of its own after pytest's verdict on the test.
    print("\n" + "\n".join(said))


@pytest.fixture
def program(session, program_path):
    """The program under test, started as `make run` starts it: working directory the repository root."""
    return session.start_program(program_path, ROOT)


@pytest.fixture
def window(program):
    """The program's window, found by its exact caption (waiting up to a minute)."""
    return program.window
