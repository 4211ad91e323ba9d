// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter and option handlers and the turn of the scene, without a toolkit: what each
// handler clears, snaps, draws, repositions and advances, which radio clicks run a handler,
// and the four views of the turn.
#include "check.h"
#include "form_fixture.h"
#include "oracle.h"

#include "scene_draw.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using core::TForm1;
using core::TRect;
using core::TSurface;
using oracle::L;
using orbit::OrbitKind;
using orbit::TOrbitState;
using support::TShownForm;

namespace {

constexpr long double Pi = oracle::Pi;
constexpr core::TColour Silver = core::Rgb(192, 192, 192);
constexpr core::TColour Grey = core::Rgb(128, 128, 128);
constexpr core::TColour Black = core::Rgb(0, 0, 0);

enum class Control {
    Inclination,
    Mass,
    Eccentricity,
    Periastron,
    FrameOn,
    FrameOff,
    Circle,
    Ellipse
};

// Changes a scroll bar by one position, as a click on its arrow does (the scroll bars that start
// at an end of their range move inwards), or clicks a radio button. Returns whether a handler ran.
bool Trigger(TShownForm& shown, Control control) {
    TForm1& form = shown.Form;
    switch (control) {
    case Control::Inclination:
        shown.Move(*form.ScrollBar1, form.ScrollBar1->Position - 1, &TForm1::ScrollBar1Change);
        return true;
    case Control::Mass:
        shown.Move(*form.ScrollBar2, form.ScrollBar2->Position + 1, &TForm1::ScrollBar2Change);
        return true;
    case Control::Eccentricity:
        shown.Move(*form.ScrollBar3, form.ScrollBar3->Position + 1, &TForm1::ScrollBar3Change);
        return true;
    case Control::Periastron:
        shown.Move(*form.ScrollBar4, form.ScrollBar4->Position + 1, &TForm1::ScrollBar4Change);
        return true;
    case Control::FrameOn:
        return shown.Click(*form.RadioButton1, &TForm1::RadioButton1Click);
    case Control::FrameOff:
        return shown.Click(*form.RadioButton2, &TForm1::RadioButton2Click);
    case Control::Circle:
        return shown.Click(*form.RadioButton3, &TForm1::RadioButton3Click);
    case Control::Ellipse:
        return shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    }
    return false;
}

void CircleTick(TShownForm& shown) {
    shown.Run(&TForm1::Timer1Timer);
}
void EllipseTick(TShownForm& shown) {
    shown.Run(&TForm1::Timer4Timer);
}

std::string LongText(long double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", double(v));
    return text;
}

// The paint box of the scene draws no frame: what is silver then was drawn directly.
void PaintNoFrame(TForm1& form) {
    form.PaintBox1->OnPaint = [](TSurface&, const TRect&) { return TRect{}; };
}

struct TFrameMatch {
    int Matched = 0;  // silver where the frame of the current view lies
    int Stray = 0;    // silver anywhere else
    int Expected = 0; // pixels of the frame of the current view
};

TFrameMatch DirectFrame(const TForm1& form, const TSurface& scene) {
    TSurface alone(scene.Width(), scene.Height(), Black);
    TOrbitState copy = form.State;
    core::DrawPlaneFrame(alone, alone.Rect(), copy);
    // The telescope's lettering is silver too.
    const TRect telescope = form.Image2->Bounds();
    TFrameMatch match;
    for (int y = 0; y < scene.Height(); ++y) {
        for (int x = 0; x < scene.Width(); ++x) {
            if (telescope.Contains(core::TPoint{x, y})) {
                continue;
            }
            const bool shown = scene.Pixel(x, y) == Silver;
            const bool frame = alone.Pixel(x, y) == Silver;
            match.Expected += frame ? 1 : 0;
            match.Matched += shown && frame ? 1 : 0;
            match.Stray += shown && !frame ? 1 : 0;
        }
    }
    return match;
}

struct TPathCount {
    int Shown = 0;
    int Considered = 0;
};

// The dots of the whole orbit path of the given kind that the scene shows, among those no disc
// covers or covered before the handler (a moved disc wipes its old and new place).
TPathCount PathDots(const TSurface& scene, const TOrbitState& s, OrbitKind kind,
                    const std::vector<TRect>& covered) {
    const oracle::TOrbit orbit{s.PlanetOrbitRadius, s.Eccentricity, s.PeriastronAngle,
                               kind == OrbitKind::Ellipse};
    TPathCount count;
    for (const core::TPoint p : oracle::PathDots(orbit, s.Inclination, s.ViewAngle)) {
        bool hidden = !scene.Rect().Contains(p);
        for (const TRect& r : covered) {
            hidden = hidden || r.Contains(p);
        }
        if (!hidden) {
            ++count.Considered;
            count.Shown += scene.Pixel(p.X, p.Y) == Grey ? 1 : 0;
        }
    }
    return count;
}

enum class OwnFrame { Never, FrontViewOnly, Always };

struct THandler {
    const char* Name;
    bool Clears;
    bool Snaps;
    OwnFrame Frame;
    bool AdvancesPhase;  // by pi/600 on the circle, pi/200 on the ellipse
    bool StepsOnEllipse; // one step of true anomaly
    bool NewFactor;      // radius factor recomputed on the ellipse
};

// Indexed by Control.
const THandler Handlers[] = {
    {"ScrollBar1Change", true, true, OwnFrame::FrontViewOnly, false, false, false},
    {"ScrollBar2Change", true, true, OwnFrame::FrontViewOnly, true, false, false},
    {"ScrollBar3Change", true, false, OwnFrame::Never, false, false, true},
    {"ScrollBar4Change", true, false, OwnFrame::Never, false, false, true},
    {"RadioButton1Click", false, false, OwnFrame::Always, false, true, true},
    {"RadioButton2Click", false, false, OwnFrame::Never, false, true, true},
    {"RadioButton3Click", true, false, OwnFrame::Never, false, false, false},
    {"RadioButton4Click", true, false, OwnFrame::Never, false, false, true},
};

struct TSideBySideRow {
    Control Which;
    bool Ellipse;
    bool Rotated;
};

std::vector<TSideBySideRow> SideBySideRows() {
    std::vector<TSideBySideRow> rows;
    for (int c = 0; c < 8; ++c) {
        const auto control = Control(c);
        for (const bool ellipse : {false, true}) {
            // The orbit-kind handlers see only the kind they switch to.
            if ((control == Control::Circle && ellipse) ||
                (control == Control::Ellipse && !ellipse)) {
                continue;
            }
            for (const bool rotated : {false, true}) {
                rows.push_back({control, ellipse, rotated});
            }
        }
    }
    return rows;
}

// Every row leaves a true anomaly behind, so that a reset of it would show; the curve drawn
// and a view, velocity and radius factor set that the handler must snap, keep or recompute.
void PrepareSideBySide(TShownForm& shown, const TSideBySideRow& row) {
    TForm1& form = shown.Form;
    shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    for (int tick = 0; tick < 7; ++tick) {
        EllipseTick(shown);
    }
    const bool ellipseBefore =
        row.Which == Control::Circle || (row.Which != Control::Ellipse && row.Ellipse);
    if (!ellipseBefore) {
        shown.Click(*form.RadioButton3, &TForm1::RadioButton3Click);
    }
    if (row.Which != Control::FrameOn) {
        shown.Click(*form.RadioButton1, &TForm1::RadioButton1Click);
    }
    for (int tick = 0; tick < 9; ++tick) {
        ellipseBefore ? EllipseTick(shown) : CircleTick(shown);
    }
    form.State.SceneRotated = row.Rotated;
    form.State.ViewAngle = 0.3;
    form.State.RadialVelocity = -777;
    // A factor left over from an earlier state (as after "Start" or an eccentricity change on
    // the circle), so that whether a handler recomputes it shows.
    form.State.RadiusFactor = 0.5;
}

} // namespace

TEST_CASE(handlersSideBySide) {
    for (const TSideBySideRow& row : SideBySideRows()) {
        const THandler& handler = Handlers[int(row.Which)];
        const std::string name = std::string(handler.Name) +
                                 (row.Ellipse ? " ellipse" : " circle") +
                                 (row.Rotated ? " side" : " front");
        TShownForm shown;
        TForm1& form = shown.Form;
        const TSurface clean = form.Image1->Picture();
        PrepareSideBySide(shown, row);
        const TSurface curve = form.Image1->Picture();
        CHECK_MSG(curve != clean, name);
        const TOrbitState before = form.State;
        const core::TPoint pen = form.Image1->Pen;
        const std::vector<TRect> discsBefore{form.Shape1->Bounds(), form.Shape2->Bounds()};

        CHECK_MSG(Trigger(shown, row.Which), name);
        const TOrbitState& after = form.State;
        CHECK_MSG(form.RadioButton4->Checked == row.Ellipse, name);
        CHECK_MSG(form.RadioButton3->Checked == !row.Ellipse, name);

        CHECK_MSG(form.Image1->Picture() == (handler.Clears ? clean : curve), name);
        CHECK_MSG(form.Image1->Pen == pen, name);
        const double view = handler.Snaps ? (row.Rotated ? oracle::SideView : 0.0) : 0.3;
        CHECK_MSG(after.ViewAngle == view, name << ": ViewAngle " << after.ViewAngle);
        CHECK_MSG(after.RadialVelocity == -777.0, name << ": " << after.RadialVelocity);

        const long double phaseStep =
            handler.AdvancesPhase ? (row.Ellipse ? Pi / 200 : Pi / 600) : 0.0L;
        CHECK_MSG(std::fabs(L(after.Phase) - (L(before.Phase) + phaseStep)) <= 1e-18L,
                  name << ": Phase " << LongText(L(after.Phase)) << ", was "
                       << LongText(L(before.Phase)));

        const long double e = form.ScrollBar3->Position / 100.0L;
        const long double w = form.ScrollBar4->Position / 100.0L;
        const long double nu =
            before.TrueAnomaly + (handler.StepsOnEllipse && row.Ellipse
                                      ? oracle::AnomalyStep(e, before.TrueAnomaly)
                                      : 0.0L);
        CHECK_MSG(std::fabs(after.TrueAnomaly - nu) <= 1e-12L,
                  name << ": TrueAnomaly " << LongText(after.TrueAnomaly) << ", expected "
                       << LongText(nu));
        const long double factor = handler.NewFactor && row.Ellipse
                                       ? oracle::FactorAt(e, nu)
                                       : (long double)before.RadiusFactor;
        CHECK_MSG(std::fabs(after.RadiusFactor - factor) <= 1e-12L,
                  name << ": RadiusFactor " << LongText(after.RadiusFactor) << ", expected "
                       << LongText(factor));

        const int mass = form.ScrollBar2->Position;
        if (row.Which == Control::Inclination) {
            // Only projected anew.
            CHECK_MSG(after.PlanetPos.x == before.PlanetPos.x &&
                          after.PlanetPos.y == before.PlanetPos.y,
                      name);
            CHECK_MSG(after.StarPos.x == before.StarPos.x && after.StarPos.y == before.StarPos.y,
                      name);
        } else {
            const std::string off = row.Ellipse
                                        ? oracle::BodiesOff(after, nu + w, factor, mass)
                                        : oracle::BodiesOff(after, L(before.Phase), 1, mass);
            CHECK_MSG(off.empty(), name << ": " << off);
        }
        const std::string discs = oracle::DiscsOff(form, after.ViewAngle);
        CHECK_MSG(discs.empty(), name << ": " << discs);

        std::vector<TRect> covered = discsBefore;
        covered.push_back(form.Shape1->Bounds());
        covered.push_back(form.Shape2->Bounds());
        const TPathCount path =
            PathDots(shown.Scene(), form.State,
                     row.Ellipse ? OrbitKind::Ellipse : OrbitKind::Circle, covered);
        // Seen from the side, the face-on circle folds onto a line and many dots coincide.
        CHECK_MSG(path.Considered > 300 && path.Shown == path.Considered,
                  name << ": " << path.Shown << " of " << path.Considered << " path dots");

        // The same run once more with a paint box that draws no frame: what is silver there
        // was drawn directly, by the handler.
        TShownForm twin;
        PaintNoFrame(twin.Form);
        PrepareSideBySide(twin, row);
        Trigger(twin, row.Which);
        CHECK_MSG(twin.Form.Shape2->Bounds() == form.Shape2->Bounds() &&
                      twin.Form.Shape1->Bounds() == form.Shape1->Bounds(),
                  name << ": the run without the painted frame went elsewhere");
        const bool ownFrame = handler.Frame == OwnFrame::Always ||
                              (handler.Frame == OwnFrame::FrontViewOnly && !row.Rotated);
        const TFrameMatch frame = DirectFrame(twin.Form, twin.Scene());
        if (ownFrame) {
            // Moved discs wipe some of it and the path dots lie over it.
            CHECK_MSG(frame.Stray == 0 && frame.Matched * 2 > frame.Expected,
                      name << ": direct frame: " << frame.Matched << " of " << frame.Expected
                           << " pixels, " << frame.Stray << " elsewhere");
        } else {
            CHECK_MSG(frame.Matched + frame.Stray == 0, name << ": " << frame.Matched + frame.Stray
                                                             << " silver pixels drawn directly");
        }

        switch (row.Which) {
        case Control::Inclination:
            CHECK_EQ(form.Edit1->Text, std::to_string(form.ScrollBar1->Position));
            break;
        case Control::Mass:
            CHECK_EQ(form.Edit2->Text, std::to_string(form.ScrollBar2->Position));
            break;
        case Control::Eccentricity: {
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", double(e));
            std::string expected = text;
            expected.replace(expected.find('.'), 1, ",");
            CHECK_EQ(form.Edit3->Text, expected);
            break;
        }
        case Control::Periastron:
            CHECK_EQ(form.Edit4->Text,
                     std::to_string(std::lround(double(w * 180 / Pi + 180))) + "\u00b0");
            break;
        default:
            break;
        }
    }
}

// On the circle every run of the mass handler places the discs at the current Phase and then
// advances it by pi/600, so Phase counts the runs and the planet trails one run behind. A jump
// (End, Home, "Hierher scrollen") is one run like a single step.
TEST_CASE(massChangesMoveThePlanetOneRunBehind) {
    struct TRow {
        const char* Name;
        std::vector<int> Positions;
    };
    std::vector<int> stepwise;
    for (int p = 11; p <= 50; ++p) {
        stepwise.push_back(p);
    }
    const std::vector<TRow> rows = {
        {"one position at a time", stepwise}, {"back and forth", {11, 10, 9, 10}},
        {"a jump to the end", {100}},         {"a jump to the start", {1}},
        {"a jump into the middle", {60}},
    };
    for (const TRow& row : rows) {
        TShownForm shown;
        TForm1& form = shown.Form;
        // Not run while the window was loaded.
        CHECK_MSG(L(form.State.Phase) == 0, row.Name);
        for (int tick = 0; tick < 5; ++tick) {
            CircleTick(shown);
        }
        const long double phase0 = L(form.State.Phase);
        int runs = 0;
        for (const int position : row.Positions) {
            shown.Move(*form.ScrollBar2, position, &TForm1::ScrollBar2Change);
            ++runs;
            const long double phase = phase0 + runs * (Pi / 600);
            CHECK_MSG(std::fabs(L(form.State.Phase) - phase) <= 1e-17L,
                      row.Name << " at " << position << ": Phase " << LongText(L(form.State.Phase))
                               << " after " << runs << " runs");
            const std::string off = oracle::BodiesOff(form.State, phase - Pi / 600, 1, position);
            CHECK_MSG(off.empty(), row.Name << " at " << position << ": " << off);
            const std::string discs = oracle::DiscsOff(form, 0);
            CHECK_MSG(discs.empty(), row.Name << " at " << position << ": " << discs);
            CHECK_EQ(form.Edit2->Text, std::to_string(position));
        }
    }
}

// A radio button checks itself and clears the other of its own pair only; the checked one
// clicked again raises nothing, whatever runs.
TEST_CASE(checkingARadioButtonClearsItsPairOnly) {
    struct TRow {
        const char* Name;
        bool Ellipse;
        bool Running;
        bool FrameOn;
    };
    const std::vector<TRow> rows = {
        {"Kreisbahn while the circle runs", false, true, false},
        {"Ellipsenbahn while the ellipse runs", true, true, false},
        {"unsichtbar again on the ellipse", true, false, false},
        {"sichtbar again on the ellipse", true, false, true},
    };
    for (const TRow& row : rows) {
        TShownForm shown;
        TForm1& form = shown.Form;
        if (row.Ellipse) {
            CHECK(shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click));
        }
        if (row.FrameOn) {
            CHECK(shown.Click(*form.RadioButton1, &TForm1::RadioButton1Click));
        }
        if (row.Running) {
            shown.Run(&TForm1::Button1Click);
        }
        core::TControl& again = row.Running
                                    ? *(row.Ellipse ? form.RadioButton4 : form.RadioButton3)
                                    : *(row.FrameOn ? form.RadioButton1 : form.RadioButton2);
        const bool states[4] = {form.RadioButton1->Checked, form.RadioButton2->Checked,
                                form.RadioButton3->Checked, form.RadioButton4->Checked};
        CHECK_MSG(again.Checked, row.Name);
        CHECK_MSG(!form.CheckRadio(again), row.Name);
        const bool statesAfter[4] = {form.RadioButton1->Checked, form.RadioButton2->Checked,
                                     form.RadioButton3->Checked, form.RadioButton4->Checked};
        for (int k = 0; k < 4; ++k) {
            CHECK_MSG(statesAfter[k] == states[k], row.Name << ": RadioButton" << k + 1);
        }
        CHECK_MSG(form.Timer1->Enabled == (row.Running && !row.Ellipse), row.Name);
        CHECK_MSG(form.Timer4->Enabled == (row.Running && row.Ellipse), row.Name);
    }
    // The unchecked one becomes checked; the other pair stays as it was.
    TShownForm shown;
    TForm1& form = shown.Form;
    CHECK(form.CheckRadio(*form.RadioButton1));
    CHECK(form.RadioButton1->Checked && !form.RadioButton2->Checked);
    CHECK(form.RadioButton3->Checked && !form.RadioButton4->Checked);
    CHECK(form.CheckRadio(*form.RadioButton4));
    CHECK(form.RadioButton4->Checked && !form.RadioButton3->Checked);
    CHECK(form.RadioButton1->Checked && !form.RadioButton2->Checked);
}

// The toggles step the ellipse without wrapping; only the next tick wraps, to exactly 0.
TEST_CASE(frameToggleCarriesTheAnomalyPastTwoPi) {
    TShownForm shown;
    TForm1& form = shown.Form;
    shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    shown.Run(&TForm1::Button1Click);
    int ticks = 0;
    while (form.State.TrueAnomaly + oracle::AnomalyStep(0.4L, form.State.TrueAnomaly) <= 2 * Pi &&
           ticks < 1000) {
        EllipseTick(shown);
        ++ticks;
    }
    REQUIRE(ticks < 1000);
    const long double phase = L(form.State.Phase);
    REQUIRE(shown.Click(*form.RadioButton1, &TForm1::RadioButton1Click));
    CHECK(form.State.TrueAnomaly > 2 * Pi);
    const double past = form.State.TrueAnomaly;
    REQUIRE(shown.Click(*form.RadioButton2, &TForm1::RadioButton2Click));
    CHECK(form.State.TrueAnomaly > past);
    CHECK(L(form.State.Phase) == phase);
    EllipseTick(shown);
    CHECK_EQ(form.State.TrueAnomaly, 0.0);
}

// After "Start" the true anomaly is 0 again while the radius factor is still the one of the
// last tick; a mass change uses that factor as it is.
TEST_CASE(massChangeOnTheEllipseKeepsTheRadiusFactor) {
    TShownForm shown;
    TForm1& form = shown.Form;
    shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    shown.Run(&TForm1::Button1Click);
    for (int tick = 0; tick < 60; ++tick) {
        EllipseTick(shown);
    }
    shown.Run(&TForm1::Button1Click);
    const double factor = form.State.RadiusFactor;
    CHECK(std::fabs(factor - oracle::FactorAt(0.4L, 0)) > 0.1L);
    shown.Move(*form.ScrollBar2, form.ScrollBar2->Position + 1, &TForm1::ScrollBar2Change);
    CHECK_EQ(form.State.TrueAnomaly, 0.0);
    CHECK_EQ(form.State.RadiusFactor, factor);
    const std::string off = oracle::BodiesOff(form.State, form.ScrollBar4->Position / 100.0L,
                                              factor, form.ScrollBar2->Position);
    CHECK_MSG(off.empty(), off);
    CHECK(std::fabs(L(form.State.Phase) - Pi / 200) <= 1e-18L);
}

TEST_CASE(orbitKindStopsTheRunAndKeepsTheButtons) {
    for (const bool ellipse : {false, true}) {
        for (const std::string run : {"ready", "running", "paused"}) {
            const std::string name = std::string(ellipse ? "ellipse " : "circle ") + run;
            TShownForm shown;
            TForm1& form = shown.Form;
            CHECK(!form.Panel5->Visible);
            if (ellipse) {
                shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
            }
            CHECK_MSG(form.Panel5->Visible == ellipse, name);
            if (run != "ready") {
                shown.Run(&TForm1::Button1Click);
                for (int tick = 0; tick < 20; ++tick) {
                    ellipse ? EllipseTick(shown) : CircleTick(shown);
                }
            }
            if (run == "paused") {
                shown.Run(&TForm1::Button3Click);
            }
            CHECK_MSG((form.Timer1->Enabled || form.Timer4->Enabled) == (run == "running"), name);
            const bool stopShown = form.Button3->Visible;
            const bool weiterShown = form.Button7->Visible;

            REQUIRE(ellipse ? shown.Click(*form.RadioButton3, &TForm1::RadioButton3Click)
                            : shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click));
            CHECK_MSG(!form.Timer1->Enabled, name);
            CHECK_MSG(!form.Timer4->Enabled, name);
            CHECK_MSG(form.Button3->Visible == stopShown, name);
            CHECK_MSG(form.Button7->Visible == weiterShown, name);
            CHECK_MSG(form.Panel5->Visible == !ellipse, name);
            // No position is carried over: the circle takes the angle Phase, the ellipse its
            // own true anomaly.
            const long double nu = form.State.TrueAnomaly;
            const int mass = form.ScrollBar2->Position;
            const std::string off =
                ellipse
                    ? oracle::BodiesOff(form.State, L(form.State.Phase), 1, mass)
                    : oracle::BodiesOff(form.State, nu + form.ScrollBar4->Position / 100.0L,
                                        oracle::FactorAt(form.ScrollBar3->Position / 100.0L, nu),
                                        mass);
            CHECK_MSG(off.empty(), name << ": " << off);
        }
    }
}

namespace {

// Which view the turn controls show: the flag, the running turn timer, the arrow picture and
// the two buttons.
std::string ViewLook(const TForm1& form) {
    const auto button = [](const core::TControl* b) {
        return !b->Visible ? "hidden" : b->Enabled ? "on" : "off";
    };
    const std::string timer = form.Timer2->Enabled   ? (form.Timer3->Enabled ? "2+3" : "2")
                              : form.Timer3->Enabled ? "3"
                                                     : "-";
    const std::string arrow = form.Image3->Visible()   ? (form.Image4->Visible() ? "3+4" : "3")
                              : form.Image4->Visible() ? "4"
                                                       : "-";
    return "rotated=" + std::to_string(int(form.State.SceneRotated)) + " timer=" + timer +
           " arrow=" + arrow + " Drehen=" + button(form.Button10) +
           " Zurueck=" + button(form.Button11);
}

// The whole circle dotted at the view given, wherever the discs before and after the tick and
// what else the tick repainted leave it to be seen.
void CheckPathAfterTurnTick(const TShownForm& shown, double view, std::vector<TRect> covered,
                            int tick) {
    TOrbitState drawnAt = shown.Form.State;
    drawnAt.ViewAngle = view;
    covered.push_back(shown.Form.Shape1->Bounds());
    covered.push_back(shown.Form.Shape2->Bounds());
    const TPathCount path = PathDots(shown.Scene(), drawnAt, OrbitKind::Circle, covered);
    CHECK_MSG(path.Considered > 300 && path.Shown == path.Considered,
              "tick " << tick << ": " << path.Shown << " of " << path.Considered << " path dots");
}

} // namespace

TEST_CASE(turnToTheSideAndBack) {
    TShownForm shown;
    TForm1& form = shown.Form;
    const std::string front = "rotated=0 timer=- arrow=- Drehen=on Zurueck=hidden";
    const std::string turning = "rotated=1 timer=2 arrow=3 Drehen=hidden Zurueck=off";
    const std::string side = "rotated=1 timer=- arrow=- Drehen=hidden Zurueck=on";
    const std::string turningBack = "rotated=0 timer=3 arrow=4 Drehen=off Zurueck=hidden";
    CHECK_EQ(ViewLook(form), front);
    // A planet off the x axis, so that every step of the view moves it.
    for (int tick = 0; tick < 30; ++tick) {
        CircleTick(shown);
    }

    shown.Run(&TForm1::Button10Click);
    CHECK_EQ(form.State.ViewAngle, 0.0);
    double view = 0; // as the turn accumulates it
    int ticks = 0;
    while (form.Timer2->Enabled && ticks < 60) {
        CHECK_EQ(ViewLook(form), turning);
        const std::vector<TRect> discsBefore{form.Shape1->Bounds(), form.Shape2->Bounds()};
        shown.Run(&TForm1::Timer2Timer);
        ++ticks;
        // Each tick places the discs at the view before its own step.
        const std::string discs = oracle::DiscsOff(form, view);
        CHECK_MSG(discs.empty(), "tick " << ticks << ": " << discs);
        // And dots the path there; the last one dots it once more at the side view.
        CheckPathAfterTurnTick(shown, form.Timer2->Enabled ? view : form.State.ViewAngle,
                               discsBefore, ticks);
        view = double(view + oracle::TurnStep);
    }
    CHECK_EQ(ticks, 50);
    CHECK_EQ(ViewLook(form), side);
    // Accumulated in extended precision, each sum stored as a double.
    CHECK_MSG(form.State.ViewAngle == view, LongText(form.State.ViewAngle));
    CHECK(std::fabs(form.State.ViewAngle - 1.570796326794898) < 1e-15);
    CHECK((long double)form.State.ViewAngle > oracle::Pi / 2);
    // The discs stay where the 49-step view put them.
    CHECK(!oracle::DiscsOff(form, form.State.ViewAngle).empty());

    shown.Run(&TForm1::Button11Click);
    CHECK_EQ(form.State.ViewAngle, oracle::SideView);
    view = oracle::SideView;
    ticks = 0;
    while (form.Timer3->Enabled && ticks < 60) {
        CHECK_EQ(ViewLook(form), turningBack);
        std::vector<TRect> wiped{form.Shape1->Bounds(), form.Shape2->Bounds()};
        shown.Run(&TForm1::Timer3Timer);
        ++ticks;
        const std::string discs = oracle::DiscsOff(form, view);
        CHECK_MSG(discs.empty(), "tick " << ticks << ": " << discs);
        // The last tick hides the arrow without dotting the path again.
        if (!form.Image4->Visible()) {
            wiped.push_back(form.Image4->Bounds());
        }
        CheckPathAfterTurnTick(shown, view, wiped, ticks);
        view = double(view - oracle::TurnStep);
    }
    CHECK_EQ(ticks, 51);
    CHECK_EQ(ViewLook(form), front);
    CHECK_MSG(form.State.ViewAngle == view, LongText(form.State.ViewAngle));
    CHECK(std::fabs(form.State.ViewAngle - -0.03141592653589932) < 1e-15);
    CHECK((long double)form.State.ViewAngle < -oracle::TurnStep);
}

TEST_CASE(snapDuringATurnEndsIt) {
    struct TRow {
        const char* Name;
        bool Forward;
        Control Which;
    };
    const std::vector<TRow> rows = {
        {"inclination, turning to the side", true, Control::Inclination},
        {"mass, turning to the side", true, Control::Mass},
        {"inclination, turning back", false, Control::Inclination},
        {"mass, turning back", false, Control::Mass},
    };
    for (const TRow& row : rows) {
        TShownForm shown;
        TForm1& form = shown.Form;
        for (int tick = 0; tick < 30; ++tick) {
            CircleTick(shown);
        }
        shown.Run(&TForm1::Button10Click);
        if (!row.Forward) {
            for (int tick = 0; tick < 60 && form.Timer2->Enabled; ++tick) {
                shown.Run(&TForm1::Timer2Timer);
            }
            shown.Run(&TForm1::Button11Click);
        }
        const core::TControl* turn = row.Forward ? form.Timer2 : form.Timer3;
        const auto turnTick = row.Forward ? &TForm1::Timer2Timer : &TForm1::Timer3Timer;
        for (int tick = 0; tick < 10; ++tick) {
            shown.Run(turnTick);
        }
        CHECK_MSG(turn->Enabled, row.Name);

        Trigger(shown, row.Which);
        const double target = row.Forward ? oracle::SideView : 0.0;
        CHECK_MSG(form.State.ViewAngle == target, row.Name << ": " << form.State.ViewAngle);
        shown.Run(turnTick);
        CHECK_MSG(!turn->Enabled, row.Name);
        const std::string discs = oracle::DiscsOff(form, target);
        CHECK_MSG(discs.empty(), row.Name << ": " << discs);
        CHECK_MSG(form.State.ViewAngle ==
                      double(target + (row.Forward ? oracle::TurnStep : -oracle::TurnStep)),
                  row.Name << ": " << LongText(form.State.ViewAngle));
        CHECK_MSG((row.Forward ? form.Button11 : form.Button10)->Enabled, row.Name);
    }
}

TEST_CASE(turnTicksLeaveTheDiagramAlone) {
    struct TRow {
        const char* Name;
        bool Ellipse;
        bool Running;
    };
    const std::vector<TRow> rows = {
        {"circle stopped", false, false},
        {"circle running", false, true},
        {"ellipse running", true, true},
    };
    for (const TRow& row : rows) {
        TShownForm shown;
        TForm1& form = shown.Form;
        if (row.Ellipse) {
            shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
        }
        shown.Run(&TForm1::Button1Click);
        const auto orbitTick = [&] { row.Ellipse ? EllipseTick(shown) : CircleTick(shown); };
        for (int tick = 0; tick < 5; ++tick) {
            orbitTick();
        }
        if (!row.Running) {
            shown.Run(&TForm1::Button3Click);
        }
        shown.Run(&TForm1::Button10Click);
        int ticks = 0;
        while (form.Timer2->Enabled && ticks < 60) {
            if (row.Running) {
                orbitTick();
            }
            // A cleared curve would show even a segment of no length, drawn at the pen.
            if (ticks % 3 == 1) {
                shown.Move(*form.ScrollBar3, form.ScrollBar3->Position + 1,
                           &TForm1::ScrollBar3Change);
            }
            const TSurface picture = form.Image1->Picture();
            const core::TPoint pen = form.Image1->Pen;
            const long double phase = L(form.State.Phase);
            const double velocity = form.State.RadialVelocity;
            shown.Run(&TForm1::Timer2Timer);
            ++ticks;
            CHECK_MSG(form.Image1->Picture() == picture, row.Name << " tick " << ticks);
            CHECK_MSG(form.Image1->Pen == pen, row.Name << " tick " << ticks);
            CHECK_MSG(L(form.State.Phase) == phase, row.Name << " tick " << ticks);
            CHECK_MSG(form.State.RadialVelocity == velocity, row.Name << " tick " << ticks);
        }
        CHECK_MSG(ticks == 50, row.Name << ": " << ticks);
        CHECK_MSG((row.Ellipse ? form.Timer4->Enabled : form.Timer1->Enabled) == row.Running,
                  row.Name);
    }
}

CHECK_MAIN
