// SPDX-License-Identifier: GPL-3.0-or-later
// Extended precision, rounding and the constants the orbit model is computed with.
#pragma once

#include <cmath>
#include <limits>

namespace orbit {

// The phase sum of one diagram sweep only passes 4 pi on the 801st step when every
// operation keeps a 64-bit significand; with plain doubles it would pass on the 800th.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Sternpendel needs long double with a 64-bit significand (x87 extended "
              "precision); on this platform the diagram sweep would wrap one tick early");

// Rounding to the nearest integer, halves to the even neighbour (the default rounding mode).
inline int Round(Extended value) { return static_cast<int>(std::nearbyint(value)); }

inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;
inline constexpr Extended TwoPi = 2 * Pi;
inline constexpr Extended HalfPi = Pi / 2;
// Each of these is the extended value nearest the real number, not a quotient of Pi.
inline constexpr Extended PhaseStep = 0.0157079632679489661923132169163975144L;           // pi/200
inline constexpr Extended MassChangePhaseStep = 0.00523598775598298873077107230546583814L; // pi/600
inline constexpr Extended PhaseLimit = 4 * Pi;

} // namespace orbit
