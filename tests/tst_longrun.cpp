// SPDX-License-Identifier: GPL-3.0-or-later
// A lesson's worth of animation and more, driven through the window's handlers: a million
// orbit ticks of each kind with parameter changes, turns, frame toggles, pauses and kind
// switches mixed in at random (a fixed seed, printed, so a failure can be repeated). After
// every tick the angles are back in their ranges, nothing is infinite or NaN, and once the
// first sweep is over the process's memory no longer grows.
#include "main_window.h"

#include <QPixmapCache>
#include <QSignalBlocker>
#include <QtTest>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define STERNPENDEL_SANITIZED 1
#endif

using namespace orbit;

namespace {

constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr long double PhaseLimitL = 4 * PiL;
constexpr long double TwoPiL = 2 * PiL;
constexpr long double TurnStepL = PiL / 100;
constexpr int SweepTicks = 801;
// An orbit tick every 10 ms, a turn tick every 50 ms.
constexpr int OrbitTicksPerTurnTick = 5;

int TickCount() {
    bool given = false;
    const int ticks = qEnvironmentVariableIntValue("STERNPENDEL_LONGRUN_TICKS", &given);
    return given && ticks > 0 ? ticks : 1000000;
}

quint32 Seed() {
    bool given = false;
    const quint32 seed = qEnvironmentVariable("STERNPENDEL_LONGRUN_SEED").toUInt(&given);
    return given ? seed : 20261221u;
}

// The heap in use and the resident size, in bytes.
struct TMemory {
    std::size_t Heap = 0;
    std::size_t Resident = 0;
};

TMemory MemoryNow() {
    // Qt's pixmap cache grows to its own bound as the style draws controls; it is not ours.
    QPixmapCache::clear();
    TMemory memory;
    memory.Heap = mallinfo2().uordblks;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0;
        unsigned long resident = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2) {
            memory.Resident = resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        }
        std::fclose(statm);
    }
    return memory;
}

// "sichtbar" when the frame is hidden, "unsichtbar" when it is shown.
void ToggleFrame(TMainWindow& form) {
    (form.Find<QRadioButton>("RadioButton1")->isChecked() ? form.Find<QRadioButton>("RadioButton2") : form.Find<QRadioButton>("RadioButton1"))->click();
}

enum class Event {
    Inclination,
    Mass,
    Eccentricity,
    Periastron,
    Scale,
    FrameToggle,
    Turn,
    PauseWithChanges,
    SwitchKindAndBack,
    Restart,
    Count
};

class TLongRun {
public:
    TLongRun(TMainWindow& form, OrbitKind kind, quint32 seed)
        : Form(form), Core(form.Core), Kind(kind), Random(seed) {}

    // Runs the ticks and reports the first fault, if any, as a message; empty when none.
    QString Run(int ticks) {
        if (Kind == OrbitKind::Ellipse) {
            Form.Find<QRadioButton>("RadioButton4")->click();
        }
        ShowEveryText();
        Form.Run(&core::TForm1::Button1Click);
        // One of every event in the first sweep, so that whatever they cache exists before
        // the memory is measured.
        std::vector<int> firstSweepEvents;
        for (int event = 0; event < int(Event::Count); ++event) {
            firstSweepEvents.push_back(50 + event * 60);
        }
        int nextEvent = 0;
        for (Tick = 1; Tick <= ticks && Fault.isEmpty(); ++Tick) {
            OrbitTick();
            if (Core.Timer2->Enabled || Core.Timer3->Enabled) {
                if (Tick % OrbitTicksPerTurnTick == 0) {
                    TurnTick();
                }
            }
            if (Tick == SweepTicks) {
                Baseline = MemoryNow();
            }
            if (Tick < SweepTicks && nextEvent < int(firstSweepEvents.size()) &&
                Tick == firstSweepEvents[nextEvent]) {
                RunEvent(Event(nextEvent++));
            } else if (Tick >= SweepTicks && Random.bounded(1500) == 0) {
                RunEvent(Event(Random.bounded(int(Event::Count))));
            }
        }
        return Fault;
    }

    TMemory Baseline;
    int Excursions = 0;
    std::vector<int> EventCounts = std::vector<int>(int(Event::Count), 0);

private:
    // Qt's glyph cache grows with every glyph it draws at a new sub-pixel offset; a value
    // that first appears beside a control late in the run would look like growth. Every bar
    // is taken once over its range and back, so each text it can show is drawn before the
    // memory is measured.
    void ShowEveryText() {
        for (QAbstractSlider* bar : {static_cast<QAbstractSlider*>(Form.Find<TScrollBar>("ScrollBar1")),
                                     static_cast<QAbstractSlider*>(Form.Find<TScrollBar>("ScrollBar2")),
                                     static_cast<QAbstractSlider*>(Form.Find<TScrollBar>("ScrollBar3")),
                                     static_cast<QAbstractSlider*>(Form.Find<TScrollBar>("ScrollBar4"))}) {
            const int start = bar->value();
            while (bar->value() > bar->minimum()) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
                QCoreApplication::sendPostedEvents();
            }
            while (bar->value() < bar->maximum()) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                QCoreApplication::sendPostedEvents();
            }
            while (bar->value() > start) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
                QCoreApplication::sendPostedEvents();
            }
        }
    }

    // One orbit tick as the running timer gives it, then the paint that follows it.
    void OrbitTick() {
        Form.Run(Kind == OrbitKind::Circle ? &core::TForm1::Timer1Timer
                                           : &core::TForm1::Timer4Timer);
        QCoreApplication::sendPostedEvents();
        CheckAfterTick();
    }

    void TurnTick() {
        Form.Run(Core.Timer2->Enabled ? &core::TForm1::Timer2Timer : &core::TForm1::Timer3Timer);
        QCoreApplication::sendPostedEvents();
        const double view = Core.State.ViewAngle;
        Expect(view >= -2 * TurnStepL && view <= PiL / 2 + 2 * TurnStepL,
               [&] { return QStringLiteral("ViewAngle %1 after a turn tick").arg(view); });
    }

    void RunEvent(Event event) {
        ++EventCounts[int(event)];
        switch (event) {
        case Event::Inclination:
            Step(Form.Find<TScrollBar>("ScrollBar1"));
            break;
        case Event::Mass:
            Step(Form.Find<TScrollBar>("ScrollBar2"));
            break;
        case Event::Eccentricity:
            Step(Form.Find<TScrollBar>("ScrollBar3"));
            break;
        case Event::Periastron:
            Step(Form.Find<TScrollBar>("ScrollBar4"));
            break;
        case Event::Scale:
            Step(Form.Find<TTrackBar>("TrackBar1"));
            break;
        case Event::FrameToggle:
            ToggleFrame(Form);
            break;
        case Event::Turn:
            // Whichever turn button is offered; none while a turn is still running.
            if (Core.Button10->Visible && Core.Button10->Enabled) {
                Form.Run(&core::TForm1::Button10Click);
            } else if (Core.Button11->Visible && Core.Button11->Enabled) {
                Form.Run(&core::TForm1::Button11Click);
            }
            break;
        case Event::PauseWithChanges: {
            // "Stop", a burst of mass changes and frame toggles (which may carry the angles
            // past their ends until the next tick), then "Weiter".
            Form.Run(&core::TForm1::Button3Click);
            const int changes = 1 + int(Random.bounded(40));
            for (int i = 0; i < changes; ++i) {
                if (Random.bounded(2) == 0) {
                    Step(Form.Find<TScrollBar>("ScrollBar2"));
                } else {
                    ToggleFrame(Form);
                }
            }
            Form.Run(&core::TForm1::Button7Click);
            break;
        }
        case Event::SwitchKindAndBack:
            if (Kind == OrbitKind::Circle) {
                Form.Find<QRadioButton>("RadioButton4")->click();
                Form.Find<QRadioButton>("RadioButton3")->click();
            } else {
                Form.Find<QRadioButton>("RadioButton3")->click();
                Form.Find<QRadioButton>("RadioButton4")->click();
            }
            Form.Run(&core::TForm1::Button7Click);
            break;
        case Event::Restart:
            Form.Run(&core::TForm1::Button1Click);
            break;
        case Event::Count:
            break;
        }
        QCoreApplication::sendPostedEvents();
        CheckFinite("after an event");
        // Mass changes and frame toggles between ticks may carry the angles past their ends;
        // the next tick must bring them back.
        const TOrbitState& s = Core.State;
        if (s.Phase > PhaseLimitL || (Kind == OrbitKind::Ellipse && s.TrueAnomaly > TwoPiL)) {
            ++Excursions;
        }
    }

    // One position up or down, as a click on an arrow does; at an end, back inwards.
    void Step(QAbstractSlider* control) {
        const bool up = control->value() == control->minimum() ||
                        (control->value() != control->maximum() && Random.bounded(2) == 0);
        control->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd
                                  : QAbstractSlider::SliderSingleStepSub);
    }

    void CheckAfterTick() {
        const TOrbitState& s = Core.State;
        CheckFinite("after a tick");
        // A tick ends every excursion: its wraps bring both angles back.
        Expect(s.Phase >= 0 && s.Phase <= PhaseLimitL,
               [&] { return QStringLiteral("Phase %1").arg(double(s.Phase), 0, 'g', 20); });
        if (Kind == OrbitKind::Ellipse) {
            Expect(s.TrueAnomaly >= 0 && s.TrueAnomaly <= TwoPiL,
                   [&] { return QStringLiteral("TrueAnomaly %1").arg(s.TrueAnomaly, 0, 'g', 17); });
            const double e = s.Eccentricity;
            Expect(
                s.RadiusFactor >= (1 - e) / (1 + e) * (1 - 1e-15) && s.RadiusFactor <= 1 + 1e-15,
                [&] { return QStringLiteral("RadiusFactor %1").arg(s.RadiusFactor, 0, 'g', 17); });
        }
        Expect(std::fabs(s.RadialVelocity) <= 238.1,
               [&] { return QStringLiteral("RadialVelocity %1").arg(s.RadialVelocity); });
        for (const TIntPoint& p : {s.PlanetScreen, s.StarScreen}) {
            Expect(p.X >= 0 && p.X < 500 && p.Y >= 0 && p.Y < 500,
                   [&] { return QStringLiteral("a disc centre at (%1, %2)").arg(p.X).arg(p.Y); });
        }
    }

    void CheckFinite(const char* when) {
        const TOrbitState& s = Core.State;
        const long double values[] = {s.Inclination,    s.ViewAngle,       s.StarMass,
                                      s.PlanetMass,     s.StarOrbitRadius, s.PlanetOrbitRadius,
                                      s.Phase,          s.PlanetPos.x,     s.PlanetPos.y,
                                      s.BodyZ,          s.StarPos.x,       s.StarPos.y,
                                      s.RadialVelocity, s.TrueAnomaly,     s.RadiusFactor,
                                      s.Eccentricity,   s.PeriastronAngle, s.DiagramScale};
        for (const long double value : values) {
            if (!std::isfinite(value)) {
                Expect(false, [&] { return QStringLiteral("a value is not finite %1").arg(when); });
                return;
            }
        }
    }

    template <typename Message> void Expect(bool condition, Message&& what) {
        if (!condition && Fault.isEmpty()) {
            Fault = QStringLiteral("tick %1: %2").arg(Tick).arg(what());
        }
    }

    TMainWindow& Form;
    core::TForm1& Core;
    OrbitKind Kind;
    QRandomGenerator Random;
    int Tick = 0;
    QString Fault;
};

} // namespace

class TestLongRun : public QObject {
    Q_OBJECT
private slots:
    void millionTicks_data();
    void millionTicks();
    void excursionsEndWithTheNextTick();
};

// While the animation stands, mass changes carry Phase past the end of the sweep and frame
// toggles carry the ellipse's TrueAnomaly past a whole turn; the first tick after "Weiter"
// wraps them back to 0 and starts the curve again at its origin.
void TestLongRun::excursionsEndWithTheNextTick() {
    TMainWindow form;
    form.show();
    QVERIFY(QTest::qWaitFor([&] { return form.Activated(); }, 10000));
    // Every tick is called here.
    for (QTimer* timer : {form.Find<QTimer>("Timer1"), form.Find<QTimer>("Timer4")}) {
        timer->setInterval(100000000);
    }
    core::TForm1& core = form.Core;
    const core::TPoint origin = core.Image1->Pen;

    form.Run(&core::TForm1::Button1Click);
    for (int tick = 1; tick <= 800; ++tick) {
        form.Run(&core::TForm1::Timer1Timer);
    }
    form.Run(&core::TForm1::Button3Click);
    for (int change = 0; change < 6; ++change) {
        form.Find<TScrollBar>("ScrollBar2")->triggerAction(change % 2 == 0 ? QAbstractSlider::SliderSingleStepAdd
                                                       : QAbstractSlider::SliderSingleStepSub);
    }
    QVERIFY2(core.State.Phase > PhaseLimitL, "the mass changes did not pass the end");
    form.Run(&core::TForm1::Button7Click);
    form.Run(&core::TForm1::Timer1Timer);
    QCOMPARE(double(core.State.Phase), 0.0);
    QVERIFY(core.Image1->Pen == origin);

    form.Find<QRadioButton>("RadioButton4")->click();
    QVERIFY(core.RadioButton4->Checked);
    form.Run(&core::TForm1::Button1Click);
    form.Run(&core::TForm1::Button3Click);
    while (core.State.TrueAnomaly <= TwoPiL) {
        ToggleFrame(form);
    }
    form.Run(&core::TForm1::Button7Click);
    form.Run(&core::TForm1::Timer4Timer);
    QCOMPARE(core.State.TrueAnomaly, 0.0);
    QVERIFY(core.State.Phase > 0 && core.State.Phase <= PhaseLimitL);
}

void TestLongRun::millionTicks_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("circle") << int(OrbitKind::Circle);
    QTest::newRow("ellipse") << int(OrbitKind::Ellipse);
}

void TestLongRun::millionTicks() {
    QFETCH(int, kind);
    auto form = std::make_unique<TMainWindow>();
    form->show();
    QVERIFY(QTest::qWaitFor([&] { return form->Activated(); }, 10000));
    // Every tick, orbit or turn, is called here; the timers may run but reach no handler.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QTimer* timer : {form->Find<QTimer>("Timer1"), form->Find<QTimer>("Timer2"), form->Find<QTimer>("Timer3"), form->Find<QTimer>("Timer4")}) {
        timer->setInterval(100000000);
        blockers.push_back(std::make_unique<QSignalBlocker>(timer));
    }

    const quint32 seed = Seed();
    const int ticks = TickCount();
    qInfo("seed %u, %d ticks (STERNPENDEL_LONGRUN_SEED, STERNPENDEL_LONGRUN_TICKS)", seed, ticks);
    TLongRun run(*form, OrbitKind(kind), seed);
    const QString fault = run.Run(ticks);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(fault)));
    QString events;
    for (const int count : run.EventCounts) {
        events += QStringLiteral(" %1").arg(count);
    }
    qInfo("events by kind:%s; %d of them left an angle past its end for the next tick to end",
          qPrintable(events), run.Excursions);

#if defined(STERNPENDEL_SANITIZED)
    qInfo("memory is not measured under the address sanitizer, which keeps freed blocks");
#else
    const TMemory end = MemoryNow();
    const auto grown = [](std::size_t before, std::size_t after) {
        return after > before ? after - before : 0;
    };
    qInfo("after the first sweep: heap %zu, resident %zu bytes; at the end: heap %zu, resident "
          "%zu bytes",
          run.Baseline.Heap, run.Baseline.Resident, end.Heap, end.Resident);
    // Even 16 bytes kept per tick would add up to megabytes here.
    QVERIFY2(grown(run.Baseline.Heap, end.Heap) <= 256 * 1024, "the heap grew");
    QVERIFY2(grown(run.Baseline.Resident, end.Resident) <= 2 * 1024 * 1024,
             "the resident size grew");
#endif
}

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
