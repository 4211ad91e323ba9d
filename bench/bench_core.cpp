// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ticks on the core alone: the handler and the repaint of the scene's surface
// that follows, with no toolkit; and the core's start-up.
#include "form_fixture.h"

#include <benchmark/benchmark.h>

namespace {

using core::TForm1;

void WholeOrbitTick(benchmark::State& bench) {
    const bool ellipse = bench.range(0) != 0;
    support::TShownForm shown;
    if (ellipse) {
        shown.Click(*shown.Form.RadioButton4, &TForm1::RadioButton4Click);
    }
    shown.Run(&TForm1::Button1Click);
    const auto tick = ellipse ? &TForm1::Timer4Timer : &TForm1::Timer1Timer;
    for (auto _ : bench) {
        shown.Run(tick);
        benchmark::DoNotOptimize(shown.Scene().Pixels().data());
    }
    bench.SetLabel(ellipse ? "ellipse" : "circle");
}
BENCHMARK(WholeOrbitTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A turn tick refreshes the whole scene, draws the frame and the dotted orbit; the turn is
// restarted whenever it ends.
void WholeTurnTick(benchmark::State& bench) {
    const bool ellipse = bench.range(0) != 0;
    support::TShownForm shown;
    TForm1& form = shown.Form;
    if (ellipse) {
        shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    }
    shown.Click(*form.RadioButton1, &TForm1::RadioButton1Click);
    shown.Run(&TForm1::Button10Click);
    for (auto _ : bench) {
        if (!form.Timer2->Enabled) {
            bench.PauseTiming();
            shown.Run(&TForm1::Button11Click);
            shown.Tick(*form.Timer3, &TForm1::Timer3Timer, 1000);
            shown.Run(&TForm1::Button10Click);
            bench.ResumeTiming();
        }
        shown.Run(&TForm1::Timer2Timer);
    }
    bench.SetLabel(ellipse ? "ellipse" : "circle");
}
BENCHMARK(WholeTurnTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One run of the eccentricity (0) or periastron (1) bar's handler in ellipse mode while the
// orbit runs, with the repaint; the thumb walks to and fro over the bar's whole range.
void EllipseBarHandler(benchmark::State& bench) {
    const bool periastron = bench.range(0) != 0;
    support::TShownForm shown;
    TForm1& form = shown.Form;
    shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    shown.Run(&TForm1::Button1Click);
    core::TControl& bar = periastron ? *form.ScrollBar4 : *form.ScrollBar3;
    const auto handler = periastron ? &TForm1::ScrollBar4Change : &TForm1::ScrollBar3Change;
    const int low = bar.Row.Minimum;
    const int high = bar.Row.Maximum;
    int position = bar.Position;
    int step = 1;
    for (auto _ : bench) {
        if (position + step > high || position + step < low) {
            step = -step;
        }
        position += step;
        shown.Move(bar, position, handler);
        benchmark::DoNotOptimize(shown.Scene().Pixels().data());
    }
    bench.SetLabel(periastron ? "periastron" : "eccentricity");
}
BENCHMARK(EllipseBarHandler)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void StartUp(benchmark::State& bench) {
    for (auto _ : bench) {
        support::TShownForm shown;
        benchmark::DoNotOptimize(shown.Scene().Pixels().data());
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
