// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_draw.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace core::inline STERNPENDEL_EXTENDED_ABI {

using orbit::Extended;
using orbit::Round;

namespace {

// Loop bounds of the orbit path: not two pi, so that the circle gets exactly 800 dots.
constexpr Extended PathBound = 6.283L;
constexpr Extended CircleStep = 0.00785398163397448309615660845819875721L; // pi/400
constexpr Extended EllipseStep = 0.002L;

// Round, without the library call that costs about as much as the rest of a dot's projection:
// the x87 store rounds under the current mode just as lrint does, to the same 64-bit integer.
inline int RoundPixel(Extended value) {
#if !STERNPENDEL_EXTENDED_IN_SOFTWARE && defined(__x86_64__)
    long long rounded;
    asm("fistpll %0" : "=m"(rounded) : "t"(value) : "st");
    return static_cast<int>(rounded);
#else
    return Round(value);
#endif
}

// Where a value computed in doubles lies farther than its error bound from a half, it rounds
// to the same whole pixel as the extended value it stands for; with the extended type in
// software that spares most of a dot's arithmetic. False where a half is within reach, or the
// value is out of range: the extended value decides there.
bool PlainRound(double value, double error, int& rounded) {
    if (!(std::abs(value) < 0x1p30)) {
        return false;
    }
    const double below = std::floor(value);
    const double fraction = value - below;
    if (std::abs(fraction - 0.5) <= error) {
        return false;
    }
    rounded = static_cast<int>(below) + (fraction > 0.5 ? 1 : 0);
    return true;
}

// Four times the bound on a double's departure from the extended result, relative to the sum
// of the magnitudes that enter it: a few roundings of 2^-53 each.
constexpr double PlainError = 0x1p-48;

// A double split in halves of 26 bits, whose products are exact (Veltkamp).
struct THalves {
    double High;
    double Low;
};
THalves Halves(double value) {
    const double scaled = 134217729.0 * value; // 2^27 + 1
    const double high = scaled - (scaled - value);
    return {high, value - high};
}

// An extended value as the sum of two doubles, exactly: its 64 bits do not fit in one.
TSplitExtended Split(Extended value) {
    const double high = static_cast<double>(value);
    return {high, static_cast<double>(value - high)};
}

// The extended product of a and y rounded to a double, as the extended arithmetic gives it,
// from doubles: the product is known to about 2^-105 of itself, and the two roundings give
// one result unless it lies near a half of the double's last place. False there (and for
// zero, a power of two or a value out of the normal range): the extended product decides.
bool ProductToDouble(const TSplitExtended& a, double y, double& product) {
    const double main = a.High * y;
    const THalves ah = Halves(a.High);
    const THalves yh = Halves(y);
    const double error =
        ((ah.High * yh.High - main) + ah.High * yh.Low + ah.Low * yh.High) + ah.Low * yh.Low;
    const double tail = error + a.Low * y;
    const double rounded = main + tail;
    const double remainder = tail - (rounded - main);
    const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, rounded);
    const int exponent = int((bits >> 52) & 0x7ff);
    if (exponent <= 53 || exponent == 0x7ff || (bits & 0xfffffffffffffu) == 0) {
        return false;
    }
    // The extended rounding moves the product by at most 2^-12 of the double's last place.
    const double last = __builtin_bit_cast(double, std::uint64_t(exponent - 52) << 52);
    if (std::abs(std::abs(remainder) - last / 2) <= last * 0x1p-9) {
        return false;
    }
    product = rounded;
    return true;
}

TPoint ScreenPoint(Extended h, Extended d, Extended z1) {
    const Extended u = d / EyeDistance + 1;
    return {RoundPixel(h / u + SceneCentre.X), RoundPixel(SceneCentre.Y - z1 / u)};
}

// The corners of the frame as the current view shows them; every intermediate value is a
// whole pixel, unlike a projected point's.
void ProjectFrame(orbit::TOrbitState& state, TPoint (&corners)[4]) {
    const auto [si, ci] = orbit::SinCos(state.Inclination);
    const auto [sv, cv] = orbit::SinCos(state.ViewAngle);
    for (int k = 0; k < 4; ++k) {
        const orbit::TIntVector3& c = state.FrameCorners[k];
        const int y1 = Round(ci * c.y - si * c.z);
        const int z1 = Round(si * c.y + ci * c.z);
        const int h = Round(cv * c.x - sv * y1);
        const int d = Round(sv * c.x + cv * y1);
        state.ProjectedFrame[k] = {h, d, z1};
        corners[k] = ScreenPoint(h, d, z1);
    }
}

// The angles the orbit path is sampled at, with what depends on the angle alone; the same
// for every orbit, so computed once.
struct TCircleSamples {
    std::vector<orbit::TSinCos> SinCos;
};
struct TEllipseSamples {
    std::vector<double> T;
    std::vector<Extended> CosT;
};

const TCircleSamples& CircleSamples() {
    static const TCircleSamples samples = [] {
        TCircleSamples made;
        double t = 0;
        do {
            made.SinCos.push_back(orbit::SinCos(t));
            t = static_cast<double>(t + CircleStep);
        } while (!(t > PathBound));
        return made;
    }();
    return samples;
}

const TEllipseSamples& EllipseSamples() {
    static const TEllipseSamples samples = [] {
        TEllipseSamples made;
        double t = 0;
        do {
            made.T.push_back(t);
            made.CosT.push_back(orbit::Cos(t));
            t = static_cast<double>(t + EllipseStep);
        } while (!(t > PathBound));
        return made;
    }();
    return samples;
}

// The builtin, since not every C++20 standard library here (emscripten's) has std::bit_cast.
std::uint64_t Bits(double value) {
    return __builtin_bit_cast(std::uint64_t, value);
}

// The path's points in the orbital plane, kept while the orbit's shape stays: a turn of the
// scene or a change of inclination only projects them anew, and a new periastron angle keeps
// the radius factors, which depend on the eccentricity alone.
struct TOrbitPathCache {
    bool Valid = false;
    orbit::OrbitKind Kind = orbit::OrbitKind::Circle;
    std::uint64_t Radius = 0;
    std::uint64_t Eccentricity = 0;
    std::uint64_t Periastron = 0;
    TOrbitPathPoints Points;

    // The points tilted by the inclination, kept while it stays: a turn changes the view only.
    bool TiltValid = false;
    std::uint64_t Inclination = 0;
    std::vector<TProjection::TTilted> Tilted;

    bool FactorsValid = false;
    std::uint64_t FactorEccentricity = 0;
    std::vector<double> Factors; // the ellipse's distance per sample over the radius
};

const std::vector<double>& EllipseFactors(TOrbitPathCache& cache, double eccentricity) {
    if (!cache.FactorsValid || cache.FactorEccentricity != Bits(eccentricity)) {
        const Extended e = eccentricity;
        const TEllipseSamples& samples = EllipseSamples();
        cache.Factors.resize(samples.T.size());
        for (std::size_t k = 0; k < samples.T.size(); ++k) {
            cache.Factors[k] =
                static_cast<double>((1 / (e + 1)) * (1 - e * e) / (samples.CosT[k] * e + 1));
        }
        cache.FactorsValid = true;
        cache.FactorEccentricity = Bits(eccentricity);
    }
    return cache.Factors;
}

} // namespace

TProjection::TProjection(const orbit::TOrbitState& state)
    : Inclination(orbit::SinCos(state.Inclination)), View(orbit::SinCos(state.ViewAngle)),
      ViewSin(static_cast<double>(View.Sin)), ViewCos(static_cast<double>(View.Cos)),
      InclinationSin(Split(Inclination.Sin)), InclinationCos(Split(Inclination.Cos)) {}

bool TProjection::TiltInDoubles(double y, double z, TTilted& tilted) const {
    // In the orbital plane the other product is a zero, which leaves a non-zero product as it is.
    return z == 0 && y != 0 && ProductToDouble(InclinationCos, y, tilted.Y1) &&
           ProductToDouble(InclinationSin, y, tilted.Z1);
}

TProjection::TTilted TProjection::Tilt(double y, double z) const {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
    if (TTilted tilted; TiltInDoubles(y, z, tilted)) {
        return tilted;
    }
#endif
    return TiltExtended(y, z);
}

TProjection::TTilted TProjection::TiltExtended(double y, double z) const {
    const Extended si = Inclination.Sin;
    const Extended ci = Inclination.Cos;
    return {static_cast<double>(ci * y - si * z), static_cast<double>(si * y + ci * z)};
}

bool TProjection::TurnInDoubles(double x, TTilted tilted, TPoint& point) const {
    const double magnitude = std::abs(x) + std::abs(tilted.Y1);
    const double across = x * ViewCos - tilted.Y1 * ViewSin;
    const double along = x * ViewSin + tilted.Y1 * ViewCos;
    int h = 0;
    int d = 0;
    if (!PlainRound(across, PlainError * (magnitude + std::abs(across)), h) ||
        !PlainRound(along, PlainError * (magnitude + std::abs(along)), d)) {
        return false;
    }
    const double u = d / double(EyeDistance) + 1;
    const double left = h / u;
    const double down = tilted.Z1 / u;
    const double column = left + SceneCentre.X;
    const double row = SceneCentre.Y - down;
    return PlainRound(column, PlainError * (std::abs(left) + std::abs(column)), point.X) &&
           PlainRound(row, PlainError * (std::abs(down) + std::abs(row)), point.Y);
}

TPoint TProjection::Turn(double x, TTilted tilted) const {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
    if (TPoint point; TurnInDoubles(x, tilted, point)) {
        return point;
    }
#endif
    return TurnExtended(x, tilted);
}

TPoint TProjection::TurnExtended(double x, TTilted tilted) const {
    const Extended sv = View.Sin;
    const Extended cv = View.Cos;
    // Horizontal offset and depth move in whole pixels; the height does not.
    const int h = RoundPixel(x * cv - tilted.Y1 * sv);
    const int d = RoundPixel(x * sv + tilted.Y1 * cv);
    return ScreenPoint(h, d, tilted.Z1);
}

TPoint TProjection::Project(double x, double y, double z) const {
    return Turn(x, Tilt(y, z));
}

TPoint ProjectPoint(const orbit::TOrbitState& state, double x, double y, double z) {
    return TProjection(state).Project(x, y, z);
}

void PlotPathDot(TScene& scene, const orbit::TOrbitState& state, double x, double y, double z) {
    const TPoint p = ProjectPoint(state, x, y, z);
    scene.SetPixel(p.X, p.Y, PathColour);
}

void PlacePlanet(TScene& scene, TSceneChild& planetDisc, orbit::TOrbitState& state, double x,
                 double y, double z, int inclinationPosition) {
    const TPoint p = ProjectPoint(state, x, y, z);
    state.PlanetScreen = {p.X, p.Y};
    DrawBarycentreMark(scene, inclinationPosition);
    planetDisc.SetLeft(state.PlanetScreen.X - state.PlanetRadius);
    planetDisc.SetTop(state.PlanetScreen.Y - state.PlanetRadius);
}

void PlaceStar(TSceneChild& starDisc, orbit::TOrbitState& state, double x, double y, double z) {
    const TPoint p = ProjectPoint(state, x, y, z);
    state.StarScreen = {p.X, p.Y};
    starDisc.SetLeft(state.StarScreen.X - 30);
    starDisc.SetTop(state.StarScreen.Y - 30);
}

void DrawBarycentreMark(TScene& scene, int inclinationPosition) {
    // Only when the orbit faces the viewer does the barycentre lie on the scene centre.
    if (std::abs(inclinationPosition) < 90) {
        return;
    }
    scene.DrawDisc(MarkBounds, Rgb(0, 0, 0), MarkColour, MarkWidth);
}

namespace {

TOrbitPathCache& PathCache() {
    // Each thread draws with its own copy, so that scenes on several threads never share one.
    thread_local TOrbitPathCache cache;
    return cache;
}

} // namespace

const TOrbitPathPoints& PathPoints(const orbit::TOrbitState& state, orbit::OrbitKind kind) {
    TOrbitPathCache& cache = PathCache();
    const bool ellipse = kind != orbit::OrbitKind::Circle;
    if (cache.Valid && cache.Kind == kind && cache.Radius == Bits(state.PlanetOrbitRadius) &&
        (!ellipse || (cache.Eccentricity == Bits(state.Eccentricity) &&
                      cache.Periastron == Bits(state.PeriastronAngle)))) {
        return cache.Points;
    }
    const Extended radius = state.PlanetOrbitRadius;
    TOrbitPathPoints& points = cache.Points;
    points.X.clear();
    points.Y.clear();
    if (!ellipse) {
        for (const orbit::TSinCos& sc : CircleSamples().SinCos) {
            points.X.push_back(static_cast<double>(sc.Cos * radius));
            points.Y.push_back(static_cast<double>(sc.Sin * radius));
        }
    } else {
        const Extended w = state.PeriastronAngle;
        const std::vector<double>& factors = EllipseFactors(cache, state.Eccentricity);
        const std::vector<double>& angles = EllipseSamples().T;
        for (std::size_t k = 0; k < angles.size(); ++k) {
            const Extended distance = radius * factors[k];
            const auto [sin, cos] = orbit::SinCos(angles[k] + w);
            points.X.push_back(static_cast<double>(cos * distance));
            points.Y.push_back(static_cast<double>(sin * distance));
        }
    }
    cache.Valid = true;
    cache.TiltValid = false;
    cache.Kind = kind;
    cache.Radius = Bits(state.PlanetOrbitRadius);
    cache.Eccentricity = Bits(state.Eccentricity);
    cache.Periastron = Bits(state.PeriastronAngle);
    return points;
}

void DrawOrbitPath(TScene& scene, const orbit::TOrbitState& state, orbit::OrbitKind kind) {
    const TProjection projection(state);
    const TOrbitPathPoints& points = PathPoints(state, kind);
    TOrbitPathCache& cache = PathCache();
    if (!cache.TiltValid || cache.Inclination != Bits(state.Inclination)) {
        cache.Tilted.resize(points.Y.size());
        for (std::size_t k = 0; k < points.Y.size(); ++k) {
            cache.Tilted[k] = projection.Tilt(points.Y[k], 0);
        }
        cache.TiltValid = true;
        cache.Inclination = Bits(state.Inclination);
    }
    for (std::size_t k = 0; k < points.X.size(); ++k) {
        const TPoint p = projection.Turn(points.X[k], cache.Tilted[k]);
        scene.SetPixel(p.X, p.Y, PathColour);
    }
}

TRect DrawPlaneFrame(TSurface& canvas, const TRect& clip, orbit::TOrbitState& state) {
    TPoint corners[4];
    ProjectFrame(state, corners);
    TRect area;
    for (int k = 0; k < 4; ++k) {
        DrawLine(canvas, corners[k], corners[(k + 1) % 4], FrameColour, clip);
        area = area.United(Span(corners[k], corners[k]));
    }
    return area;
}

void DrawPlaneFrame(TScene& scene, orbit::TOrbitState& state) {
    TPoint corners[4];
    ProjectFrame(state, corners);
    for (int k = 0; k < 4; ++k) {
        scene.DrawLine(corners[k], corners[(k + 1) % 4], FrameColour);
    }
}

void OrderBodies(const orbit::TOrbitState& state, TSceneChild& starDisc, TSceneChild& planetDisc) {
    // The star is always opposite the planet, so the sign of the planet's coordinate along
    // the view's depth decides which disc is nearer; ties go to the star in the front view
    // and to the planet in the side view.
    if (state.SceneRotated) {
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

void SnapViewAngle(orbit::TOrbitState& state) {
    state.ViewAngle = state.SceneRotated ? static_cast<double>(orbit::HalfPi) : 0.0;
}

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
