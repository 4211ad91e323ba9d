// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit's numbers written out from their formulas, so that the suites' expectations do not
// lean on the code they check, and the checks of a form's bodies and discs built on them. The
// same for the core's suites and the desktop's.
#pragma once

#include "form.h"
#include "scene_draw.h"

#include <cmath>
#include <sstream>
#include <string>

namespace oracle {

constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double TurnStep = 0.0314159265358979323846264338327950288L; // pi/100
constexpr double SideView = 1.5707963267948966;                            // nearest pi/2

// A model value of either extended type as the oracle's long double.
template <class T> long double L(T value) {
    return static_cast<long double>(value);
}

inline long double PlanetRadiusOf(int mass) {
    return 200.0L * 100 / (mass + 100);
}
inline long double StarRadiusOf(int mass) {
    return -200.0L * mass / (mass + 100);
}
inline long double FactorAt(long double e, long double nu) {
    return (1 - e) / (1 + e * std::cos(nu));
}
// One Euler step of Kepler's second law at 0.004 orbits per tick.
inline long double AnomalyStep(long double e, long double nu) {
    const long double k = 1 + e * std::cos(nu);
    return k * k * 2 * Pi * 0.004L / std::pow(1 - e * e, 1.5L);
}

inline std::string Text(const core::TRect& r) {
    std::ostringstream out;
    out << '(' << r.Left << ',' << r.Top << ' ' << r.Width << 'x' << r.Height << ')';
    return out.str();
}

// Empty when both bodies are where the angle and the radius factor put them.
inline std::string BodiesOff(const orbit::TOrbitState& s, long double angle, long double factor,
                             int mass) {
    const long double c = std::cos(angle);
    const long double n = std::sin(angle);
    const long double rp = PlanetRadiusOf(mass) * factor;
    const long double rs = StarRadiusOf(mass) * factor;
    const long double want[4] = {c * rp, n * rp, c * rs, n * rs};
    const long double got[4] = {L(s.PlanetPos.x), L(s.PlanetPos.y), L(s.StarPos.x),
                                L(s.StarPos.y)};
    for (int k = 0; k < 4; ++k) {
        if (std::fabs(want[k] - got[k]) > 1e-9L) {
            std::ostringstream out;
            out.precision(17);
            out << "planet (" << double(got[0]) << ", " << double(got[1]) << ") star ("
                << double(got[2]) << ", " << double(got[3]) << "), expected (" << double(want[0])
                << ", " << double(want[1]) << ") (" << double(want[2]) << ", "
                << double(want[3]) << ")";
            return out.str();
        }
    }
    return {};
}

// Empty when both discs are centred on the bodies as seen at the given view angle.
inline std::string DiscsOff(const core::TForm1& form, double viewAngle) {
    orbit::TOrbitState view = form.State;
    view.ViewAngle = viewAngle;
    const core::TPoint p = core::ProjectPoint(view, double(view.PlanetPos.x),
                                              double(view.PlanetPos.y), double(view.BodyZ));
    const core::TPoint s = core::ProjectPoint(view, double(view.StarPos.x), double(view.StarPos.y),
                                              double(view.BodyZ));
    const int r = view.PlanetRadius;
    const core::TRect planet{p.X - r, p.Y - r, 2 * r, 2 * r};
    const core::TRect star{s.X - 30, s.Y - 30, 60, 60};
    if (form.Shape2->Bounds() != planet || form.Shape1->Bounds() != star) {
        return "planet " + Text(form.Shape2->Bounds()) + " star " + Text(form.Shape1->Bounds()) +
               ", expected " + Text(planet) + " " + Text(star);
    }
    return {};
}

} // namespace oracle
