// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and run control without a toolkit: the states "Start", "Stop", "Weiter", "Info" and
// "Zurück" lead through, the order within a tick, the one-time activation step, "ENDE" and
// the clipboard.
#include "check.h"
#include "form_fixture.h"
#include "oracle.h"

#include "orbit_motion.h"
#include "scene_draw.h"

#include <cmath>
#include <string>
#include <vector>

using core::TForm1;
using core::TPoint;
using core::TRect;
using core::TSurface;
using oracle::L;
using support::TShownForm;

namespace {

// Drives a form by calling its handlers directly and checks what is left behind: widget flags,
// model state, pen position and single pixels. Each case builds fresh forms, so no state passes
// from one to the next, and timer ticks happen only when a case runs the tick handler itself.
// StateOf reduces two timers and two buttons to one run state, which the transition table compares
// before and after an event. StartUpCircle compares the scene with the dots the oracle computes,
// and the remaining cases check exact positions, often against the oracle or a recomputed copy of
// the state.
constexpr core::TColour Black = core::Rgb(0, 0, 0);
constexpr core::TColour Grey = core::Rgb(128, 128, 128);
constexpr core::TColour Silver = core::Rgb(192, 192, 192);
constexpr core::TColour Blue = core::Rgb(0, 0, 255);
constexpr core::TColour DiagramGrey = core::Rgb(195, 195, 195);

// Inconsistent is no state of the program but the verdict on a combination of timers and buttons
// that must not occur. No row of the transition table expects it, so reaching it fails the row.
enum class RunState { Ready, RunningCircle, RunningEllipse, Paused, Inconsistent };

const char* NameOf(RunState state) {
    // Indexed by the enum's value, so the names must keep the order of RunState; a state added
    // there needs its name at the same place here.
    const char* names[] = {"Ready", "RunningCircle", "RunningEllipse", "Paused", "Inconsistent"};
    return names[int(state)];
}

// Derives the state from what the form shows and runs, not from a variable of the form. The
// selected kind of orbit plays no part: Ready and Paused are the same for circle and ellipse.
RunState StateOf(const TForm1& form) {
    const bool circle = form.Timer1->Enabled;
    const bool ellipse = form.Timer4->Enabled;
    const bool stop = form.Button3->Visible;
    const bool weiter = form.Button7->Visible;
    // Exactly one of the two buttons is offered at any time, and at most one timer runs.
    if (stop == weiter || (circle && ellipse)) {
        return RunState::Inconsistent;
    }
    // A running timer goes with a visible stop button; if Button7 is offered instead, the
    // combination is Inconsistent.
    if (circle) {
        return stop ? RunState::RunningCircle : RunState::Inconsistent;
    }
    if (ellipse) {
        return stop ? RunState::RunningEllipse : RunState::Inconsistent;
    }
    // No timer runs here, so the button alone decides: with Button3 visible the form is Ready,
    // with Button7 visible it is Paused.
    return stop ? RunState::Ready : RunState::Paused;
}

bool IsBlack(const TSurface& picture, int x, int y) {
    return picture.Pixel(x, y) == Black;
}

// The dots of the start-up circle the scene shows, and those a disc covers.
struct TCircleDots {
    // Counts dots, not distinct pixels: two dots that fall on the same grey pixel add two. That is
    // why Shown and Covered can be expected to add up to the full 800.
    int Shown = 0;
    int Covered = 0;
};

// Takes the orbit from the form's own state and lets the oracle compute the dots, so the expected
// places do not come from the drawing code under test.
TCircleDots StartUpCircle(const TShownForm& shown) {
    const TForm1& form = shown.Form;
    const oracle::TOrbit circle{form.State.PlanetOrbitRadius, form.State.Eccentricity,
                                form.State.PeriastronAngle, false};
    TCircleDots dots;
    for (const TPoint p : oracle::PathDots(circle, form.State.Inclination, form.State.ViewAngle)) {
        // The whole bounding rectangle counts as covered, corners included. The dots there must be
        // left out of Shown because the planet's disc is grey too and would pass for a dot.
        if (form.Shape1->Bounds().Contains(p) || form.Shape2->Bounds().Contains(p)) {
            ++dots.Covered;
            continue;
        }
        dots.Shown += shown.Scene().Pixel(p.X, p.Y) == Grey ? 1 : 0;
    }
    return dots;
}

} // namespace

TEST_CASE(startUpState) {
    TShownForm shown;
    const TForm1& form = shown.Form;
    CHECK_EQ(NameOf(StateOf(form)), NameOf(RunState::Ready));
    CHECK(!form.Button7->Visible);
    CHECK(!form.Timer2->Enabled && !form.Timer3->Enabled);
    CHECK(!form.Panel3->Visible && !form.Panel5->Visible);
    // The discs are centred on their projected points: 425 + 14 / 2 = 432 and 243 + 7 = 250 for
    // the planet, 202 + 30 = 232 and 220 + 30 = 250 for the star.
    CHECK(form.Shape2->Bounds() == (TRect{425, 243, 14, 14}));
    CHECK(form.Shape1->Bounds() == (TRect{202, 220, 60, 60}));
    CHECK(form.Image1->Pen == core::DiagramOrigin);
    // The 90 degrees shown in Edit1, in radians: pi / 2.
    CHECK_EQ(form.State.Inclination, 1.5707963267948966);
    CHECK(L(form.State.Phase) == 0);
    CHECK_EQ(form.Edit1->Text, std::string("90"));
    CHECK_EQ(form.Edit2->Text, std::string("10"));
    CHECK_EQ(form.Edit3->Text, std::string("0,4"));
    CHECK_EQ(form.Edit4->Text, std::string("0\u00b0"));

    // The dotted circle is there wherever no disc covers it; no frame, no barycentre mark.
    const TCircleDots dots = StartUpCircle(shown);
    CHECK_EQ(dots.Shown, 800 - dots.Covered);
    // The planet stands on its own orbit, so some dots must be covered; zero would mean that the
    // discs or the dots are misplaced.
    CHECK(dots.Covered > 0);
    // Above the telescope picture, whose lettering is silver too.
    int marked = 0;
    // Stops at row 575, since the telescope picture begins at 576, and leaves out the outermost
    // columns. Silver would be the plane frame, blue the barycentre mark.
    for (int y = 1; y < 576; ++y) {
        for (int x = 1; x < 499; ++x) {
            const core::TColour c = shown.Scene().Pixel(x, y);
            marked += c == Silver || c == Blue ? 1 : 0;
        }
    }
    CHECK_EQ(marked, 0);
    CHECK(form.Image1->Picture().Pixel(100, 100) == DiagramGrey);
}

TEST_CASE(eccentricityUsesTheUsersDecimalSeparator) {
    struct TRow {
        const char* Separator;
        const char* AtStart;
        const char* At45;
    };
    const std::vector<TRow> rows = {{",", "0,4", "0,45"}, {".", "0.4", "0.45"}};
    for (const TRow& row : rows) {
        // Each row needs its own form, because the separator is handed over when the form is built
        // and the text set at start-up must already use it.
        TShownForm shown(support::TSeparator{row.Separator});
        TForm1& form = shown.Form;
        CHECK_EQ(form.Edit3->Text, std::string(row.AtStart));
        // The bar counts hundredths: 45 gives 0.45. The starting text has one decimal only, so a
        // trailing zero is not written.
        shown.Move(*form.ScrollBar3, 45, &TForm1::ScrollBar3Change);
        CHECK_EQ(form.Edit3->Text, std::string(row.At45));
    }
}

TEST_CASE(transitions) {
    using R = RunState;
    struct TRow {
        R From;
        const char* Event;
        R To;
    };
    // "Stop" has no row from Paused, and "Weiter" has one from Paused only, because the button
    // concerned is hidden in the other states. For "Zurück" the first column is the state before
    // "Info" was opened, since the event runs both handlers.
    const std::vector<TRow> rows = {
        {R::Ready, "Start", R::RunningCircle},
        {R::RunningCircle, "Start", R::RunningCircle},
        {R::RunningEllipse, "Start", R::RunningEllipse},
        {R::Paused, "Start", R::RunningCircle},
        {R::Ready, "Stop", R::Paused},
        {R::RunningCircle, "Stop", R::Paused},
        {R::RunningEllipse, "Stop", R::Paused},
        {R::Paused, "Weiter", R::RunningCircle},
        {R::Ready, "Info", R::Ready},
        {R::RunningCircle, "Info", R::Ready},
        {R::RunningEllipse, "Info", R::RunningEllipse},
        {R::Paused, "Info", R::Paused},
        {R::Ready, "Zurück", R::Ready},
        // "Zurück" resumes nothing that "Info" stopped.
        {R::RunningCircle, "Zurück", R::Ready},
        {R::RunningEllipse, "Zurück", R::RunningEllipse},
        {R::Paused, "Zurück", R::Paused},
        {R::Ready, "Kind", R::Ready},
        {R::RunningCircle, "Kind", R::Ready},
        {R::RunningEllipse, "Kind", R::Ready},
        {R::Paused, "Kind", R::Paused},
    };
    for (const TRow& row : rows) {
        const std::string name = std::string(NameOf(row.From)) + " " + row.Event;
        TShownForm shown;
        TForm1& form = shown.Form;
        // The kind must be chosen before the start, as choosing another kind ends a run. Paused
        // needs no run at all: "Stop" on a Ready form already leads there.
        if (row.From == R::RunningEllipse) {
            shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
            shown.Run(&TForm1::Button1Click);
        } else if (row.From == R::RunningCircle) {
            shown.Run(&TForm1::Button1Click);
        } else if (row.From == R::Paused) {
            shown.Run(&TForm1::Button3Click);
        }
        // Checks the starting state first, so that a failed set-up is not mistaken for a wrong
        // transition.
        CHECK_MSG(StateOf(form) == row.From, name << ": from " << NameOf(StateOf(form)));
        // Read before the event, because "Kind" changes the selection and has to click the button
        // that is not selected yet.
        const bool ellipse = form.RadioButton4->Checked;
        const std::string event = row.Event;

        if (event == "Start") {
            shown.Run(&TForm1::Button1Click);
        } else if (event == "Stop") {
            shown.Run(&TForm1::Button3Click);
        } else if (event == "Weiter") {
            shown.Run(&TForm1::Button7Click);
        } else if (event == "Info") {
            shown.Run(&TForm1::Button8Click);
            CHECK_MSG(form.Panel3->Visible, name);
        } else if (event == "Zurück") {
            shown.Run(&TForm1::Button8Click);
            // Taken after "Info" and before the return, so the check below shows that going back
            // by itself neither starts nor stops the ellipse.
            const bool ellipseRan = form.Timer4->Enabled;
            shown.Run(&TForm1::Button9Click);
            CHECK_MSG(!form.Panel3->Visible, name);
            CHECK_MSG(form.Timer4->Enabled == ellipseRan, name);
        } else if (event == "Kind") {
            CHECK_MSG(ellipse ? shown.Click(*form.RadioButton3, &TForm1::RadioButton3Click)
                              : shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click),
                      name);
        }
        CHECK_MSG(StateOf(form) == row.To, name << ": to " << NameOf(StateOf(form)));
    }
}

// "Start" while the circle runs begins the curve and the orbit again, and leaves the running
// timer as it was: not started anew.
TEST_CASE(startDuringARunRestartsWithoutRestartingTheTimer) {
    TShownForm shown;
    TForm1& form = shown.Form;
    shown.Run(&TForm1::Button1Click);
    // Moves phase, pen and curve away from their starting values; without these ticks the checks
    // for a reset below would hold even if "Start" reset nothing.
    for (int i = 0; i < 30; ++i) {
        shown.Run(&TForm1::Timer1Timer);
    }
    const unsigned starts = form.Timer1->Starts;
    shown.Run(&TForm1::Button1Click);
    CHECK(form.Timer1->Enabled);
    CHECK_EQ(form.Timer1->Starts, starts);
    CHECK(L(form.State.Phase) == 0);
    CHECK_EQ(form.State.TrueAnomaly, 0.0);
    CHECK(form.Image1->Pen == core::DiagramOrigin);
    CHECK(form.Image1->Picture().Pixel(40, 170) == DiagramGrey);
    // The next tick draws in column 28 again, the first of the sweep, instead of going on from
    // where the thirty ticks had come to.
    shown.Run(&TForm1::Timer1Timer);
    CHECK(IsBlack(form.Image1->Picture(), 28, 166));
}

TEST_CASE(circularTickPlacesBeforeAdvancing) {
    TShownForm shown;
    TForm1& form = shown.Form;
    shown.Run(&TForm1::Button1Click);
    shown.Run(&TForm1::Timer1Timer);
    // The first tick shows the planet at phase 0 and the velocity of phase 0 at x = 28.
    CHECK(form.Shape2->Left() == 425 && form.Shape2->Top() == 243);
    // One step is pi / 200, so 400 ticks make a full turn. The phase has already moved on although
    // the disc still stands at phase 0.
    CHECK_CLOSE(double(form.State.Phase), 0.015707963267948966);
    CHECK(form.Image1->Pen == (TPoint{28, 166}));
    CHECK(IsBlack(form.Image1->Picture(), 28, 166));
    // The first stroke climbs almost upright to (28, 166), so at row 190 it may lie in either of
    // the two columns.
    CHECK(IsBlack(form.Image1->Picture(), 27, 190) || IsBlack(form.Image1->Picture(), 28, 190));
    shown.Run(&TForm1::Timer1Timer);
    // Works on a copy, since the form's phase is already two steps on. The second tick placed the
    // bodies before advancing, so they belong to one step, and the copy is set back to that.
    orbit::TOrbitState expected = form.State;
    expected.Phase = orbit::PhaseStep;
    orbit::ComputeCircularPositions(expected);
    const TPoint planet =
        oracle::Project(expected.Inclination, expected.ViewAngle, double(expected.PlanetPos.x),
                        double(expected.PlanetPos.y), 0);
    const TRect disc = form.Shape2->Bounds();
    CHECK(disc.Left + disc.Width / 2 == planet.X && disc.Top + disc.Height / 2 == planet.Y);
    // The same from the formulas: the bodies stand at the angle of one step.
    const std::string off = oracle::BodiesOff(form.State, oracle::Pi / 200, 1, 10);
    CHECK_MSG(off.empty(), off);
}

TEST_CASE(ellipticalTickAdvancesBeforePlacing) {
    TShownForm shown;
    TForm1& form = shown.Form;
    shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
    shown.Run(&TForm1::Button1Click);
    shown.Run(&TForm1::Timer4Timer);
    CHECK_CLOSE(form.State.TrueAnomaly, 0.0639848272790774);
    orbit::TOrbitState expected = form.State;
    // Unlike in the circular case, nothing is set back: the anomaly was advanced first, so the
    // current state is the one the disc was placed from.
    orbit::ComputeEllipticPositions(expected);
    const TPoint planet =
        oracle::Project(expected.Inclination, expected.ViewAngle, double(expected.PlanetPos.x),
                        double(expected.PlanetPos.y), 0);
    CHECK(form.State.PlanetScreen.X == planet.X && form.State.PlanetScreen.Y == planet.Y);
    CHECK(form.Shape2->Left() == planet.X - 7 && form.Shape2->Top() == planet.Y - 7);
    // Velocity -15.25 at scale 1: 31 pixels below the axis.
    CHECK(form.Image1->Pen == (TPoint{28, 233}));
}

TEST_CASE(sweepWrapsOn801stTickAndStartsAgainAtTheOrigin) {
    TShownForm shown;
    TForm1& form = shown.Form;
    // A copy, not a reference, so it keeps the empty diagram while the run draws over the form's
    // picture.
    const TSurface clean = form.Image1->Picture();
    shown.Run(&TForm1::Button1Click);
    // Tick 1 draws at x = 28 and tick 800 at 467. The 800 steps of pi / 200 add up to 4 pi, two
    // full turns.
    for (int tick = 1; tick <= 800; ++tick) {
        shown.Run(&TForm1::Timer1Timer);
    }
    CHECK_EQ(form.Image1->Pen.X, 467);
    // Without this, the comparison after the wrap would also hold if no tick had ever drawn.
    CHECK(form.Image1->Picture() != clean);
    // This tick only clears the picture and resets phase and pen. The point of phase 0 is drawn by
    // the tick after it.
    shown.Run(&TForm1::Timer1Timer);
    CHECK(L(form.State.Phase) == 0);
    CHECK(form.Image1->Pen == core::DiagramOrigin);
    CHECK(form.Image1->Picture() == clean);
    shown.Run(&TForm1::Timer1Timer);
    CHECK(form.Image1->Pen == (TPoint{28, 166}));
    CHECK(IsBlack(form.Image1->Picture(), 28, 166));
}

// The activation step fills the first two fields, lets the first paint happen and dots the
// path, once: coming back to the window must not run it again (which stops the circle).
TEST_CASE(activationRunsOnce) {
    // Shows the form without activating it, so the state before the activation step can be seen:
    // two empty fields and no dots.
    TShownForm shown(false);
    TForm1& form = shown.Form;
    CHECK(!form.Activated());
    CHECK_EQ(form.Edit1->Text, std::string());
    CHECK_EQ(form.Edit2->Text, std::string());
    CHECK_EQ(StartUpCircle(shown).Shown, 0);
    form.Activate();
    form.Panel1->Flush();
    CHECK(form.Activated());
    CHECK_EQ(shown.FrontEnd.PendingEventRuns, 1);
    CHECK_EQ(form.Edit1->Text, std::string("90"));
    CHECK_EQ(form.Edit2->Text, std::string("10"));
    const TCircleDots dots = StartUpCircle(shown);
    CHECK_EQ(dots.Shown, 800 - dots.Covered);
    CHECK(!form.Timer1->Enabled);

    shown.Run(&TForm1::Button1Click);
    // Ends the case if the circle does not run, because the second activation proves nothing
    // unless there is a run it could stop.
    REQUIRE(form.Timer1->Enabled);
    const unsigned starts = form.Timer1->Starts;
    form.Activate();
    CHECK(form.Timer1->Enabled);
    CHECK_EQ(form.Timer1->Starts, starts);
    CHECK_EQ(shown.FrontEnd.PendingEventRuns, 1);
    CHECK(form.Activated());
}

TEST_CASE(endeClosesTheWindow) {
    for (const bool ellipse : {false, true}) {
        TShownForm shown;
        TForm1& form = shown.Form;
        if (ellipse) {
            shown.Click(*form.RadioButton4, &TForm1::RadioButton4Click);
        }
        shown.Run(&TForm1::Button1Click);
        CHECK(form.Timer1->Enabled || form.Timer4->Enabled);
        CHECK(!shown.FrontEnd.Closed);
        shown.Run(&TForm1::Button2Click);
        CHECK_MSG(shown.FrontEnd.Closed, (ellipse ? "ellipse" : "circle"));
        CHECK_MSG(!form.Timer1->Enabled, (ellipse ? "ellipse" : "circle"));
    }
}

TEST_CASE(clipboardGetsTheWholePicture) {
    TShownForm shown;
    TForm1& form = shown.Form;
    // Inclination -90 at scale 3: the curve starts 109 pixels below the axis, behind the
    // track-bar panel.
    shown.Move(*form.ScrollBar1, -90, &TForm1::ScrollBar1Change);
    shown.Move(*form.TrackBar1, 1, &TForm1::TrackBar1Change);
    shown.Run(&TForm1::Button1Click);
    // The sweep averages (467 - 28) / 799, about 0.55 pixels a tick, so 120 ticks reach roughly x
    // = 93, past the panel's right edge at 56.
    for (int tick = 0; tick < 120; ++tick) {
        shown.Run(&TForm1::Timer1Timer);
    }
    shown.Run(&TForm1::Button3Click);
    shown.Run(&TForm1::Button4Click);
    CHECK_EQ(shown.FrontEnd.ClipboardRequests, 1);
    CHECK(shown.FrontEnd.Errors.empty());
    // Must stop the case on failure, as front() on an empty vector is undefined.
    REQUIRE(shown.FrontEnd.Clipboard.size() == 1);
    const TSurface& copy = shown.FrontEnd.Clipboard.front();
    CHECK(copy.Width() == 488 && copy.Height() == 408);
    CHECK(copy == form.Image1->Picture());
    // Under the track-bar panel (picture x 32..56, y 304..400) the copy holds the curve.
    int curveUnderPanel = 0;
    // The axis lies at y = 202, so the curve starts near 202 + 109 = 311, inside these rows, and
    // climbs out of them as the velocity falls.
    for (int y = 304; y <= 400; ++y) {
        for (int x = 32; x <= 56; ++x) {
            curveUnderPanel += IsBlack(copy, x, y) ? 1 : 0;
        }
    }
    CHECK(curveUnderPanel > 0);
}

TEST_CASE(refusedClipboardIsReportedAndChangesNothing) {
    TShownForm shown;
    TForm1& form = shown.Form;
    shown.FrontEnd.ClipboardRefuses = true;
    // The copy is asked for in the middle of a run, so the checks can show that a refusal disturbs
    // neither the timer nor the curve.
    shown.Run(&TForm1::Button1Click);
    shown.Run(&TForm1::Timer1Timer);
    const TSurface picture = form.Image1->Picture();
    shown.Run(&TForm1::Button4Click);
    CHECK_EQ(shown.FrontEnd.ClipboardRequests, 1);
    REQUIRE(shown.FrontEnd.Errors.size() == 1);
    CHECK_EQ(shown.FrontEnd.Errors.front(),
             std::string("Zwischenablage kann nicht ge\u00f6ffnet werden"));
    CHECK(shown.FrontEnd.Clipboard.empty());
    CHECK(form.Image1->Picture() == picture);
    // The pen must stay where the tick left it, or the next stroke would not join the curve.
    CHECK(form.Image1->Pen == (TPoint{28, 166}));
    CHECK(form.Timer1->Enabled);
}

CHECK_MAIN
