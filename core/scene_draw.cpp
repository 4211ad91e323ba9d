// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_draw.h"

#include <cmath>
#include <cstdlib>

namespace core::inline STERNPENDEL_EXTENDED_ABI {

using orbit::Extended;
using orbit::Round;

namespace {

// Loop bounds of the orbit path: not two pi, so that the circle gets exactly 800 dots.
constexpr Extended PathBound = 6.283L;
constexpr Extended CircleStep = 0.00785398163397448309615660845819875721L; // pi/400
constexpr Extended EllipseStep = 0.002L;

TPoint ScreenPoint(Extended h, Extended d, Extended z1) {
    const Extended u = d / EyeDistance + 1;
    return {Round(h / u + SceneCentre.X), Round(SceneCentre.Y - z1 / u)};
}

// The corners of the frame as the current view shows them; every intermediate value is a
// whole pixel, unlike a projected point's.
void ProjectFrame(orbit::TOrbitState& state, TPoint (&corners)[4]) {
    const auto [si, ci] = orbit::SinCos(state.Inclination);
    const auto [sv, cv] = orbit::SinCos(state.ViewAngle);
    for (int k = 0; k < 4; ++k) {
        const orbit::TIntVector3& c = state.FrameCorners[k];
        const int y1 = Round(ci * c.y - si * c.z);
        const int z1 = Round(si * c.y + ci * c.z);
        const int h = Round(cv * c.x - sv * y1);
        const int d = Round(sv * c.x + cv * y1);
        state.ProjectedFrame[k] = {h, d, z1};
        corners[k] = ScreenPoint(h, d, z1);
    }
}

} // namespace

TProjection::TProjection(const orbit::TOrbitState& state)
    : Inclination(orbit::SinCos(state.Inclination)), View(orbit::SinCos(state.ViewAngle)) {}

TPoint TProjection::Project(double x, double y, double z) const {
    const Extended si = Inclination.Sin;
    const Extended ci = Inclination.Cos;
    const Extended sv = View.Sin;
    const Extended cv = View.Cos;
    const double y1 = static_cast<double>(ci * y - si * z);
    const double z1 = static_cast<double>(si * y + ci * z);
    // Horizontal offset and depth move in whole pixels; the height does not.
    const int h = Round(x * cv - y1 * sv);
    const int d = Round(x * sv + y1 * cv);
    return ScreenPoint(h, d, z1);
}

TPoint ProjectPoint(const orbit::TOrbitState& state, double x, double y, double z) {
    return TProjection(state).Project(x, y, z);
}

void PlotPathDot(TScene& scene, const orbit::TOrbitState& state, double x, double y, double z) {
    const TPoint p = ProjectPoint(state, x, y, z);
    scene.SetPixel(p.X, p.Y, PathColour);
}

void PlacePlanet(TScene& scene, TSceneChild& planetDisc, orbit::TOrbitState& state, double x,
                 double y, double z, int inclinationPosition) {
    const TPoint p = ProjectPoint(state, x, y, z);
    state.PlanetScreen = {p.X, p.Y};
    DrawBarycentreMark(scene, inclinationPosition);
    planetDisc.SetLeft(state.PlanetScreen.X - state.PlanetRadius);
    planetDisc.SetTop(state.PlanetScreen.Y - state.PlanetRadius);
}

void PlaceStar(TSceneChild& starDisc, orbit::TOrbitState& state, double x, double y, double z) {
    const TPoint p = ProjectPoint(state, x, y, z);
    state.StarScreen = {p.X, p.Y};
    starDisc.SetLeft(state.StarScreen.X - 30);
    starDisc.SetTop(state.StarScreen.Y - 30);
}

void DrawBarycentreMark(TScene& scene, int inclinationPosition) {
    // Only when the orbit faces the viewer does the barycentre lie on the scene centre.
    if (std::abs(inclinationPosition) < 90) {
        return;
    }
    scene.DrawDisc(MarkBounds, Rgb(0, 0, 0), MarkColour, MarkWidth);
}

void DrawOrbitPath(TScene& scene, const orbit::TOrbitState& state, orbit::OrbitKind kind) {
    const Extended radius = state.PlanetOrbitRadius;
    const TProjection projection(state);
    if (kind == orbit::OrbitKind::Circle) {
        double t = 0;
        do {
            const auto [sin, cos] = orbit::SinCos(t);
            const double x = static_cast<double>(cos * radius);
            const double y = static_cast<double>(sin * radius);
            t = static_cast<double>(t + CircleStep);
            const TPoint p = projection.Project(x, y, 0);
            scene.SetPixel(p.X, p.Y, PathColour);
        } while (!(t > PathBound));
    } else {
        const Extended e = state.Eccentricity;
        const Extended w = state.PeriastronAngle;
        double t = 0;
        do {
            const double r =
                static_cast<double>((1 / (e + 1)) * (1 - e * e) / (orbit::Cos(t) * e + 1));
            const Extended distance = radius * r;
            const auto [sin, cos] = orbit::SinCos(t + w);
            const double x = static_cast<double>(cos * distance);
            const double y = static_cast<double>(sin * distance);
            t = static_cast<double>(t + EllipseStep);
            const TPoint p = projection.Project(x, y, 0);
            scene.SetPixel(p.X, p.Y, PathColour);
        } while (!(t > PathBound));
    }
}

TRect DrawPlaneFrame(TSurface& canvas, const TRect& clip, orbit::TOrbitState& state) {
    TPoint corners[4];
    ProjectFrame(state, corners);
    TRect area;
    for (int k = 0; k < 4; ++k) {
        DrawLine(canvas, corners[k], corners[(k + 1) % 4], FrameColour, clip);
        area = area.United(Span(corners[k], corners[k]));
    }
    return area;
}

void DrawPlaneFrame(TScene& scene, orbit::TOrbitState& state) {
    TPoint corners[4];
    ProjectFrame(state, corners);
    for (int k = 0; k < 4; ++k) {
        scene.DrawLine(corners[k], corners[(k + 1) % 4], FrameColour);
    }
}

void OrderBodies(const orbit::TOrbitState& state, TSceneChild& starDisc, TSceneChild& planetDisc) {
    // The star is always opposite the planet, so the sign of the planet's coordinate along
    // the view's depth decides which disc is nearer; ties go to the star in the front view
    // and to the planet in the side view.
    if (state.SceneRotated) {
        if (state.PlanetPos.x > 0) {
            starDisc.BringToFront();
            planetDisc.SendToBack();
        } else {
            planetDisc.BringToFront();
        }
    } else {
        if (state.PlanetPos.y >= 0) {
            starDisc.BringToFront();
        } else {
            planetDisc.BringToFront();
        }
    }
}

void SnapViewAngle(orbit::TOrbitState& state) {
    state.ViewAngle = state.SceneRotated ? static_cast<double>(orbit::HalfPi) : 0.0;
}

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
