#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop program's footprint while the orbit runs under X (Xvfb and openbox), beside a bare
Qt window of the same (maximised) size moving two discs at 100 Hz (bare_window): resident memory (VmRSS, and Pss from
smaps_rollup) after some seconds of animation, and the CPU time taken over a few seconds. Each
figure is the median of several runs, each run a fresh X session; the two programs take turns."""
import argparse
import os
import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

import helpers  # noqa: E402
import layout  # noqa: E402
import xsession  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, the 14th and 15th fields counted from the process id.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def memory_kib(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                figures["rss"] = int(line.split()[1])
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                figures["pss"] = int(line.split()[1])
    return figures


def check_animating(window, box):
    """The figures count only for a window that moves its discs: two views apart must differ."""
    first = list(window.view(box).pixels(*box))
    time.sleep(0.1)
    if list(window.view(box).pixels(*box)) == first:
        raise xsession.Failure(f"{window.program.executable} shows no motion")


def measure(program_path, caption, start_click, scene_box, settle, seconds):
    """One run: a fresh session, the program shown and animating, then the figures."""
    with xsession.Session() as session:
        program = session.start_program(str(program_path), cwd=str(ROOT))
        window = program.find_window(caption)
        if start_click is not None:
            # Start once the window shows its start-up scene, as a user would.
            helpers.started(window)
            window.click(*start_click)
        else:
            window.settle()
        time.sleep(settle)
        pid = program.pid
        cpu_before = cpu_seconds(pid)
        wall_before = time.monotonic()
        time.sleep(seconds)
        cpu = cpu_seconds(pid) - cpu_before
        wall = time.monotonic() - wall_before
        figures = memory_kib(pid)
        check_running(program)
        if scene_box is None:
            # The bare window's discs circle its centre.
            _, _, width, height = window.geometry()
            scene_box = (width // 2 - 250, height // 2 - 250, 500, 500)
        check_animating(window, scene_box)
        program.stop()
    figures["cpu"] = cpu / wall
    return figures


def check_running(program):
    if program.ended():
        raise xsession.Failure(f"{program.executable} ended while it was measured")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=str(ROOT / "build-bench" / "app" / "Sternpendel"))
    parser.add_argument("--bare", default=str(ROOT / "build-bench" / "bench" / "bare_window"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds of animation before the measurement")
    parser.add_argument("--seconds", type=float, default=4.0, help="seconds measured")
    args = parser.parse_args()

    desktop = {"rss": [], "pss": [], "cpu": []}
    bare = {"rss": [], "pss": [], "cpu": []}
    start = layout.centre("Button1")
    for _ in range(args.runs):
        for figures, path, caption, click, box in (
                (desktop, args.program, xsession.CAPTION, start, layout.window_bounds("Panel1")),
                (bare, args.bare, "Zwei Scheiben", None, None)):
            run = measure(path, caption, click, box, args.settle, args.seconds)
            for key in figures:
                figures[key].append(run[key])

    print(f"== footprint under X while animating: medians of {args.runs} runs, "
          f"{args.seconds:.0f} s measured after {args.settle:.0f} s")
    print(f"{'':12}{'desktop':>12}{'bare window':>14}{'ratio':>8}")
    rows = (("VmRSS KiB", "rss", "{:.0f}"), ("Pss KiB", "pss", "{:.0f}"),
            ("CPU %", "cpu", "{:.1f}"))
    for label, key, form in rows:
        ours = statistics.median(desktop[key])
        theirs = statistics.median(bare[key])
        scale = 100 if key == "cpu" else 1
        print(f"{label:12}{form.format(ours * scale):>12}{form.format(theirs * scale):>14}"
              f"{ours / theirs:>8.2f}")


if __name__ == "__main__":
    main()
