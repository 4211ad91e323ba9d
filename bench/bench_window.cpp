// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ticks as a user meets them on the desktop: the handler, the window showing what
// it changed, and the repaint that follows, rendered on the offscreen platform; and the
// start-up up to the end of the activation step.
#include "main_window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Lets the pending repaints happen, as the event loop does after a handler returns.
void Repaint() {
    QCoreApplication::processEvents();
}

std::unique_ptr<TMainWindow> ShownForm() {
    auto form = std::make_unique<TMainWindow>();
    form->show();
    while (!form->Activated()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    // The benchmark drives the ticks itself.
    form->Find<QTimer>("Timer1")->setInterval(1000000000);
    form->Find<QTimer>("Timer4")->setInterval(1000000000);
    form->Find<QTimer>("Timer2")->setInterval(1000000000);
    form->Find<QTimer>("Timer3")->setInterval(1000000000);
    Repaint();
    return form;
}

// A whole orbit tick, handler and repaint, for either orbit.
void WholeOrbitTick(benchmark::State& bench) {
    const bool ellipse = bench.range(0) != 0;
    auto form = ShownForm();
    if (ellipse) {
        form->Find<QRadioButton>("RadioButton4")->click();
    }
    form->Run(&core::TForm1::Button1Click);
    for (auto _ : bench) {
        form->Run(ellipse ? &core::TForm1::Timer4Timer : &core::TForm1::Timer1Timer);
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
        form->Find<QRadioButton>("RadioButton4")->click();
    }
    form->Find<QRadioButton>("RadioButton1")->click();
    form->Run(&core::TForm1::Button10Click);
    for (auto _ : bench) {
        if (!form->Find<QTimer>("Timer2")->isActive()) {
            bench.PauseTiming();
            form->Run(&core::TForm1::Button11Click);
            while (form->Find<QTimer>("Timer3")->isActive()) {
                form->Run(&core::TForm1::Timer3Timer);
            }
            form->Run(&core::TForm1::Button10Click);
            Repaint();
            bench.ResumeTiming();
        }
        form->Run(&core::TForm1::Timer2Timer);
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
