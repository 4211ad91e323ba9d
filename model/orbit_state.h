// SPDX-License-Identifier: GPL-3.0-or-later
// TOrbitState: every value of the simulation, owned by the main window for its whole life.
#pragma once

#include "numeric.h"

#include <cstdint>
#include <vector>

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

// The selected orbit; never stored, always read from the window's radio buttons.
enum class OrbitKind { Circle, Ellipse };

struct TIntPoint {
    int X = 0;
    int Y = 0;
};

struct TExtendedPoint {
    Extended x = 0;
    Extended y = 0;
};

struct TIntVector3 {
    int x = 0;
    int y = 0;
    int z = 0;
};

// A plain RGB bitmap (opaque pixel words in the core's order, rows top to bottom), so that the
// model stays free of any toolkit; the diagram wraps it without copying.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

struct TOrbitState {
    int PlanetRadius = 0;
    TIntPoint PlanetScreen;
    TIntPoint StarScreen;
    bool SceneRotated = false;
    double Inclination = 0;
    double ViewAngle = 0;
    TBitmap SavedDiagram;
    double StarMass = 0;
    double PlanetMass = 0;
    double StarOrbitRadius = 0;
    double PlanetOrbitRadius = 0;
    Extended Phase = 0;
    TExtendedPoint PlanetPos;
    Extended BodyZ = 0;
    TExtendedPoint StarPos;
    double RadialVelocity = 0;
    TIntVector3 ProjectedFrame[4];
    TIntVector3 FrameCorners[4];
    double TrueAnomaly = 0;
    double RadiusFactor = 0;
    double AngularRate = 0;
    double Eccentricity = 0;
    double PeriastronAngle = 0;
    double DiagramScale = 0;
};

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
