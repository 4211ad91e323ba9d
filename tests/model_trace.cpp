// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the model as tst_sweep drives it: start-up, a circular sweep, the handlers'
// repositioning, an elliptical sweep; built once with each extended type.
#include "model_trace.h"

#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "scene_draw.h"

#include <QPainter>

namespace trace::STERNPENDEL_EXTENDED_ABI {

namespace {

using namespace orbit;

// As the ViewAngle it gives the side view, while 0.0 gives the front view.
constexpr double HalfPiDouble = 1.5707963267948966;

// Each run begins from a fresh state, so nothing carries over between positions. The mass is
// applied a second time after the inclination, and both builds must keep the same sequence for
// their traces to be comparable.
TOrbitState StartedUp(const TPositions& at) {
    TOrbitState state;
    ApplyDiagramScale(state, at[Scale]);
    ApplyEllipseParameters(state, at[Eccentricity], at[Periastron]);
    state.AngularRate = 0.004;
    ApplyPlanetMass(state, at[Mass]);
    UpdatePlanetRadius(state);
    ComputeCircularPositions(state);
    SetFrameCorners(state);
    ApplyInclination(state, at[Inclination]);
    ApplyPlanetMass(state, at[Mass]);
    return state;
}

class TRecorder {
public:
    // Both projections are built once per run, Side while ViewAngle is briefly a quarter turn. The
    // inclination must therefore stay as StartedUp left it for as long as the recorder is used.
    TRecorder(TOrbitState& state, TModelTrace& trace) : State(state), Trace(trace) {
        Front = scene::TProjection(State);
        State.ViewAngle = HalfPiDouble;
        Side = scene::TProjection(State);
        State.ViewAngle = 0;
    }

    // The bodies' screen points in both views and the point the diagram draws to (the
    // expressions of PlotVelocity).
    void Tick() {
        // Traces are compared index by index, so the order is part of the result: planet then star
        // in the front view, the same in the side view, x before y. With the two diagram values
        // below, a tick adds ten entries.
        for (const scene::TProjection* view : {&Front, &Side}) {
            for (const TExtendedPoint& p : {State.PlanetPos, State.StarPos}) {
                const QPoint point =
                    view->Project(static_cast<double>(p.x), static_cast<double>(p.y),
                                  static_cast<double>(State.BodyZ));
                Trace.Values.push_back(point.x());
                Trace.Values.push_back(point.y());
            }
        }
        Trace.Values.push_back(Round(State.Phase * 35) + 27);
        // Screen y grows downwards, hence the minus sign: at a DiagramScale of 1 a velocity of 50
        // gives -100 + 202 = 102, above the zero line at 202.
        Trace.Values.push_back(
            Round((-2 * Extended(State.DiagramScale)) * Extended(State.RadialVelocity)) + 202);
        // Kept apart from Values because the comparison only counts differing velocities, whereas
        // one differing entry in Values fails it.
        Trace.Velocities.push_back(State.RadialVelocity);
    }

    void Frame() {
        QImage canvas(500, 500, QImage::Format_RGB32);
        for (const double view : {0.0, HalfPiDouble}) {
            State.ViewAngle = view;
            // The painter ends with each pass, before the next one opens on the same canvas; Qt
            // allows one active painter per image.
            QPainter painter(&canvas);
            scene::DrawPlaneFrame(painter, State);
            // The corners are read from the state after the draw call; the painted pixels are
            // dropped.
            for (const TIntVector3& corner : State.ProjectedFrame) {
                Trace.Values.insert(Trace.Values.end(), {corner.x, corner.y, corner.z});
            }
        }
        State.ViewAngle = 0;
    }

private:
    TOrbitState& State;
    TModelTrace& Trace;
    scene::TProjection Front{State};
    scene::TProjection Side{State};
};

} // namespace

// Values and Velocities are appended to, so the caller passes an empty trace.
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
        if (WrapPhase(state)) {
            // The wrap leaves its tick number as a negative entry, so a wrap one tick early or
            // late in one build shows up as a mismatch.
            trace.Values.push_back(-tick);
        }
    }
    RepositionAfterMassChange(state, OrbitKind::Circle);
    RepositionAfterFrameToggle(state, OrbitKind::Circle);
    recorder.Tick();

    ApplyEllipseParameters(state, at[Eccentricity], at[Periastron]);
    RepositionBodies(state, OrbitKind::Ellipse);
    recorder.Tick();
    // Both angles still hold what the circular part left; the elliptical sweep has to start from
    // 0.
    state.Phase = 0;
    state.TrueAnomaly = 0;
    for (int tick = 1; tick <= 801; ++tick) {
        StepEllipticOrbit(state);
        recorder.Tick();
        WrapTrueAnomaly(state);
        if (state.TrueAnomaly == 0) {
            // The offset tells this wrap from a phase wrap: on tick 300 it would record -10300,
            // the phase wrap -300.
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

// No tick is run here: the path is drawn from the start-up parameters alone, and the image is
// returned for a whole-image comparison.
QImage OrbitPath(const TPositions& at, bool ellipse, bool sideView) {
    TOrbitState state = StartedUp(at);
    state.ViewAngle = sideView ? HalfPiDouble : 0.0;
    scene::TScenePanel panel;
    panel.resize(500, 500);
    scene::DrawOrbitPath(panel, state, ellipse ? OrbitKind::Ellipse : OrbitKind::Circle);
    return panel.Render();
}

} // namespace trace::STERNPENDEL_EXTENDED_ABI
