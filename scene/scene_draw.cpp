// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_draw.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace scene::inline STERNPENDEL_EXTENDED_ABI {

using orbit::Extended;
using orbit::Round;

namespace {

// Loop bounds of the orbit path: not two pi, so that the circle gets exactly 800 dots.
constexpr Extended PathBound = 6.283L;
constexpr Extended CircleStep = 0.00785398163397448309615660845819875721L; // pi/400
// The loop adds this until t passes PathBound, so an ellipse gets 3142 dots: the last is drawn at
// t = 6.282, and the next value, 6.284, ends it.
constexpr Extended EllipseStep = 0.002L;

// Perspective divide around the scene centre (250, 250). A point at depth 0 keeps its size: h =
// 100, z1 = 50 gives (350, 200). Greater depth raises u and pulls the point towards the centre.
// Height is subtracted because screen y grows downwards. A depth of -EyeDistance would make u
// zero, so callers must stay clear of it.
QPoint ScreenPoint(Extended h, Extended d, Extended z1) {
    const Extended u = d / EyeDistance + 1;
    return {Round(h / u + 250), Round(250 - z1 / u)};
}

} // namespace

// The sines and cosines are taken once here, so a projection can serve a whole loop of points, but
// it does not follow later changes to the state's angles.
TProjection::TProjection(const orbit::TOrbitState& state)
    : Inclination(orbit::SinCos(state.Inclination)), View(orbit::SinCos(state.ViewAngle)) {}

// Tilts the point about the x axis by the inclination, then turns the result about the vertical
// axis by the view angle; swapping the two gives a different picture. With both angles 0, (100, 0,
// 0) lands on (350, 250). At a view angle of a quarter turn, x becomes pure depth.
QPoint TProjection::Project(double x, double y, double z) const {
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

QPoint ProjectPoint(const orbit::TOrbitState& state, double x, double y, double z) {
    return TProjection(state).Project(x, y, z);
}

// Commits after its single dot, which suits a path that grows point by point; DrawOrbitPath
// commits once for the whole curve instead.
void PlotPathDot(TScenePanel& panel, const orbit::TOrbitState& state, double x, double y,
                 double z) {
    const QPoint p = ProjectPoint(state, x, y, z);
    panel.SetPixel(p.x(), p.y(), PathColour);
    panel.CommitDirect();
}

void PlacePlanet(TScenePanel& panel, TShape& planetDisc, orbit::TOrbitState& state, double x,
                 double y, double z, int inclinationPosition) {
    const QPoint p = ProjectPoint(state, x, y, z);
    state.PlanetScreen = {p.x(), p.y()};
    DrawBarycentreMark(panel, inclinationPosition);
    // The shape is positioned by its top left corner, so the radius is taken off to centre the
    // disc on the projected point.
    planetDisc.SetLeft(state.PlanetScreen.X - state.PlanetRadius);
    planetDisc.SetTop(state.PlanetScreen.Y - state.PlanetRadius);
}

void PlaceStar(TShape& starDisc, orbit::TOrbitState& state, double x, double y, double z) {
    const QPoint p = ProjectPoint(state, x, y, z);
    state.StarScreen = {p.x(), p.y()};
    starDisc.SetLeft(state.StarScreen.X - 30);
    starDisc.SetTop(state.StarScreen.Y - 30);
}

void DrawBarycentreMark(TScenePanel& panel, int inclinationPosition) {
    // Only when the orbit faces the viewer does the barycentre lie on the scene centre.
    if (std::abs(inclinationPosition) < 90) {
        return;
    }
    QPainter& canvas = panel.BeginDirect();
    canvas.setPen(QPen(QColor::fromRgb(MarkColour), 2));
    canvas.setBrush(Qt::black);
    canvas.drawEllipse(QRect(248, 248, 4, 4));
    // The area must cover the pen as well as the ellipse: the outline reaches from 247 to 253, and
    // this rectangle spans 246 to 254.
    panel.EndDirect(QRect(246, 246, 8, 8));
}

void DrawOrbitPath(TScenePanel& panel, const orbit::TOrbitState& state, orbit::OrbitKind kind) {
    const Extended radius = state.PlanetOrbitRadius;
    const TProjection projection(state);
    if (kind == orbit::OrbitKind::Circle) {
        double t = 0;
        do {
            const auto [sin, cos] = orbit::SinCos(t);
            const double x = static_cast<double>(cos * radius);
            const double y = static_cast<double>(sin * radius);
            t = static_cast<double>(t + CircleStep);
            const QPoint p = projection.Project(x, y, 0);
            panel.SetPixel(p.x(), p.y(), PathColour);
        } while (!(t > PathBound));
    } else {
        const Extended e = state.Eccentricity;
        const Extended w = state.PeriastronAngle;
        double t = 0;
        do {
            // This reduces to (1 - e) / (1 + e cos t), so the orbit radius is the greatest
            // distance from the focus, not the semi-major axis. For e = 0.5, r runs from 1/3 at t
            // = 0 to 1 at t = pi. The eccentricity must stay below 1.
            const double r =
                static_cast<double>((1 / (e + 1)) * (1 - e * e) / (orbit::Cos(t) * e + 1));
            const Extended distance = radius * r;
            // Adding w only to the direction, not to the cosine in r, turns the whole ellipse
            // within its plane.
            const auto [sin, cos] = orbit::SinCos(t + w);
            const double x = static_cast<double>(cos * distance);
            const double y = static_cast<double>(sin * distance);
            t = static_cast<double>(t + EllipseStep);
            const QPoint p = projection.Project(x, y, 0);
            panel.SetPixel(p.x(), p.y(), PathColour);
        } while (!(t > PathBound));
    }
    panel.CommitDirect();
}

QRect DrawPlaneFrame(QPainter& canvas, orbit::TOrbitState& state) {
    // Unlike a projected point, every intermediate value of the frame is a whole pixel.
    const auto [si, ci] = orbit::SinCos(state.Inclination);
    const auto [sv, cv] = orbit::SinCos(state.ViewAngle);
    QPoint corners[4];
    for (int k = 0; k < 4; ++k) {
        const orbit::TIntVector3& c = state.FrameCorners[k];
        const int y1 = Round(ci * c.y - si * c.z);
        const int z1 = Round(si * c.y + ci * c.z);
        const int h = Round(cv * c.x - sv * y1);
        const int d = Round(sv * c.x + cv * y1);
        // Keeps the rotated corner before the perspective divide, so these are not screen
        // coordinates.
        state.ProjectedFrame[k] = {h, d, z1};
        corners[k] = ScreenPoint(h, d, z1);
    }
    canvas.setPen(QPen(QColor::fromRgb(FrameColour), 1));
    canvas.setBrush(Qt::NoBrush);
    QRect area(corners[0], QSize(1, 1));
    for (int k = 0; k < 4; ++k) {
        // Neighbouring indices become edges and the modulo joins corner 3 to corner 0, so
        // FrameCorners must run around the outline.
        canvas.drawLine(corners[k], corners[(k + 1) % 4]);
        // A size of 1 by 1 matters: uniting with a null rectangle would leave the corner out of
        // the area.
        area |= QRect(corners[k], QSize(1, 1));
    }
    return area.adjusted(-1, -1, 1, 1);
}

void DrawPlaneFrame(TScenePanel& panel, orbit::TOrbitState& state) {
    QPainter& canvas = panel.BeginDirect();
    const QRect area = DrawPlaneFrame(canvas, state);
    panel.EndDirect(area);
}

void OrderBodies(const orbit::TOrbitState& state, TShape& starDisc, TShape& planetDisc) {
    // The star is always opposite the planet, so the sign of the planet's coordinate along
    // the view's depth decides which disc is nearer; ties go to the star in the front view
    // and to the planet in the side view.
    if (state.SceneRotated) {
        // At a view angle of a quarter turn depth equals x, so a positive x puts the planet behind
        // the star.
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

// OrderBodies compares a single coordinate, which matches depth only at these two angles. A
// TProjection built before this call keeps the old angle.
void SnapViewAngle(orbit::TOrbitState& state) {
    state.ViewAngle = state.SceneRotated ? static_cast<double>(orbit::HalfPi) : 0.0;
}

} // namespace scene::inline STERNPENDEL_EXTENDED_ABI
