// SPDX-License-Identifier: GPL-3.0-or-later
// The perspective projection of the model onto the scene, and what is drawn there: the two
// discs, the dotted orbit, the frame of the orbital plane and the barycentre mark.
#pragma once

#include "orbit_state.h"
#include "scene.h"

#include <vector>

namespace core::inline STERNPENDEL_EXTENDED_ABI {

inline constexpr TPoint SceneCentre{250, 250};
inline constexpr int EyeDistance = 2000;
inline constexpr TColour PathColour = Rgb(128, 128, 128);  // grey
inline constexpr TColour FrameColour = Rgb(192, 192, 192); // silver
inline constexpr TColour MarkColour = Rgb(0, 0, 255);      // blue
// The barycentre mark: a blue ring around the scene centre.
inline constexpr TRect MarkBounds{SceneCentre.X - 3, SceneCentre.Y - 3, 6, 6};
inline constexpr int MarkWidth = 2;

// An extended value as the sum of two doubles, or any value known to twice a double's precision.
struct TSplitExtended {
    double High;
    double Low;
};

// The rotations of the current inclination and view angle, for projecting many points.
class TProjection {
public:
    explicit TProjection(const orbit::TOrbitState& state);
    TPoint Project(double x, double y, double z) const;

    // The projection in its two steps: the tilt by the inclination, then the turn by the view
    // angle with the perspective; a point's tilt may be kept while only the view changes.
    struct TTilted {
        double Y1;
        double Z1;
    };
    TTilted Tilt(double y, double z) const;
    TPoint Turn(double x, TTilted tilted) const;

    // Each step's two ways: all in the extended type; and in doubles, which fails where it
    // cannot be sure of the same result (it then leaves its output unspecified). The tilt in
    // doubles takes points of the orbital plane only (z = 0).
    TTilted TiltExtended(double y, double z) const;
    bool TiltInDoubles(double y, double z, TTilted& tilted) const;
    TPoint TurnExtended(double x, TTilted tilted) const;
    bool TurnInDoubles(double x, TTilted tilted, TPoint& point) const;

    // A point of the orbital plane tilted by plain products of doubles: within 2^-51 of each
    // exact value, which the turn in doubles allows for; not for the turn in the extended type.
    TTilted TiltPlain(double y) const;

    // Many points turned in doubles under one bound for all, worked out once: for points of
    // the orbital plane whose coordinates lie within `reach` of the centre and within `spread`
    // of the extended arithmetic's, tilted exactly or plainly. A point outside fails.
    struct TTurnLimits {
        double Reach;  // a tilted value at most
        double Pixels; // a whole offset or depth at most
        double Turn;   // how far from a whole pixel an offset or depth may lie and round surely
        double Screen; // the same for a column or a row
    };
    static TTurnLimits LimitsFor(double reach, double spread);
    bool TurnInDoubles(double x, TTilted tilted, const TTurnLimits& limits, TPoint& point) const;

private:
    orbit::TSinCos Inclination;
    orbit::TSinCos View;
    double ViewSin;
    double ViewCos;
    TSplitExtended InclinationSin;
    TSplitExtended InclinationCos;
    TSplitExtended InclinationSinHalves; // the high parts' halves
    TSplitExtended InclinationCosHalves;
};

// The integer screen point of a model point, under the current inclination and view angle.
TPoint ProjectPoint(const orbit::TOrbitState& state, double x, double y, double z);

void PlotPathDot(TScene& scene, const orbit::TOrbitState& state, double x, double y, double z);
void PlacePlanet(TScene& scene, TSceneChild& planetDisc, orbit::TOrbitState& state, double x,
                 double y, double z, int inclinationPosition);
void PlaceStar(TSceneChild& starDisc, orbit::TOrbitState& state, double x, double y, double z);
void DrawBarycentreMark(TScene& scene, int inclinationPosition);
void DrawOrbitPath(TScene& scene, const orbit::TOrbitState& state, orbit::OrbitKind kind);

// The dots of the orbit path in the orbital plane (z = 0), in drawing order: the extended
// arithmetic's, or with the extended type in software the ellipse's from plain doubles, each
// coordinate within `Spread` of the extended arithmetic's.
struct TOrbitPathPoints {
    std::vector<double> X;
    std::vector<double> Y;
    double Spread = 0;
    double Reach = 0; // the largest coordinate's size
};
// Computed anew only when the orbit's kind, radius, eccentricity or periastron angle changed;
// valid until the next call on the same thread.
const TOrbitPathPoints& PathPoints(const orbit::TOrbitState& state, orbit::OrbitKind kind);
// The path's dots on the scene, each where the extended arithmetic puts it; valid as above.
const std::vector<TPoint>& PathDots(const orbit::TOrbitState& state, orbit::OrbitKind kind);

// The ellipse's dots all in the extended type, each as the arithmetic rounds it: what the
// quicker ways of the software type must give, bit for bit.
TOrbitPathPoints EllipsePathExtended(const orbit::TOrbitState& state);

// Projects the frame's corners (kept in the state) and draws its four edges onto the canvas
// within `clip`; returns the area it touched.
TRect DrawPlaneFrame(TSurface& canvas, const TRect& clip, orbit::TOrbitState& state);
// The same, drawn directly over what the scene shows now.
void DrawPlaneFrame(TScene& scene, orbit::TOrbitState& state);

void OrderBodies(const orbit::TOrbitState& state, TSceneChild& starDisc, TSceneChild& planetDisc);
void SnapViewAngle(orbit::TOrbitState& state);

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
