#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The model tick three ways, side by side in one run: the hardware extended type and the
software type natively (Google Benchmark), and the software type as WebAssembly under Node.
The three programs take turns for a few rounds, so that a busy spell of the machine falls on
all of them; each figure is the median over the rounds' medians."""
import argparse
import json
import pathlib
import re
import statistics
import subprocess
import sys

TICKS = ("CircularTick", "EllipticalTick")
# What the software type may cost, natively against the hardware's and as WebAssembly against
# itself natively.
SOFT_AIM = 1.5
WASM_AIM = 2.0
WASM_LINE = re.compile(r"^(\w+)\s+median\s+([0-9.]+) ns")


def native_medians(program):
    out = subprocess.run(
        [str(program), "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for row in json.loads(out)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            medians[row["run_name"]] = row["real_time"]
    return medians


def wasm_medians(script):
    out = subprocess.run(["node", str(script)], check=True, capture_output=True, text=True).stdout
    medians = {}
    for line in out.splitlines():
        match = WASM_LINE.match(line)
        if match:
            medians[match.group(1)] = float(match.group(2))
    return medians


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True, help="folder of bench_model and bench_model_soft")
    parser.add_argument("--wasm", required=True, help="bench_model_wasm.js")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    native = pathlib.Path(args.native)
    runs = {
        "hardware, native": lambda: native_medians(native / "bench_model"),
        "software, native": lambda: native_medians(native / "bench_model_soft"),
        "software, WebAssembly": lambda: wasm_medians(args.wasm),
    }
    figures = {name: {tick: [] for tick in TICKS} for name in runs}
    for _ in range(args.rounds):
        for name, run in runs.items():
            medians = run()
            for tick in TICKS:
                if tick not in medians:
                    sys.exit(f"{name}: no median for {tick}")
                figures[name][tick].append(medians[tick])
    median = {name: {tick: statistics.median(values) for tick, values in ticks.items()}
              for name, ticks in figures.items()}

    print(f"model tick, medians of {args.rounds} rounds (ns)")
    print(f"{'':24}{'circle':>10}{'ellipse':>10}")
    for name in runs:
        print(f"{name:24}" + "".join(f"{median[name][tick]:10.1f}" for tick in TICKS))
    hardware, soft, wasm = (median[name] for name in runs)
    print(f"{'software / hardware':24}" + "".join(f"{soft[t] / hardware[t]:9.2f}x" for t in TICKS))
    print(f"{'WebAssembly / software':24}" + "".join(f"{wasm[t] / soft[t]:9.2f}x" for t in TICKS))
    print(f"aims: software / hardware at most {SOFT_AIM}x, WebAssembly / software at most {WASM_AIM}x")


if __name__ == "__main__":
    main()
