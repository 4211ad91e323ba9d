// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit's numbers and what the scene and the diagram must show, written out from their
// formulas without calling the code they check: the bodies' positions and the ellipse's steps,
// the perspective projection, the dotted orbit, the plane frame, the disc placement, the
// barycentre mark and the diagram's point, and the checks of a form's bodies and discs built on
// them. The one oracle of the core's suites and the desktop's.
//
// The screen's numbers take sine, cosine and rounding from the run-time library on the x87
// extended type; where the model is built with the software type they are its own, which
// tst_soft_extended checks bit for bit against the x87. The names carry the type, so that a
// program can hold both builds.
#pragma once

#include "form.h"
#include "numeric.h"
#include "pixels.h"
#include "scene_draw.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace oracle::inline STERNPENDEL_EXTENDED_ABI {

using orbit::Extended;

// --- the model ---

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

// --- the screen ---

#if STERNPENDEL_EXTENDED_IN_SOFTWARE
inline Extended Sine(Extended x) {
    return orbit::Sin(x);
}
inline Extended Cosine(Extended x) {
    return orbit::Cos(x);
}
// Halves to the even neighbour.
inline int Nearest(Extended x) {
    return static_cast<int>(x.RoundToLong());
}
#else
inline Extended Sine(Extended x) {
    return std::sin(x);
}
inline Extended Cosine(Extended x) {
    return std::cos(x);
}
// Halves to the even neighbour: the default rounding mode.
inline int Nearest(Extended x) {
    return static_cast<int>(std::nearbyint(x));
}
#endif

// The window's geometry, shared with the core; the formulas over it are the oracle's own.
using core::SceneCentre;
inline constexpr int EyeDistance = 2000;
inline constexpr core::TColour PathGrey = core::Rgb(128, 128, 128);
inline constexpr core::TColour FrameSilver = core::Rgb(192, 192, 192);
inline constexpr core::TColour MarkBlue = core::Rgb(0, 0, 255);

// The sines and cosines of an inclination and a view angle.
struct TView {
    Extended Si;
    Extended Ci;
    Extended Sv;
    Extended Cv;
    TView(double inclination, double view)
        : Si(Sine(inclination)), Ci(Cosine(inclination)), Sv(Sine(view)), Cv(Cosine(view)) {}
};

// After both rotations and the rounding to whole pixels of the offset and the depth: the
// perspective division about the eye 2000 pixels in front of the scene.
inline core::TPoint Screen(Extended h, Extended d, Extended z1) {
    const Extended u = d / EyeDistance + 1;
    return {Nearest(h / u + SceneCentre.X), Nearest(SceneCentre.Y - z1 / u)};
}

// A model point on the screen: the tilted coordinates stay doubles, the horizontal offset and
// the depth are whole pixels before the division.
inline core::TPoint Project(const TView& v, double x, double y, double z) {
    const double y1 = static_cast<double>(v.Ci * y - v.Si * z);
    const double z1 = static_cast<double>(v.Si * y + v.Ci * z);
    const int h = Nearest(x * v.Cv - y1 * v.Sv);
    const int d = Nearest(x * v.Sv + y1 * v.Cv);
    return Screen(h, d, z1);
}
inline core::TPoint Project(double inclination, double view, double x, double y, double z) {
    return Project(TView(inclination, view), x, y, z);
}

// The frame of the orbital plane: its model corners in drawing order, each corner after both
// rotations (every step a whole pixel) and on the screen.
inline constexpr std::array<std::array<int, 3>, 4> FrameModelCorners{
    {{-210, -250, 0}, {-210, 250, 0}, {210, 250, 0}, {210, -250, 0}}};

struct TFrameCorner {
    int H;
    int D;
    int Z1;
    core::TPoint At;
};

inline std::array<TFrameCorner, 4> Frame(double inclination, double view) {
    const TView v(inclination, view);
    std::array<TFrameCorner, 4> corners;
    for (std::size_t k = 0; k < 4; ++k) {
        const int x = FrameModelCorners[k][0];
        const int y = FrameModelCorners[k][1];
        const int z = FrameModelCorners[k][2];
        const int y1 = Nearest(v.Ci * y - v.Si * z);
        const int z1 = Nearest(v.Si * y + v.Ci * z);
        const int h = Nearest(v.Cv * x - v.Sv * y1);
        const int d = Nearest(v.Sv * x + v.Cv * y1);
        corners[k] = {h, d, z1, Screen(h, d, z1)};
    }
    return corners;
}

// The orbit's dots in the order they are set, off-scene ones included: 800 on the circle,
// 3142 on the ellipse, whatever the radius, eccentricity and periastron.
struct TOrbit {
    double PlanetOrbitRadius;
    double Eccentricity;
    double PeriastronAngle;
    bool Ellipse;
};

inline std::vector<core::TPoint> PathDots(const TOrbit& orbit, double inclination, double view) {
    const TView v(inclination, view);
    // Both loops end on this bound, which is not two pi.
    const Extended bound = 6.283L;
    const Extended radius = orbit.PlanetOrbitRadius;
    std::vector<core::TPoint> dots;
    double t = 0;
    do {
        double x;
        double y;
        if (!orbit.Ellipse) {
            x = static_cast<double>(Cosine(t) * radius);
            y = static_cast<double>(Sine(t) * radius);
            t = static_cast<double>(t + Extended(0.00785398163397448309615660845819875721L));
        } else {
            // The radius relative to the circle's, at the true anomaly t; a local value, so it
            // keeps the extended precision.
            const Extended e = orbit.Eccentricity;
            const Extended r = (1 / (e + 1)) * (1 - e * e) / (Cosine(t) * e + 1);
            const Extended angle = Extended(t) + orbit.PeriastronAngle;
            x = static_cast<double>(Cosine(angle) * (radius * r));
            y = static_cast<double>(Sine(angle) * (radius * r));
            t = static_cast<double>(t + Extended(0.002L));
        }
        dots.push_back(Project(v, x, y, 0));
    } while (!(Extended(t) > bound));
    return dots;
}

// The discs are centred on their projected points: the planet's is 2 * radius square, the
// star's 60 x 60.
inline core::TRect PlanetDisc(core::TPoint centre, int radius) {
    return {centre.X - radius, centre.Y - radius, 2 * radius, 2 * radius};
}
inline core::TRect StarDisc(core::TPoint centre) {
    return {centre.X - 30, centre.Y - 30, 60, 60};
}

// A disc as the scene draws it: the circle filling the largest square centred in `bounds`, a
// pixel inside when its centre is; the outline is the ring `width` pixels wide on the inner edge.
enum class TDiscPart { Outside, Outline, Fill };

inline TDiscPart DiscPart(const core::TRect& bounds, int width, int x, int y) {
    const double side = std::min(bounds.Width, bounds.Height);
    const double cx = bounds.Left + bounds.Width / 2.0;
    const double cy = bounds.Top + bounds.Height / 2.0;
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    const double distance = dx * dx + dy * dy;
    const double outer = side / 2;
    const double inner = side / 2 - width;
    if (!(distance < outer * outer)) {
        return TDiscPart::Outside;
    }
    return inner > 0 && distance < inner * inner ? TDiscPart::Fill : TDiscPart::Outline;
}

// The barycentre mark: the ellipse in the rectangle from (248, 248) to (252, 252), right and
// bottom outside, outlined in blue by a pen 2 pixels wide that is centred on its edge, so that
// it reaches a pixel out: a ring 2 pixels wide in (247, 247, 6, 6), black inside.
inline constexpr core::TRect MarkBounds{247, 247, 6, 6};
inline constexpr int MarkWidth = 2;

// A 1-pixel line from `from` to `to`, both ends included: in each column (a line wider than
// high) or each row (otherwise) the pixel nearest the exact line. Where the exact line passes
// halfway between two pixels, the one with the smaller coordinate is taken, so that a line and
// its reverse are the same pixels.
inline std::vector<core::TPoint> Line(core::TPoint from, core::TPoint to) {
    const int dx = to.X - from.X;
    const int dy = to.Y - from.Y;
    const int major = std::max(std::abs(dx), std::abs(dy));
    std::vector<core::TPoint> pixels;
    if (major == 0) {
        pixels.push_back(from);
        return pixels;
    }
    const bool wide = std::abs(dx) >= std::abs(dy);
    const long span = wide ? dy : dx;
    const int direction = (wide ? dx : dy) < 0 ? -1 : 1;
    for (int k = 0; k <= major; ++k) {
        // The exact offset k * span / major, rounded to nearest with halves down:
        // ceil((2 k span - major) / (2 major)).
        const long numerator = 2 * k * span - major;
        const long denominator = 2L * major;
        const long quotient = numerator / denominator; // towards zero
        const int offset =
            static_cast<int>(quotient + (numerator > 0 && numerator % denominator != 0 ? 1 : 0));
        const int step = direction * k;
        pixels.push_back(wide ? core::TPoint{from.X + step, from.Y + offset}
                              : core::TPoint{from.X + offset, from.Y + step});
    }
    return pixels;
}

// The closed outline through the frame's screen corners, corner 0 to 1 to 2 to 3 and back.
inline std::vector<core::TPoint> FrameOutline(const std::array<TFrameCorner, 4>& corners) {
    std::vector<core::TPoint> pixels;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::vector<core::TPoint> edge = Line(corners[k].At, corners[(k + 1) % 4].At);
        pixels.insert(pixels.end(), edge.begin(), edge.end());
    }
    return pixels;
}

// The point of the diagram for a phase and a velocity: 35 pixels per radian from the origin's
// column, twice the scale per unit of velocity upwards from its row, both products in extended
// precision.
using core::DiagramOrigin; // where the picture's axes cross

inline core::TPoint DiagramPoint(Extended phase, double scale, double velocity) {
    return {Nearest(phase * 35) + DiagramOrigin.X,
            Nearest((-2 * Extended(scale)) * Extended(velocity)) + DiagramOrigin.Y};
}

// --- the checks of a form ---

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
    const long double got[4] = {L(s.PlanetPos.x), L(s.PlanetPos.y), L(s.StarPos.x), L(s.StarPos.y)};
    for (int k = 0; k < 4; ++k) {
        if (std::fabs(want[k] - got[k]) > 1e-9L) {
            std::ostringstream out;
            out.precision(17);
            out << "planet (" << double(got[0]) << ", " << double(got[1]) << ") star ("
                << double(got[2]) << ", " << double(got[3]) << "), expected (" << double(want[0])
                << ", " << double(want[1]) << ") (" << double(want[2]) << ", " << double(want[3])
                << ")";
            return out.str();
        }
    }
    return {};
}

// Empty when both discs are centred on the bodies as seen at the given view angle.
inline std::string DiscsOff(const core::TForm1& form, double viewAngle) {
    const orbit::TOrbitState& s = form.State;
    const TView view(s.Inclination, viewAngle);
    const double z = double(s.BodyZ);
    const core::TRect planet =
        PlanetDisc(Project(view, double(s.PlanetPos.x), double(s.PlanetPos.y), z), s.PlanetRadius);
    const core::TRect star = StarDisc(Project(view, double(s.StarPos.x), double(s.StarPos.y), z));
    if (form.Shape2->Bounds() != planet || form.Shape1->Bounds() != star) {
        return "planet " + Text(form.Shape2->Bounds()) + " star " + Text(form.Shape1->Bounds()) +
               ", expected " + Text(planet) + " " + Text(star);
    }
    return {};
}

} // namespace oracle::inline STERNPENDEL_EXTENDED_ABI
