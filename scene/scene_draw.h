// SPDX-License-Identifier: GPL-3.0-or-later
// The perspective projection of the model onto the scene, and what is drawn there: the two
// discs, the dotted orbit, the frame of the orbital plane and the barycentre mark.
#pragma once

#include "orbit_state.h"
#include "scene_panel.h"

#include <QPoint>
#include <QRect>

class QPainter;

namespace scene::inline STERNPENDEL_EXTENDED_ABI {

inline constexpr QPoint SceneCentre{250, 250};
inline constexpr int EyeDistance = 2000;
inline constexpr QRgb PathColour = 0xff808080;  // grey
inline constexpr QRgb FrameColour = 0xffc0c0c0; // silver
inline constexpr QRgb MarkColour = 0xff0000ff;  // blue

// The rotations of the current inclination and view angle, for projecting many points.
class TProjection {
public:
    explicit TProjection(const orbit::TOrbitState& state);
    QPoint Project(double x, double y, double z) const;

private:
    orbit::TSinCos Inclination;
    orbit::TSinCos View;
};

// The integer screen point of a model point, under the current inclination and view angle.
QPoint ProjectPoint(const orbit::TOrbitState& state, double x, double y, double z);

void PlotPathDot(TScenePanel& panel, const orbit::TOrbitState& state, double x, double y, double z);
void PlacePlanet(TScenePanel& panel, TShape& planetDisc, orbit::TOrbitState& state, double x,
                 double y, double z, int inclinationPosition);
void PlaceStar(TShape& starDisc, orbit::TOrbitState& state, double x, double y, double z);
void DrawBarycentreMark(TScenePanel& panel, int inclinationPosition);
void DrawOrbitPath(TScenePanel& panel, const orbit::TOrbitState& state, orbit::OrbitKind kind);

// Draws the frame onto the given canvas and returns the area it touched.
QRect DrawPlaneFrame(QPainter& canvas, orbit::TOrbitState& state);
// The same, drawn directly over what the scene shows now.
void DrawPlaneFrame(TScenePanel& panel, orbit::TOrbitState& state);

void OrderBodies(const orbit::TOrbitState& state, TShape& starDisc, TShape& planetDisc);
void SnapViewAngle(orbit::TOrbitState& state);

} // namespace scene::inline STERNPENDEL_EXTENDED_ABI
