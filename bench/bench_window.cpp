// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ticks as a user meets them: the handler and the repaint that follows,
// rendered on the offscreen platform; and the start-up up to the end of the activation step.
#include "Unit1.h"
#include "orbit_motion.h"
#include "scene_draw.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Lets the pending repaints happen, as the event loop does after a handler returns.
void Repaint() {
    QCoreApplication::processEvents();
}

std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    while (!form->Activated()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    // The benchmark drives the ticks itself.
    form->Timer1->setInterval(1000000000);
    form->Timer4->setInterval(1000000000);
    form->Timer2->setInterval(1000000000);
    form->Timer3->setInterval(1000000000);
    Repaint();
    return form;
}

// The drawing half of one orbit tick: two disc moves, one diagram segment, the stacking,
// and the repaint that follows.
void OrbitTickDrawing(benchmark::State& bench) {
    auto form = ShownForm();
    form->Button1Click();
    orbit::TOrbitState& s = form->State;
    for (auto _ : bench) {
        bench.PauseTiming();
        orbit::StepCircularOrbit(s);
        orbit::WrapPhase(s);
        bench.ResumeTiming();
        scene::PlacePlanet(*form->Panel1, *form->Shape2, s, double(s.PlanetPos.x),
                           double(s.PlanetPos.y), double(s.BodyZ), form->ScrollBar1->value());
        scene::PlaceStar(*form->Shape1, s, double(s.StarPos.x), double(s.StarPos.y),
                         double(s.BodyZ));
        diagram::PlotVelocity(s, *form->Image1);
        scene::OrderBodies(s, *form->Shape1, *form->Shape2);
        Repaint();
    }
}
BENCHMARK(OrbitTickDrawing)->Unit(benchmark::kMicrosecond);

// The drawing half of one turn tick: a full refresh, a frame, two placements and the
// 3142-dot ellipse, rendered.
void TurnTickDrawing(benchmark::State& bench) {
    auto form = ShownForm();
    form->RadioButton4->click();
    form->RadioButton1->click();
    form->Button10Click();
    orbit::TOrbitState& s = form->State;
    for (auto _ : bench) {
        form->Panel1->Refresh();
        scene::DrawPlaneFrame(*form->Panel1, s);
        scene::PlacePlanet(*form->Panel1, *form->Shape2, s, double(s.PlanetPos.x),
                           double(s.PlanetPos.y), double(s.BodyZ), form->ScrollBar1->value());
        scene::PlaceStar(*form->Shape1, s, double(s.StarPos.x), double(s.StarPos.y),
                         double(s.BodyZ));
        scene::DrawOrbitPath(*form->Panel1, s, orbit::OrbitKind::Ellipse);
        Repaint();
    }
}
BENCHMARK(TurnTickDrawing)->Unit(benchmark::kMicrosecond);

// A whole orbit tick, handler and repaint, for either orbit.
void WholeOrbitTick(benchmark::State& bench) {
    const bool ellipse = bench.range(0) != 0;
    auto form = ShownForm();
    if (ellipse) {
        form->RadioButton4->click();
    }
    form->Button1Click();
    for (auto _ : bench) {
        ellipse ? form->Timer4Timer() : form->Timer1Timer();
        Repaint();
    }
    bench.SetLabel(ellipse ? "ellipse" : "circle");
}
BENCHMARK(WholeOrbitTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole turn tick, handler and repaint; the turn is restarted whenever it ends.
void WholeTurnTick(benchmark::State& bench) {
    const bool ellipse = bench.range(0) != 0;
    auto form = ShownForm();
    if (ellipse) {
        form->RadioButton4->click();
    }
    form->RadioButton1->click();
    form->Button10Click();
    for (auto _ : bench) {
        if (!form->Timer2->isActive()) {
            bench.PauseTiming();
            form->Button11Click();
            while (form->Timer3->isActive()) {
                form->Timer3Timer();
            }
            form->Button10Click();
            Repaint();
            bench.ResumeTiming();
        }
        form->Timer2Timer();
        Repaint();
    }
    bench.SetLabel(ellipse ? "ellipse" : "circle");
}
BENCHMARK(WholeTurnTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From creating the window to the end of its one-time activation step.
void StartUp(benchmark::State& bench) {
    for (auto _ : bench) {
        auto form = ShownForm();
        bench.PauseTiming();
        form.reset();
        Repaint();
        bench.ResumeTiming();
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
