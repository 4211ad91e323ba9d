// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the model as tst_sweep drives it: start-up, a circular sweep, the handlers'
// repositioning, an elliptical sweep; built once with each extended type.
#include "model_trace.h"

#include "oracle.h"
#include "scene_draw.h"
#include "started_up.h"

namespace trace::STERNPENDEL_EXTENDED_ABI {

namespace {

using namespace orbit;

// The view angle of the side view; the front view is the angle 0.
constexpr double HalfPiDouble = 1.5707963267948966;

TOrbitState StartedUp(const TPositions& at) {
    return support::StartedUp({.Inclination = at[Inclination],
                               .Mass = at[Mass],
                               .Eccentricity = at[Eccentricity],
                               .Periastron = at[Periastron],
                               .Scale = at[Scale]});
}

// Appends to the trace in a fixed order, because the runs of the two builds are compared side by
// side. It keeps references only, so the state and the trace must outlive it.
class TRecorder {
public:
    // A projection takes the view angle the state has when it is built. Front therefore uses the
    // angle the state arrives with, the angle is turned for Side, and it goes back to 0 for the
    // steps that follow.
    TRecorder(TOrbitState& state, TModelTrace& trace) : State(state), Trace(trace) {
        Front = core::TProjection(State);
        State.ViewAngle = HalfPiDouble;
        Side = core::TProjection(State);
        State.ViewAngle = 0;
    }

    // The bodies' screen points in both views and the point the diagram draws to.
    void Tick() {
        // Eight integers per tick: planet then star in the front view, then the same in the side
        // view. The diagram point below makes it ten.
        for (const core::TProjection* view : {&Front, &Side}) {
            for (const TExtendedPoint& p : {State.PlanetPos, State.StarPos}) {
                const core::TPoint point =
                    view->Project(static_cast<double>(p.x), static_cast<double>(p.y),
                                  static_cast<double>(State.BodyZ));
                Trace.Values.push_back(point.X);
                Trace.Values.push_back(point.Y);
            }
        }
        const core::TPoint pen =
            oracle::DiagramPoint(State.Phase, State.DiagramScale, State.RadialVelocity);
        Trace.Values.push_back(pen.X);
        Trace.Values.push_back(pen.Y);
        Trace.Velocities.push_back(State.RadialVelocity);
    }

    void Frame() {
        core::TSurface canvas(500, 500);
        for (const double view : {0.0, HalfPiDouble}) {
            State.ViewAngle = view;
            // Drawn before the corners are read, so that they are the ones belonging to this view.
            const core::TRect area = core::DrawPlaneFrame(canvas, canvas.Rect(), State);
            for (const TIntVector3& corner : State.ProjectedFrame) {
                Trace.Values.insert(Trace.Values.end(), {corner.x, corner.y, corner.z});
            }
            Trace.Values.insert(Trace.Values.end(), {area.Left, area.Top, area.Width, area.Height});
        }
        State.ViewAngle = 0;
    }

private:
    TOrbitState& State;
    TModelTrace& Trace;
    // Built from State, which must stay declared above them; the constructor's body then replaces
    // both.
    core::TProjection Front{State};
    core::TProjection Side{State};
};

} // namespace

void Run(const TPositions& at, TModelTrace& trace) {
    TOrbitState state = StartedUp(at);
    TRecorder recorder(state, trace);
    trace.Values.push_back(state.PlanetRadius);
    trace.Texts = {InclinationText(at[Inclination]), PlanetMassText(at[Mass]),
                   EccentricityText(state, ","), PeriastronText(state)};
    recorder.Frame();
    recorder.Tick();
    for (int tick = 1; tick <= 801; ++tick) {
        StepCircularOrbit(state);
        recorder.Tick();
        // Recorded before the wrap, so the tick shows the phase as stepped. Counting from 1 keeps
        // the marker below zero: a wrap on tick 800 adds -800 after that tick's ten values.
        if (WrapPhase(state)) {
            trace.Values.push_back(-tick);
        }
    }
    RepositionAfterMassChange(state, OrbitKind::Circle);
    RepositionAfterFrameToggle(state, OrbitKind::Circle);
    recorder.Tick();

    ApplyEllipseParameters(state, at[Eccentricity], at[Periastron]);
    RepositionBodies(state, OrbitKind::Ellipse);
    recorder.Tick();
    // The elliptical sweep starts from zero, whatever phase the circular one ended on.
    state.Phase = 0;
    state.TrueAnomaly = 0;
    for (int tick = 1; tick <= 801; ++tick) {
        StepEllipticOrbit(state);
        recorder.Tick();
        WrapTrueAnomaly(state);
        // The offset keeps this marker apart from the phase's when both fall on one tick: tick 400
        // gives -10400 here and -400 below.
        if (state.TrueAnomaly == 0) {
            trace.Values.push_back(-10000 - tick);
        }
        if (WrapPhase(state)) {
            trace.Values.push_back(-tick);
        }
    }
    RepositionAfterMassChange(state, OrbitKind::Ellipse);
    RepositionAfterFrameToggle(state, OrbitKind::Ellipse);
    recorder.Tick();
}

core::TSurface OrbitPath(const TPositions& at, bool ellipse, bool sideView) {
    TOrbitState state = StartedUp(at);
    // Set before drawing, since the path is projected under the state's current view angle.
    state.ViewAngle = sideView ? HalfPiDouble : 0.0;
    core::TScene scene(500, 500);
    scene.Refresh();
    core::DrawOrbitPath(scene, state, ellipse ? OrbitKind::Ellipse : OrbitKind::Circle);
    scene.Flush();
    return scene.Surface();
}

} // namespace trace::STERNPENDEL_EXTENDED_ABI
