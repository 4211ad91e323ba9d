// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbit_parameters.h"

#include <charconv>
#include <clocale>
#include <cstdio>

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

// Turns integer control positions into the model values held in the shared state, and turns values
// back into label text. The arithmetic runs in Extended and is narrowed to double once, when the
// field is stored. ApplyPlanetMass has to run before UpdatePlanetRadius, which divides by the star
// mass set there.
void ApplyInclination(TOrbitState& state, int position) {
    state.Inclination = static_cast<double>((Extended(position) * Pi) / 180);
}

void ApplyPlanetMass(TOrbitState& state, int position) {
    state.StarMass = 100.0;
    state.PlanetMass = position;
    const Extended planet = state.PlanetMass;
    const Extended star = state.StarMass;
    // The radii are signed distances from the common centre of mass, on opposite sides and 200
    // apart for any mass: position 25 gives -40 for the star and 160 for the planet.
    state.StarOrbitRadius = static_cast<double>((-200 * planet) / (planet + star));
    state.PlanetOrbitRadius = static_cast<double>((200 * star) / (planet + star));
}

void UpdatePlanetRadius(TOrbitState& state) {
    const Extended q = Extended(state.PlanetMass) / Extended(state.StarMass);
    // Roughly the cube root of the mass ratio, taken through the logarithm; equal masses give 1
    // and so a radius of 15.
    const Extended p = Exp(0.333L * Ln(q));
    state.PlanetRadius = Round(p * 15);
}

void ApplyEllipseParameters(TOrbitState& state, int eccentricityPosition, int periastronPosition) {
    state.Eccentricity = static_cast<double>(Extended(eccentricityPosition) / 100);
    state.PeriastronAngle = static_cast<double>(Extended(periastronPosition) / 100);
}

void ApplyDiagramScale(TOrbitState& state, int position) {
    // Inverse to the position, which must not be 0: 1 gives 3 and 6 gives 0.5.
    state.DiagramScale = static_cast<double>(Extended(3) / position);
}

std::string InclinationText(int position) {
    return std::to_string(position);
}

std::string PlanetMassText(int position) {
    return std::to_string(position);
}

std::string EccentricityText(const TOrbitState& state, std::string_view decimalSeparator) {
    // General format with 15 significant digits, independent of the C locale; the
    // separator is the user's, passed in by the window.
    char digits[32];
#if __cpp_lib_to_chars >= 201611L
    // to_chars writes no terminating null, so the returned end pointer bounds the loop below.
    const char* const end = std::to_chars(digits, digits + sizeof digits, state.Eccentricity,
                                          std::chars_format::general, 15)
                                .ptr;
    const char point = '.';
#else
    // A standard library without to_chars for doubles (emscripten's): the same format from
    // printf, whose decimal point is the C locale's.
    const char* const end =
        digits + std::snprintf(digits, sizeof digits, "%.15g", state.Eccentricity);
    const char point = *std::localeconv()->decimal_point;
#endif
    std::string text;
    for (const char* c = digits; c != end; ++c) {
        if (*c == point) {
            text.append(decimalSeparator.empty() ? std::string_view(".") : decimalSeparator);
        } else {
            text.push_back(*c);
        }
    }
    return text;
}

std::string PeriastronText(const TOrbitState& state) {
    // The label is shifted by half a turn from the stored angle, so a stored 0 reads 180.
    const int degrees = Round((Extended(state.PeriastronAngle) * 180) / Pi + 180);
    return std::to_string(degrees) + "\u00B0";
}

void SetFrameCorners(TOrbitState& state) {
    // Neighbouring corners differ in one coordinate only, so joining them in index order follows
    // the edges; swapping two would draw diagonals.
    state.FrameCorners[0] = {-210, -250, 0};
    state.FrameCorners[1] = {-210, 250, 0};
    state.FrameCorners[2] = {210, 250, 0};
    state.FrameCorners[3] = {210, -250, 0};
}

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
