// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit model's published values, written once for the suites that check them: the state
// the window's start-up leaves (the controls at their initial positions), its first ticks on
// either orbit, and what each planet mass derives. Extended values are long double literals,
// converted to Extended where they are compared.
#pragma once

namespace published {

// After start-up (support::StartedUp()).
inline constexpr double Inclination = 1.5707963267948966; // 90 degrees
inline constexpr double StarMass = 100.0;
inline constexpr double PlanetMass = 10.0;
inline constexpr double StarOrbitRadius = -18.181818181818183;
inline constexpr double PlanetOrbitRadius = 181.8181818181818;
inline constexpr int PlanetRadius = 7;
inline constexpr double AngularRate = 0.004;
inline constexpr double Eccentricity = 0.4;
inline constexpr double PeriastronAngle = -3.14;
inline constexpr double DiagramScale = 1.0;

// The first circular tick places the bodies at phase 0, then advances the phase by pi/200.
inline constexpr double FirstCircularVelocity = 18.181818181818183;
inline constexpr double PhaseAfterOneTick = 0.015707963267948966;

// The second circular tick, to twelve digits.
struct TSecondCircularTick {
    long double PlanetX;
    long double PlanetY;
    long double StarX;
    long double StarY;
    long double Velocity;
};
inline constexpr TSecondCircularTick SecondCircularTick{181.795751360302L, 2.85587587487649L,
                                                        -18.1795751360302L, -0.285587587487649L,
                                                        18.1795751360302L};

// The first elliptical tick, to twelve digits but the true anomaly; the second one's.
inline constexpr double FirstEllipticalTrueAnomaly = 0.0639848272790774;
inline constexpr long double FirstEllipticalRadiusFactor = 0.428822146272009L;
inline constexpr long double FirstEllipticalPlanetX = -77.8000767261825L;
inline constexpr long double FirstEllipticalPlanetY = -5.10925910653665L;
inline constexpr long double FirstEllipticalStarX = 7.78000767261825L;
inline constexpr long double FirstEllipticalStarY = 0.510925910653665L;
inline constexpr long double FirstEllipticalVelocity = -15.2517945495458L;
inline constexpr long double SecondEllipticalTrueAnomaly = 0.127894856932781L;
inline constexpr long double SecondEllipticalVelocity = -15.1839029506276L;

// The radius factor at eccentricity 0.4: at the periastron (true anomaly 0) and the apoastron.
inline constexpr double RadiusFactorAtPeriastron = 0.42857142857142855;
inline constexpr double RadiusFactorAtApoastron = 1.0;
// At eccentricity 0.7, to twelve digits.
inline constexpr long double RadiusFactorAtPeriastronOf07 = 0.176470588235294L;

// The phase sum after 800 steps: extended precision leaves it a hair below 4 pi, so that the
// sweep wraps on its 801st tick.
inline constexpr long double PhaseAfter800Ticks = 12.5663706143591728942L;

// What a planet mass derives, for the masses on either side of the disc radius's steps.
struct TMassRow {
    int Mass;
    double StarOrbitRadius;
    double PlanetOrbitRadius;
    int PlanetRadius;
};
inline constexpr TMassRow MassRows[] = {
    {1, -1.9801980198019802, 198.01980198019803, 3},
    {8, -14.814814814814815, 185.18518518518519, 6},
    {9, -16.513761467889907, 183.48623853211009, 7},
    {10, StarOrbitRadius, PlanetOrbitRadius, PlanetRadius},
    {45, -62.068965517241381, 137.93103448275863, 11},
    {46, -63.013698630136986, 136.98630136986301, 12},
    {50, -66.66666666666667, 133.33333333333334, 12},
    {90, -94.736842105263165, 105.26315789473684, 14},
    {91, -95.287958115183244, 104.71204188481676, 15},
    {100, -100.0, 100.0, 15},
};

// The disc radius grows as the cube root of the mass ratio: the first mass of each radius
// from 3 up; the radius of a mass is 2 and one for each of these it reaches.
inline constexpr int FirstMassOfRadius[] = {1, 2, 3, 5, 9, 13, 19, 26, 35, 46, 58, 73, 91};

} // namespace published
