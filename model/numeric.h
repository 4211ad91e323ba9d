// SPDX-License-Identifier: GPL-3.0-or-later
// Extended precision, rounding and the constants the orbit model is computed with.
#pragma once

#include "soft_extended.h"

#include <cfloat>
#include <cmath>

// The phase sum of one diagram sweep only passes 4 pi on the 801st step when every
// operation keeps a 64-bit significand; with plain doubles it would pass on the 800th.
// Where long double is the x87 format it is Extended; elsewhere, or when the build asks for
// it (STERNPENDEL_SOFT_EXTENDED), the same format in software is.
#if STERNPENDEL_SOFT_EXTENDED || LDBL_MANT_DIG != 64
#define STERNPENDEL_EXTENDED_IN_SOFTWARE 1
// The model's names carry the arithmetic they were built with, so that one program can
// hold the model twice, once with each.
#define STERNPENDEL_EXTENDED_ABI soft_extended
#else
#define STERNPENDEL_EXTENDED_IN_SOFTWARE 0
#define STERNPENDEL_EXTENDED_ABI hardware_extended
#endif

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

#if STERNPENDEL_EXTENDED_IN_SOFTWARE
using Extended = TSoftExtended;
#else
using Extended = long double;
#endif

inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;
inline constexpr Extended TwoPi = 2 * Pi;
inline constexpr Extended HalfPi = Pi / 2;
// Each of these is the extended value nearest the real number, not a quotient of Pi.
inline constexpr Extended PhaseStep = 0.0157079632679489661923132169163975144L;            // pi/200
inline constexpr Extended MassChangePhaseStep = 0.00523598775598298873077107230546583814L; // pi/600
inline constexpr Extended PhaseLimit = 4 * Pi;

struct TSinCos {
    Extended Sin;
    Extended Cos;
};

#if STERNPENDEL_EXTENDED_IN_SOFTWARE

// Rounding to the nearest integer, halves to the even neighbour.
inline int Round(Extended value) {
    return static_cast<int>(value.RoundToLong());
}

inline TSinCos SinCos(Extended x) {
    const TSoftSinCos result = SoftSinCos(x);
    return {result.Sin, result.Cos};
}
inline Extended Sin(Extended x) {
    return SoftSin(x);
}
inline Extended Cos(Extended x) {
    return SoftCos(x);
}
inline Extended Sqrt(Extended x) {
    return SoftSqrt(x);
}
inline Extended Exp(Extended x) {
    return SoftExp(x);
}
inline Extended Ln(Extended x) {
    return SoftLn(x);
}

#else

// Rounding to the nearest integer, halves to the even neighbour (the default rounding mode;
// lrint converts without switching the x87 control word).
inline int Round(Extended value) {
    return static_cast<int>(std::lrint(value));
}

// Sine and cosine together, to within an ulp or so of the exact values. The run-time
// library's extended sine takes about 300 ns, the x87 instruction on a reduced argument a
// tenth of that: the reduction by pi/2 uses a two-part constant whose first part times the
// quadrant number is exact, so the reduced argument keeps its full precision.
inline TSinCos SinCos(Extended x) {
#if defined(__x86_64__) || defined(__i386__)
    constexpr Extended TwoOverPi = 0.636619772367581343075535053490057448L;
    constexpr Extended HalfPiHigh = 0x6487ed5110b461p-54L;   // 55 bits of pi/2
    constexpr Extended HalfPiLow = 0xd313198a2e037073p-121L; // the next 64 bits
    // lrint converts under the current rounding mode, without switching the x87 control word.
    const long quadrant = std::lrint(x * TwoOverPi);
    const Extended k = static_cast<Extended>(quadrant);
    const Extended r = (x - k * HalfPiHigh) - k * HalfPiLow;
    Extended c;
    Extended s;
    asm("fsincos" : "=t"(c), "=u"(s) : "0"(r));
    switch (quadrant & 3) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
#else
    return {std::sin(x), std::cos(x)};
#endif
}

inline Extended Sin(Extended x) {
    return SinCos(x).Sin;
}
inline Extended Cos(Extended x) {
    return SinCos(x).Cos;
}
inline Extended Sqrt(Extended x) {
    return std::sqrt(x);
}
inline Extended Exp(Extended x) {
    return std::exp(x);
}
inline Extended Ln(Extended x) {
    return std::log(x);
}

#endif

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
