// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_draw.h"

#include <algorithm>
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
    const double nearest = std::nearbyint(value);
    if (0.5 - std::abs(value - nearest) <= error) {
        return false;
    }
    rounded = static_cast<int>(nearest);
    return true;
}

// Over four times the bound on a double's departure from the extended result, relative to the
// sum of the magnitudes that enter it: a few roundings of 2^-53 each, and a tilt's plain
// products, which are within 2^-51 of the tilt's exact doubles.
constexpr double PlainError = 0x1p-48;

// The perspective's reciprocal 1 / (d / EyeDistance + 1) for the whole depths a dot can have,
// worked out once: two divisions are most of a dot's turn.
constexpr int ReciprocalReach = 511;

double ReciprocalOf(int d) {
    return 1 / (d / double(EyeDistance) + 1);
}

double DepthReciprocal(int d) {
    static const std::vector<double> table = [] {
        std::vector<double> values(2 * ReciprocalReach + 1);
        for (int depth = -ReciprocalReach; depth <= ReciprocalReach; ++depth) {
            values[depth + ReciprocalReach] = ReciprocalOf(depth);
        }
        return values;
    }();
    return std::abs(d) <= ReciprocalReach ? table[d + ReciprocalReach] : ReciprocalOf(d);
}

// --- sums of two doubles, for results the extended arithmetic would give, without it ---
// A value is High + Low with |Low| at most half a place of High; products and sums of them
// are good to about 2^-104 of their size, far below the extended type's 2^-64.

// A double split in halves of 26 bits, whose products are exact (Veltkamp).
TSplitExtended Halves(double value) {
    const double scaled = 134217729.0 * value; // 2^27 + 1
    const double high = scaled - (scaled - value);
    return {high, value - high};
}

TSplitExtended Normalised(double high, double tail) {
    const double sum = high + tail;
    return {sum, tail - (sum - high)};
}

// An extended value as the sum of two doubles, exactly: its 64 bits do not fit in one.
TSplitExtended Split(Extended value) {
    const double high = static_cast<double>(value);
    return {high, static_cast<double>(value - high)};
}

// The place of the last bit of a normal double that is not a power of two; 0 for any other.
double LastPlace(double value) {
    const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, value);
    const int exponent = int((bits >> 52) & 0x7ff);
    if (exponent <= 53 || exponent == 0x7ff || (bits & 0xfffffffffffffu) == 0) {
        return 0;
    }
    return __builtin_bit_cast(double, std::uint64_t(exponent - 52) << 52);
}

// The double nearest to every value within `bound` of `value`: false where a half of the
// double's last place lies within reach (or the place is not a plain one), since there the
// value the bound stands for may round either way.
bool RoundsSurely(const TSplitExtended& value, double bound, double& rounded) {
    const double last = LastPlace(value.High);
    if (last == 0 || last / 2 - std::abs(value.Low) <= bound) {
        return false;
    }
    rounded = value.High;
    return true;
}

// The extended product of a and y rounded to a double, as the extended arithmetic gives it:
// its extended rounding moves it by at most 2^-64 of itself, the bound taken four times over.
// a's high part and y come split in halves already, since each serves many products.
bool ProductToDouble(const TSplitExtended& a, const TSplitExtended& aHalves, double y,
                     const TSplitExtended& yHalves, double& product) {
    const double main = a.High * y;
    const double error = ((aHalves.High * yHalves.High - main) + aHalves.High * yHalves.Low +
                          aHalves.Low * yHalves.High) +
                         aHalves.Low * yHalves.Low;
    const TSplitExtended exact = Normalised(main, error + a.Low * y);
    return RoundsSurely(exact, std::abs(exact.High) * 0x1p-62, product);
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
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
    std::vector<double> PlainSin; // the extended sine and cosine, each rounded to a double
    std::vector<double> PlainCos;
#endif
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
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
            made.PlainSin.push_back(static_cast<double>(orbit::Sin(t)));
            made.PlainCos.push_back(static_cast<double>(made.CosT.back()));
#endif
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
    // With the extended type in software they are the plain tilts.
    bool TiltValid = false;
    std::uint64_t Inclination = 0;
    std::vector<TProjection::TTilted> Tilted;
    std::vector<TPoint> Screen; // the dots on the scene, drawn in one go

    bool FactorsValid = false;
    std::uint64_t FactorEccentricity = 0;
    std::vector<double> Factors; // the ellipse's distance per sample over the radius
};

// One dot of the ellipse in the extended type: its distance from the focus and its angle.
void EllipseDotExtended(Extended radius, double factor, double t, Extended w, double& x,
                        double& y) {
    const Extended distance = radius * factor;
    const auto [sin, cos] = orbit::SinCos(t + w);
    x = static_cast<double>(cos * distance);
    y = static_cast<double>(sin * distance);
}

// The ellipse's distance over the radius at the sample k: the scale's, which depends on the
// eccentricity alone, in the extended type or in plain doubles.
template <class TNumber> TNumber FactorScale(TNumber e) {
    return (1 / (e + 1)) * (1 - e * e);
}

double Factor(Extended scale, Extended e, std::size_t k) {
    return static_cast<double>(scale / (EllipseSamples().CosT[k] * e + 1));
}

void ComputeFactors(std::vector<double>& factors, double eccentricity) {
    const Extended scale = FactorScale<Extended>(eccentricity);
    factors.resize(EllipseSamples().T.size());
    for (std::size_t k = 0; k < factors.size(); ++k) {
        factors[k] = Factor(scale, eccentricity, k);
    }
}

#if STERNPENDEL_EXTENDED_IN_SOFTWARE

// The same in plain doubles: each differs from the extended one by at most
// (6 + 2.5 e / (1 - e)) * 2^-53 of itself, a few roundings of the scale and of the divisor,
// whose error grows as 1 - e shrinks it.
void ComputePlainFactors(std::vector<double>& factors, double e) {
    const TEllipseSamples& samples = EllipseSamples();
    factors.resize(samples.T.size());
    const double scale = FactorScale(e);
    for (std::size_t k = 0; k < samples.T.size(); ++k) {
        factors[k] = scale / (samples.PlainCos[k] * e + 1);
    }
}

// The ellipse's dots from plain doubles, the sample's sine and cosine turned by those of w by
// the angle-sum rules. Each sine and cosine so made is within 4.1 * 2^-53 of the extended one,
// and each coordinate within (13.1 + 2.5 e / (1 - e)) * 2^-53 of the largest distance from
// the extended arithmetic's; the spread allows for over four times that.
void PlainEllipse(TOrbitPathPoints& points, const orbit::TOrbitState& state,
                  const std::vector<double>& factors) {
    const TEllipseSamples& samples = EllipseSamples();
    const orbit::TSinCos turn = orbit::SinCos(state.PeriastronAngle);
    const double sinW = static_cast<double>(turn.Sin);
    const double cosW = static_cast<double>(turn.Cos);
    const double radius = state.PlanetOrbitRadius;
    const double e = state.Eccentricity;
    points.X.resize(samples.T.size());
    points.Y.resize(samples.T.size());
    double farthest = 0;
    for (std::size_t k = 0; k < samples.T.size(); ++k) {
        const double sinT = samples.PlainSin[k];
        const double cosT = samples.PlainCos[k];
        const double distance = radius * factors[k];
        points.X[k] = (cosT * cosW - sinT * sinW) * distance;
        points.Y[k] = (sinT * cosW + cosT * sinW) * distance;
        farthest = std::max(farthest, std::abs(distance));
    }
    // Over 1, as near 1 as may be, the bound grows without end and every dot is done exactly.
    points.Spread = farthest * (4 + e / (1 - e)) * 0x1p-49;
}

#endif

// The factors, kept while the eccentricity stays: plain with the extended type in software,
// where the dots they make are plain too.
const std::vector<double>& EllipseFactors(TOrbitPathCache& cache, double eccentricity) {
    if (!cache.FactorsValid || cache.FactorEccentricity != Bits(eccentricity)) {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
        ComputePlainFactors(cache.Factors, eccentricity);
#else
        ComputeFactors(cache.Factors, eccentricity);
#endif
        cache.FactorsValid = true;
        cache.FactorEccentricity = Bits(eccentricity);
    }
    return cache.Factors;
}

} // namespace

TOrbitPathPoints EllipsePathExtended(const orbit::TOrbitState& state) {
    std::vector<double> factors;
    ComputeFactors(factors, state.Eccentricity);
    const std::vector<double>& angles = EllipseSamples().T;
    TOrbitPathPoints points;
    points.X.resize(angles.size());
    points.Y.resize(angles.size());
    for (std::size_t k = 0; k < angles.size(); ++k) {
        EllipseDotExtended(state.PlanetOrbitRadius, factors[k], angles[k], state.PeriastronAngle,
                           points.X[k], points.Y[k]);
    }
    return points;
}

TProjection::TProjection(const orbit::TOrbitState& state)
    : Inclination(orbit::SinCos(state.Inclination)), View(orbit::SinCos(state.ViewAngle)),
      ViewSin(static_cast<double>(View.Sin)), ViewCos(static_cast<double>(View.Cos)),
      InclinationSin(Split(Inclination.Sin)), InclinationCos(Split(Inclination.Cos)),
      InclinationSinHalves(Halves(InclinationSin.High)),
      InclinationCosHalves(Halves(InclinationCos.High)) {}

bool TProjection::TiltInDoubles(double y, double z, TTilted& tilted) const {
    // In the orbital plane the other product is a zero, which leaves a non-zero product as it is.
    if (z != 0 || y == 0) {
        return false;
    }
    const TSplitExtended yHalves = Halves(y);
    return ProductToDouble(InclinationCos, InclinationCosHalves, y, yHalves, tilted.Y1) &&
           ProductToDouble(InclinationSin, InclinationSinHalves, y, yHalves, tilted.Z1);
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
    // One reciprocal for both: its rounding is one more of the few the bound allows.
    const double reciprocal = DepthReciprocal(d);
    const double left = h * reciprocal;
    const double down = tilted.Z1 * reciprocal;
    const double column = left + SceneCentre.X;
    const double row = SceneCentre.Y - down;
    return PlainRound(column, PlainError * (std::abs(left) + std::abs(column)), point.X) &&
           PlainRound(row, PlainError * (std::abs(down) + std::abs(row)), point.Y);
}

TProjection::TTurnLimits TProjection::LimitsFor(double reach, double spread) {
    // A plain tilt may exceed the exact value's size by a few of its last places.
    const double tilted = reach * (1 + 0x1p-40) + spread;
    const double pixels = std::floor(2 * tilted + 1);
    if (!(pixels <= ReciprocalReach)) {
        return {0, 0, 0, 0}; // no value is that near a whole pixel: every point fails
    }
    // The single turn's bounds over all such points: an offset or depth adds up two values of
    // at most that size, the perspective enlarges a height at most 1 / (1 - depth / distance)
    // times, and the spread of x and y enters the offset, the depth and the height at most
    // twice over; the whole pixels h and d take none of it on.
    const double enlarged = 1 / (1 - pixels / EyeDistance);
    const double centre = std::max(SceneCentre.X, SceneCentre.Y);
    const double turn = PlainError * 4 * tilted + 2 * spread;
    const double screen = PlainError * (centre + 2 * pixels * enlarged) + 2 * spread;
    return {tilted, pixels, 0.5 - turn, 0.5 - screen};
}

bool TProjection::TurnInDoubles(double x, TTilted tilted, const TTurnLimits& limits,
                                TPoint& point) const {
    const double across = x * ViewCos - tilted.Y1 * ViewSin;
    const double along = x * ViewSin + tilted.Y1 * ViewCos;
    const double h = std::nearbyint(across);
    const double d = std::nearbyint(along);
    if (!(std::abs(across - h) < limits.Turn && std::abs(along - d) < limits.Turn &&
          std::max(std::abs(h), std::abs(d)) <= limits.Pixels &&
          std::abs(tilted.Z1) <= limits.Reach)) {
        return false;
    }
    const double reciprocal = DepthReciprocal(static_cast<int>(d));
    const double column = h * reciprocal + SceneCentre.X;
    const double row = SceneCentre.Y - tilted.Z1 * reciprocal;
    const double x1 = std::nearbyint(column);
    const double y1 = std::nearbyint(row);
    if (!(std::abs(column - x1) < limits.Screen && std::abs(row - y1) < limits.Screen)) {
        return false;
    }
    point = {static_cast<int>(x1), static_cast<int>(y1)};
    return true;
}

TProjection::TTilted TProjection::TiltPlain(double y) const {
    return {InclinationCos.High * y, InclinationSin.High * y};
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
    STERNPENDEL_PER_THREAD TOrbitPathCache cache;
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
    points.Spread = 0;
    if (!ellipse) {
        for (const orbit::TSinCos& sc : CircleSamples().SinCos) {
            points.X.push_back(static_cast<double>(sc.Cos * radius));
            points.Y.push_back(static_cast<double>(sc.Sin * radius));
        }
    } else {
        const std::vector<double>& factors = EllipseFactors(cache, state.Eccentricity);
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
        PlainEllipse(points, state, factors);
#else
        const std::vector<double>& angles = EllipseSamples().T;
        points.X.resize(angles.size());
        points.Y.resize(angles.size());
        for (std::size_t k = 0; k < angles.size(); ++k) {
            EllipseDotExtended(radius, factors[k], angles[k], state.PeriastronAngle, points.X[k],
                               points.Y[k]);
        }
#endif
    }
    points.Reach = 0;
    for (std::size_t k = 0; k < points.X.size(); ++k) {
        points.Reach = std::max({points.Reach, std::abs(points.X[k]), std::abs(points.Y[k])});
    }
    cache.Valid = true;
    cache.TiltValid = false;
    cache.Kind = kind;
    cache.Radius = Bits(state.PlanetOrbitRadius);
    cache.Eccentricity = Bits(state.Eccentricity);
    cache.Periastron = Bits(state.PeriastronAngle);
    return points;
}

const std::vector<TPoint>& PathDots(const orbit::TOrbitState& state, orbit::OrbitKind kind) {
    const TProjection projection(state);
    const TOrbitPathPoints& points = PathPoints(state, kind);
    TOrbitPathCache& cache = PathCache();
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
    const TProjection::TTurnLimits limits = TProjection::LimitsFor(points.Reach, points.Spread);
#endif
    if (!cache.TiltValid || cache.Inclination != Bits(state.Inclination)) {
        cache.Tilted.resize(points.Y.size());
        for (std::size_t k = 0; k < points.Y.size(); ++k) {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
            cache.Tilted[k] = projection.TiltPlain(points.Y[k]);
#else
            cache.Tilted[k] = projection.Tilt(points.Y[k], 0);
#endif
        }
        cache.TiltValid = true;
        cache.Inclination = Bits(state.Inclination);
    }
    cache.Screen.resize(points.X.size());
    for (std::size_t k = 0; k < points.X.size(); ++k) {
#if STERNPENDEL_EXTENDED_IN_SOFTWARE
        // The kept dots and tilts are plain ones: where the turn in doubles cannot be sure, the
        // dot is made, tilted and turned in the extended type.
        if (!projection.TurnInDoubles(points.X[k], cache.Tilted[k], limits, cache.Screen[k])) {
            double x = points.X[k];
            double y = points.Y[k];
            if (kind != orbit::OrbitKind::Circle) {
                const double factor =
                    Factor(FactorScale<Extended>(state.Eccentricity), state.Eccentricity, k);
                EllipseDotExtended(state.PlanetOrbitRadius, factor, EllipseSamples().T[k],
                                   state.PeriastronAngle, x, y);
            }
            cache.Screen[k] = projection.TurnExtended(x, projection.Tilt(y, 0));
        }
#else
        cache.Screen[k] = projection.Turn(points.X[k], cache.Tilted[k]);
#endif
    }
    return cache.Screen;
}

void DrawOrbitPath(TScene& scene, const orbit::TOrbitState& state, orbit::OrbitKind kind) {
    scene.SetPixels(PathDots(state, kind), PathColour);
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
