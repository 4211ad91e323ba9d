// SPDX-License-Identifier: GPL-3.0-or-later
// The scene without a toolkit: the projection, the placement of the discs, the plane frame and
// the dotted orbit against the oracle's evaluation of their formulas, which disc lies in front,
// and the life of direct drawing as the handlers meet it.
#include "check.h"
#include "form_fixture.h"
#include "oracle.h"
#include "pictures.h"
#include "scene_draw.h"
#include "scene_probe.h"
#include "show.h"
#include "started_up.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace orbit;
using core::TPoint;
using core::TRect;
using support::TPixelSet;

namespace {

constexpr core::TColour Black = core::Rgb(0, 0, 0);
constexpr core::TColour Yellow = core::Rgb(255, 255, 0);

// A bare scene of the panel's size: nothing on it has the colour of a dot or of the frame.
struct TBareScene {
    core::TScene Scene{500, 680};
    TBareScene() { Scene.Refresh(); }
    const core::TSurface& Shown() {
        Scene.Flush();
        return Scene.Surface();
    }
};

TOrbitState StateAt(int inclination, double view, int mass = 10, int eccentricity = 40,
                    int periastron = -314) {
    TOrbitState s = support::StartedUp({.Inclination = inclination,
                                        .Mass = mass,
                                        .Eccentricity = eccentricity,
                                        .Periastron = periastron});
    s.ViewAngle = view;
    return s;
}

oracle::TOrbit OrbitOf(const TOrbitState& s, bool ellipse) {
    return {s.PlanetOrbitRadius, s.Eccentricity, s.PeriastronAngle, ellipse};
}

std::vector<std::string> StackingNames(const core::TScene& scene) {
    std::vector<std::string> names;
    for (const core::TSceneChild* child : scene.StackingOrder()) {
        names.push_back(child->Name());
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += name + ' ';
    }
    return out;
}

bool SameBits(double a, double b) {
    return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b);
}

// A reproducible stream of doubles in [0, 1).
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    double Next() {
        std::uint64_t z = (State += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return double((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t State;
};

void ClickFrameVisible(support::TShownForm& shown) {
    REQUIRE(shown.Click(*shown.Form.RadioButton1, &core::TForm1::RadioButton1Click));
}

} // namespace

// --- projection ---

TEST_CASE(projection) {
    struct TRow {
        const char* Name;
        int Inclination;
        double View;
        double X, Y, Z;
        TPoint Expected;
    };
    const TRow rows[] = {
        {"start-up planet", 90, 0.0, 181.8181818181818, 0, 0, {432, 250}},
        {"start-up star", 90, 0.0, -18.181818181818183, 0, 0, {232, 250}},
        {"45 degrees, front", 45, 0.0, 0, 181.8181818181818, 0, {250, 129}},
        {"edge-on, near", 0, 0.0, 100, -150, 0, {358, 250}},
        // The depth is a whole pixel before the perspective division: 10.4 counts as 10.
        {"edge-on, depth rounded", 0, 0.0, 300, 10.4, 0, {549, 250}},
        // Halves go to the even neighbour, in the offset and on the screen.
        {"half offset to even, right", 0, 0.0, 2.5, 0, 0, {252, 250}},
        {"half offset to even, left", 0, 0.0, -2.5, 0, 0, {248, 250}},
        {"half height to even", 0, 0.0, 0, 0, 1.5, {250, 248}},
        {"side view, planet", 90, oracle::SideView, 181.8181818181818, 0, 0, {250, 250}},
    };
    for (const TRow& row : rows) {
        const TOrbitState s = StateAt(row.Inclination, row.View);
        CHECK_MSG(core::ProjectPoint(s, row.X, row.Y, row.Z) == row.Expected, row.Name);
        CHECK_MSG(core::TProjection(s).Project(row.X, row.Y, row.Z) == row.Expected, row.Name);
        CHECK_MSG(oracle::Project(s.Inclination, s.ViewAngle, row.X, row.Y, row.Z) == row.Expected,
                  "the oracle at " << row.Name);
        // A path dot is that one pixel, where the scene has it.
        TBareScene bare;
        core::PlotPathDot(bare.Scene, s, row.X, row.Y, row.Z);
        const TPixelSet expected = support::Within({row.Expected}, bare.Scene.Rect());
        const TPixelSet dots = support::PixelsOf(bare.Shown(), oracle::PathGrey);
        CHECK_MSG(dots == expected, row.Name << ": " << support::SetDifference(dots, expected));
    }
}

TEST_CASE(projectionMatchesOracle) {
    // Every inclination, both views and the ends of the turn, points up to the frame's reach.
    const double views[] = {
        0.0, oracle::SideView, -0.031415926535897934, 1.6022122533307945, 0.3, 0.785398163397448,
        1.2};
    TRandom random(20240601);
    TOrbitState s = support::StartedUp();
    int checked = 0;
    for (int inclination = -90; inclination <= 90; inclination += 3) {
        ApplyInclination(s, inclination);
        for (const double view : views) {
            s.ViewAngle = view;
            const core::TProjection projection(s);
            const oracle::TView oracleView(s.Inclination, view);
            for (int k = 0; k < 150; ++k) {
                const double x = random.Next() * 660 - 330;
                const double y = random.Next() * 660 - 330;
                const double z = k % 3 == 0 ? 0.0 : random.Next() * 200 - 100;
                const TPoint expected = oracle::Project(oracleView, x, y, z);
                const TPoint actual = core::ProjectPoint(s, x, y, z);
                REQUIRE_MSG(actual == expected && projection.Project(x, y, z) == expected,
                            "i=" << inclination << " v=" << view << " (" << x << ", " << y << ", "
                                 << z << "): " << actual << " instead of " << expected);
                if (inclination == 0 && z == 0 && view == 0) {
                    CHECK_EQ(actual.Y, core::SceneCentre.Y); // the orbital plane seen edge-on
                }
                ++checked;
            }
        }
    }
    CHECK(checked > 50000);
}

// The tilt and the turn in doubles either give the extended steps' results, to the bit, or
// decline; they decline at the halves, where only the extended value can tell, and on hardly
// any of the path's dots.
TEST_CASE(projectionInDoublesAgreesOrDeclines) {
    const double views[] = {0.0, oracle::SideView, 0.3, 0.785398163397448, 1.2};
    TRandom random(20261221);
    std::size_t tried = 0;
    std::size_t declined = 0;
    // Edge-on (0) one product is a zero, whose sign the sum decides: the tilt in doubles declines
    // there, and 1 degree stands in for it.
    for (int inclination = -90; inclination <= 90; inclination += 15) {
        for (const double view : views) {
            const TOrbitState s = StateAt(inclination == 0 ? 1 : inclination, view, 37, 55, 100);
            const core::TProjection projection(s);
            const core::TOrbitPathPoints& points = core::PathPoints(s, OrbitKind::Ellipse);
            const core::TProjection::TTurnLimits limits =
                core::TProjection::LimitsFor(points.Reach, 0);
            for (std::size_t k = 0; k < points.X.size(); ++k) {
                const double z = k % 2 == 0 ? 0.0 : random.Next() * 200 - 100;
                const core::TProjection::TTilted tilted = projection.TiltExtended(points.Y[k], z);
                core::TProjection::TTilted quickTilt;
                if (z == 0 && !projection.TiltInDoubles(points.Y[k], z, quickTilt)) {
                    ++declined;
                } else if (z == 0) {
                    REQUIRE_MSG(SameBits(quickTilt.Y1, tilted.Y1) &&
                                    SameBits(quickTilt.Z1, tilted.Z1),
                                "tilt, i=" << inclination << " dot " << k << ": " << quickTilt.Y1
                                           << ", " << quickTilt.Z1 << " instead of " << tilted.Y1
                                           << ", " << tilted.Z1);
                }
                const TPoint exact = projection.TurnExtended(points.X[k], tilted);
                TPoint quick;
                if (!projection.TurnInDoubles(points.X[k], tilted, quick)) {
                    ++declined;
                } else {
                    REQUIRE_MSG(quick == exact, "i=" << inclination << " v=" << view << " dot " << k
                                                     << ": " << quick << " instead of " << exact);
                }
                ++tried;
                // Under the limits for the whole path, from the plain tilt, whose error the
                // limits allow for.
                if (z == 0) {
                    if (!projection.TurnInDoubles(points.X[k], projection.TiltPlain(points.Y[k]),
                                                  limits, quick)) {
                        ++declined;
                    } else {
                        REQUIRE_MSG(quick == exact, "limits, i=" << inclination << " v=" << view
                                                                 << " dot " << k << ": " << quick
                                                                 << " instead of " << exact);
                    }
                    ++tried;
                }
            }
        }
    }
    CHECK_MSG(declined * 100 < tried, declined << " of " << tried << " dots declined");

    // Offsets, depths and heights that are halves in the front view: each declined, or the
    // extended turn's pixel (halves to the even neighbour).
    const core::TProjection front(StateAt(0, 0.0));
    const double halves[][3] = {{2.5, 0, 0}, {-2.5, 0, 0},  {0, 0, 1.5},    {0, 0, -0.5},
                                {0, 0.5, 0}, {0, -1.5, 10}, {7.5, 3.5, 2.5}};
    for (const auto& [x, y, z] : halves) {
        const core::TProjection::TTilted tilted = front.Tilt(y, z);
        TPoint quick;
        if (front.TurnInDoubles(x, tilted, quick)) {
            CHECK_MSG(quick == front.TurnExtended(x, tilted),
                      "(" << x << ", " << y << ", " << z << ")");
        }
    }
    TPoint quick;
    CHECK(!front.TurnInDoubles(2.5, front.Tilt(0, 0), quick));

    // Beyond the reach the limits were made for nothing is sure, nor under limits for a reach
    // the depths' table does not cover.
    const core::TProjection::TTurnLimits near = core::TProjection::LimitsFor(10, 0);
    CHECK(front.TurnInDoubles(2.25, front.TiltPlain(3.25), near, quick) &&
          quick == front.TurnExtended(2.25, front.TiltExtended(3.25, 0)));
    CHECK(!front.TurnInDoubles(1e9, front.TiltPlain(0), near, quick));
    CHECK(!front.TurnInDoubles(0, front.TiltPlain(1e9), near, quick));
    CHECK(!front.TurnInDoubles(std::nan(""), front.TiltPlain(1), near, quick));
    CHECK(!core::TProjection(StateAt(90, 0.0)).TurnInDoubles(0, {0, 1e9}, near, quick));
    CHECK(!front.TurnInDoubles(2.25, front.TiltPlain(3.25), core::TProjection::LimitsFor(1e6, 0),
                               quick));

    // Products whose extended value lies on a half of a double's last place, or a place of the
    // extended value away from it, where the two roundings to a double part: declined, or the
    // extended product's double. cos 0 is 1: y times 1 + 2^-53 is exactly such a half.
    const core::TProjection level(StateAt(90, 0.0));
    const double ys[] = {1 + 0x1p-52, 3 + 0x1p-51, 0x1.fffffffffffffp0, 181.8181818181818};
    for (const double y : ys) {
        core::TProjection::TTilted quickTilt;
        const core::TProjection::TTilted tilted = level.TiltExtended(y, 0);
        if (level.TiltInDoubles(y, 0, quickTilt)) {
            CHECK_MSG(SameBits(quickTilt.Y1, tilted.Y1) && SameBits(quickTilt.Z1, tilted.Z1),
                      "y=" << y);
        }
    }
}

// The ellipse's dots as the path keeps them lie within its spread of the extended
// arithmetic's (a quarter of it: the spread is taken four times over), and on the scene they
// are the extended arithmetic's, to the pixel: for every eccentricity, every periastron
// position at the eccentricity bar's ends and middle, masses at and between the mass bar's
// ends, and inclinations and views that change with them.
TEST_CASE(ellipseDotsAreTheExtendedOnes) {
    const double views[] = {0.0, oracle::SideView, 0.3, 1.2};
    int round = 0;
    for (int eccentricity = 20; eccentricity <= 70; ++eccentricity) {
        const bool everyPeriastron = eccentricity == 20 || eccentricity == 40 || eccentricity == 70;
        for (const int mass : {1, 10, 100}) {
            const int step = !everyPeriastron ? 157 : mass == 10 ? 1 : 29;
            for (int periastron = -314; periastron <= 314; periastron += step) {
                ++round;
                const int inclination = round * 7 % 181 - 90;
                const double view = views[round % 4];
                const TOrbitState s = StateAt(inclination, view, mass, eccentricity, periastron);
                const core::TOrbitPathPoints& kept = core::PathPoints(s, OrbitKind::Ellipse);
                const core::TOrbitPathPoints exact = core::EllipsePathExtended(s);
                REQUIRE(kept.X.size() == exact.X.size());
                const double near = kept.Spread / 4;
                for (std::size_t k = 0; k < exact.X.size(); ++k) {
                    const bool same = near == 0 ? SameBits(kept.X[k], exact.X[k]) &&
                                                      SameBits(kept.Y[k], exact.Y[k])
                                                : std::abs(kept.X[k] - exact.X[k]) <= near &&
                                                      std::abs(kept.Y[k] - exact.Y[k]) <= near;
                    REQUIRE_MSG(same, "e=" << eccentricity << " m=" << mass << " w=" << periastron
                                           << " dot " << k << ": " << kept.X[k] << ", " << kept.Y[k]
                                           << " instead of " << exact.X[k] << ", " << exact.Y[k]
                                           << " (spread " << kept.Spread << ")");
                }
                const std::vector<TPoint>& dots = core::PathDots(s, OrbitKind::Ellipse);
                const core::TProjection projection(s);
                REQUIRE(dots.size() == exact.X.size());
                for (std::size_t k = 0; k < exact.X.size(); ++k) {
                    const TPoint expected =
                        projection.TurnExtended(exact.X[k], projection.TiltExtended(exact.Y[k], 0));
                    REQUIRE_MSG(dots[k] == expected,
                                "e=" << eccentricity << " m=" << mass << " w=" << periastron
                                     << " i=" << inclination << " v=" << view << " dot " << k
                                     << ": " << dots[k] << " instead of " << expected);
                }
            }
        }
    }
}

// --- the discs ---

TEST_CASE(placementAtStartUp) {
    // Created and shown, not yet activated: the discs as FormCreate placed them.
    support::TShownForm shown(false);
    const TOrbitState& s = shown.Form.State;
    const TPoint planet{s.PlanetScreen.X, s.PlanetScreen.Y};
    const TPoint star{s.StarScreen.X, s.StarScreen.Y};
    CHECK_EQ(planet, (TPoint{432, 250}));
    CHECK_EQ(star, (TPoint{232, 250}));
    CHECK_EQ(planet, oracle::Project(s.Inclination, s.ViewAngle, double(s.PlanetPos.x),
                                     double(s.PlanetPos.y), double(s.BodyZ)));
    CHECK_EQ(star, oracle::Project(s.Inclination, s.ViewAngle, double(s.StarPos.x),
                                   double(s.StarPos.y), double(s.BodyZ)));
    CHECK_EQ(shown.Form.Shape2->Bounds(), (TRect{425, 243, 14, 14}));
    CHECK_EQ(shown.Form.Shape2->Bounds(), oracle::PlanetDisc(planet, s.PlanetRadius));
    CHECK_EQ(shown.Form.Shape1->Bounds(), (TRect{202, 220, 60, 60}));
    CHECK_EQ(shown.Form.Shape1->Bounds(), oracle::StarDisc(star));

    // Each disc is centred on its point: a grey planet, a yellow star outlined in black, the
    // black panel around them.
    const core::TSurface& scene = shown.Scene();
    struct TDisc {
        TRect Bounds;
        core::TColour Fill;
        core::TColour Outline;
    };
    for (const TDisc& disc :
         {TDisc{shown.Form.Shape2->Bounds(), oracle::PathGrey, oracle::PathGrey},
          TDisc{shown.Form.Shape1->Bounds(), Yellow, Black}}) {
        int wrong = 0;
        for (int y = disc.Bounds.Top; y <= disc.Bounds.Bottom(); ++y) {
            for (int x = disc.Bounds.Left; x <= disc.Bounds.Right(); ++x) {
                const oracle::TDiscPart part = oracle::DiscPart(disc.Bounds, 1, x, y);
                const core::TColour expected = part == oracle::TDiscPart::Fill      ? disc.Fill
                                               : part == oracle::TDiscPart::Outline ? disc.Outline
                                                                                    : Black;
                wrong += scene.Pixel(x, y) == expected ? 0 : 1;
            }
        }
        CHECK_MSG(wrong == 0, wrong << " pixels of the disc at " << disc.Bounds << " differ");
    }
    CHECK_EQ(scene.Pixel(424, 250), Black);
    CHECK_EQ(scene.Pixel(439, 250), Black);
    // The mark drawn while the window was created went with the first show.
    CHECK(support::PixelsOf(scene, oracle::MarkBlue).empty());
}

// Every tick, turn step and repositioning leaves each disc centred on its projected point.
TEST_CASE(placementFollowsTheTicks) {
    support::TShownForm shown;
    core::TForm1& form = shown.Form;
    std::string fault;
    const auto check = [&](const char* when, int step) {
        const TOrbitState& s = form.State;
        const TPoint planet = oracle::Project(s.Inclination, s.ViewAngle, double(s.PlanetPos.x),
                                              double(s.PlanetPos.y), double(s.BodyZ));
        const TPoint star = oracle::Project(s.Inclination, s.ViewAngle, double(s.StarPos.x),
                                            double(s.StarPos.y), double(s.BodyZ));
        if (fault.empty() && (form.Shape2->Bounds() != oracle::PlanetDisc(planet, s.PlanetRadius) ||
                              form.Shape1->Bounds() != oracle::StarDisc(star) ||
                              s.PlanetScreen.X != planet.X || s.PlanetScreen.Y != planet.Y ||
                              s.StarScreen.X != star.X || s.StarScreen.Y != star.Y)) {
            fault = std::string(when) + " " + std::to_string(step);
        }
    };
    shown.Move(*form.ScrollBar1, 35, &core::TForm1::ScrollBar1Change);
    shown.Move(*form.ScrollBar2, 63, &core::TForm1::ScrollBar2Change);
    check("after the parameters", 0);
    shown.Run(&core::TForm1::Button1Click);
    for (int tick = 1; tick <= 801; ++tick) {
        shown.Run(&core::TForm1::Timer1Timer);
        check("circular tick", tick);
    }
    REQUIRE(shown.Click(*form.RadioButton4, &core::TForm1::RadioButton4Click));
    check("ellipse selected", 0);
    shown.Run(&core::TForm1::Button1Click);
    for (int tick = 1; tick <= 300; ++tick) {
        shown.Run(&core::TForm1::Timer4Timer);
        check("elliptical tick", tick);
    }
    // The turn to the side view; its ticks place the discs before they step the angle on.
    shown.Run(&core::TForm1::Button10Click);
    CHECK_EQ(shown.Tick(*form.Timer2, &core::TForm1::Timer2Timer, 100), 50);
    for (int tick = 1; tick <= 300; ++tick) {
        shown.Run(&core::TForm1::Timer4Timer);
        check("elliptical tick in the side view", tick);
    }
    CHECK_MSG(fault.empty(), "a disc is off its point: " << fault);
}

// --- the plane frame ---

TEST_CASE(frame) {
    struct TRow {
        const char* Name;
        int Inclination;
        double View;
        // The screen corners worked out by hand; empty where only the oracle gives them.
        std::vector<TPoint> Corners;
        bool Slanted; // some edge is neither horizontal nor vertical
    };
    const TRow rows[] = {
        {"start-up", 90, 0.0, {{40, 500}, {40, 0}, {460, 0}, {460, 500}}, false},
        {"edge-on", 0, 0.0, {{10, 250}, {63, 250}, {437, 250}, {490, 250}}, false},
        {"side view", 90, oracle::SideView, {{250, 529}, {250, -29}, {250, 24}, {250, 476}}, false},
        {"tilted, front view", 45, 0.0, {}, true},
        {"tilted the other way", -30, 0.0, {}, true},
        {"mid-turn", -60, 0.7, {}, true},
        {"end of the turn back", 75, -0.031415926535897934, {}, true},
        {"end of the turn", 20, 1.6022122533307945, {}, true},
    };
    for (const TRow& row : rows) {
        TOrbitState s = StateAt(row.Inclination, row.View);
        const auto corners = oracle::Frame(s.Inclination, s.ViewAngle);
        bool slanted = false;
        for (std::size_t k = 0; k < 4; ++k) {
            if (!row.Corners.empty()) {
                CHECK_MSG(corners[k].At == row.Corners[k],
                          row.Name << ": the oracle's corner " << k << " is " << corners[k].At);
            }
            const TPoint a = corners[k].At;
            const TPoint b = corners[(k + 1) % 4].At;
            slanted = slanted || (a.X != b.X && a.Y != b.Y);
        }
        CHECK_MSG(slanted == row.Slanted, row.Name);

        // Drawn directly over the scene: the corners before the division are kept in the state,
        // and the silver pixels are the four edges' pixels, no more, no fewer.
        TBareScene bare;
        core::DrawPlaneFrame(bare.Scene, s);
        for (std::size_t k = 0; k < 4; ++k) {
            const TIntVector3 p = s.ProjectedFrame[k];
            CHECK_MSG(p.x == corners[k].H && p.y == corners[k].D && p.z == corners[k].Z1,
                      row.Name << ": corner " << k << " projected to (" << p.x << ", " << p.y
                               << ", " << p.z << ")");
        }
        const std::vector<TPoint> outline = oracle::FrameOutline(corners);
        const TPixelSet expected = support::Within(outline, bare.Scene.Rect());
        const TPixelSet silver = support::PixelsOf(bare.Shown(), oracle::FrameSilver);
        CHECK_MSG(silver == expected, row.Name << ": " << support::SetDifference(silver, expected));

        // Drawn by the paint box: the same pixels within its clip, and the area it reports
        // holds every corner.
        for (const TRect clip : {TRect{0, 0, 500, 680}, TRect{30, 100, 300, 200}}) {
            core::TSurface canvas(500, 680, Black);
            TOrbitState painted = s;
            const TRect area = core::DrawPlaneFrame(canvas, clip, painted);
            const TPixelSet within = support::Within(outline, clip);
            const TPixelSet drawn = support::PixelsOf(canvas, oracle::FrameSilver);
            CHECK_MSG(drawn == within, row.Name << ", clip " << clip << ": "
                                                << support::SetDifference(drawn, within));
            for (const auto& corner : corners) {
                CHECK_MSG(area.Contains(corner.At),
                          row.Name << ": " << area << " lacks corner " << corner.At);
            }
        }
    }
}

// --- the dotted orbit ---

TEST_CASE(orbitPath) {
    struct TRow {
        const char* Name;
        bool Ellipse;
        int Mass, Eccentricity, Periastron, Inclination;
        double View;
    };
    const TRow rows[] = {
        {"circle, start-up", false, 10, 40, -314, 90, 0.0},
        {"circle, mass 1, tilted", false, 1, 40, -314, 30, 0.0},
        {"circle, mass 100, side view", false, 100, 40, -314, 90, oracle::SideView},
        {"circle, mass 50, mid-turn", false, 50, 40, -314, -60, 0.7},
        {"ellipse, start-up", true, 10, 40, -314, 90, 0.0},
        {"ellipse, e 0.20, w 0", true, 10, 20, 0, 90, 0.0},
        {"ellipse, e 0.70, w 1.57, mass 1", true, 1, 70, 157, 45, 0.0},
        {"ellipse, e 0.55, w 3.14, side", true, 100, 55, 314, -90, oracle::SideView},
        {"ellipse, e 0.33, w -1.2, mid-turn", true, 37, 33, -120, 60, 1.1},
    };
    for (const TRow& row : rows) {
        const TOrbitState s =
            StateAt(row.Inclination, row.View, row.Mass, row.Eccentricity, row.Periastron);
        const std::vector<TPoint> dots =
            oracle::PathDots(OrbitOf(s, row.Ellipse), s.Inclination, s.ViewAngle);
        CHECK_EQ(dots.size(), row.Ellipse ? std::size_t(3142) : std::size_t(800));
        TBareScene bare;
        core::DrawOrbitPath(bare.Scene, s, row.Ellipse ? OrbitKind::Ellipse : OrbitKind::Circle);
        const TPixelSet expected = support::Within(dots, bare.Scene.Rect());
        const TPixelSet actual = support::PixelsOf(bare.Shown(), oracle::PathGrey);
        CHECK_MSG(actual == expected, row.Name << ": " << support::SetDifference(actual, expected));
    }
}

// The path's points are kept between draws while the orbit keeps its shape: each step changes
// one thing only, and returns to earlier shapes, so that a point kept too long shows.
TEST_CASE(orbitPathFollowsEachChange) {
    struct TRow {
        const char* Name;
        bool Ellipse;
        int Mass, Eccentricity, Periastron, Inclination;
        double View;
    };
    const TRow rows[] = {
        {"ellipse", true, 10, 40, -314, 90, 0.0},
        {"the same again", true, 10, 40, -314, 90, 0.0},
        {"periastron only", true, 10, 40, 100, 90, 0.0},
        {"eccentricity only", true, 10, 65, 100, 90, 0.0},
        {"mass only", true, 80, 65, 100, 90, 0.0},
        {"view only", true, 80, 65, 100, 90, 0.9},
        {"inclination only", true, 80, 65, 100, -40, 0.9},
        {"circle of the same mass", false, 80, 65, 100, -40, 0.9},
        {"circle, mass only", false, 3, 65, 100, -40, 0.9},
        {"ellipse of that mass", true, 3, 65, 100, -40, 0.9},
        {"back to the first eccentricity", true, 3, 40, 100, -40, 0.9},
        {"back to the first ellipse", true, 10, 40, -314, 90, 0.0},
    };
    for (const TRow& row : rows) {
        const TOrbitState s =
            StateAt(row.Inclination, row.View, row.Mass, row.Eccentricity, row.Periastron);
        const TPixelSet expected =
            support::Within(oracle::PathDots(OrbitOf(s, row.Ellipse), s.Inclination, s.ViewAngle),
                            core::TRect{0, 0, 500, 680});
        TBareScene bare;
        core::DrawOrbitPath(bare.Scene, s, row.Ellipse ? OrbitKind::Ellipse : OrbitKind::Circle);
        const TPixelSet actual = support::PixelsOf(bare.Shown(), oracle::PathGrey);
        CHECK_MSG(actual == expected, row.Name << ": " << support::SetDifference(actual, expected));
    }
}

// --- which disc is in front ---

TEST_CASE(orderBodies) {
    struct TRow {
        const char* Name;
        bool Rotated;
        long double X, Y;
        std::vector<std::string> Order;
    };
    const std::vector<std::string> starOnTop{"PaintBox1", "Shape2", "Image3",
                                             "Image4",    "Image2", "Shape1"};
    const std::vector<std::string> planetOnTop{"Shape1", "PaintBox1", "Image3",
                                               "Image4", "Image2",    "Shape2"};
    const std::vector<std::string> planetAtBottom{"Shape2", "PaintBox1", "Image3",
                                                  "Image4", "Image2",    "Shape1"};
    const TRow rows[] = {
        {"front, planet far", false, 0.0L, 50.0L, starOnTop},
        {"front, y exactly 0", false, 181.0L, 0.0L, starOnTop},
        {"front, y minus 0", false, 181.0L, -0.0L, starOnTop},
        {"front, planet near", false, 0.0L, -50.0L, planetOnTop},
        // Below the smallest double: the comparison is on the extended value.
        {"front, y a hair below 0", false, 181.0L, -1e-4000L, planetOnTop},
        {"side, planet far", true, 50.0L, 0.0L, planetAtBottom},
        {"side, x a hair above 0", true, 1e-4000L, 181.0L, planetAtBottom},
        {"side, x exactly 0", true, 0.0L, 181.0L, planetOnTop},
        {"side, planet near", true, -50.0L, 0.0L, planetOnTop},
    };
    for (const TRow& row : rows) {
        support::TShownForm shown;
        core::TForm1& form = shown.Form;
        form.State.SceneRotated = row.Rotated;
        form.State.PlanetPos = {Extended(row.X), Extended(row.Y)};
        core::OrderBodies(form.State, *form.Shape1, *form.Shape2);
        CHECK_MSG(StackingNames(*form.Panel1) == row.Order,
                  row.Name << ": " << Joined(StackingNames(*form.Panel1)));
        // Asked again, nothing moves.
        core::OrderBodies(form.State, *form.Shape1, *form.Shape2);
        CHECK_MSG(StackingNames(*form.Panel1) == row.Order, row.Name << ", asked again");
    }
}

TEST_CASE(restackingInPlaceRepaintsNothing) {
    support::TShownForm shown;
    core::TForm1& form = shown.Form;
    core::TScene& scene = *form.Panel1;
    form.State.PlanetPos = {0, -50};
    core::OrderBodies(form.State, *form.Shape1, *form.Shape2); // the planet to the top
    scene.Flush();
    const std::vector<TPoint> dots = support::DrawGrid(scene);
    scene.Flush();
    scene.TakeDirty();

    core::OrderBodies(form.State, *form.Shape1, *form.Shape2);
    form.Shape1->SendToBack();
    form.Image2->SendToBack(); // the telescope under the star: a real change, to show it counts
    scene.Flush();
    CHECK(!scene.Dirty().Empty());
    CHECK_EQ(support::GridMismatch(scene.Surface(), dots, {form.Image2->Bounds()}), std::string());

    const std::vector<TPoint> again = support::DrawGrid(scene);
    scene.Flush();
    scene.TakeDirty();
    core::OrderBodies(form.State, *form.Shape1, *form.Shape2);
    form.Image2->SendToBack();
    form.Shape2->BringToFront();
    scene.Flush();
    CHECK(scene.Dirty().Empty());
    CHECK_EQ(support::GridMismatch(scene.Surface(), again, {}), std::string());
}

TEST_CASE(snapViewAngle) {
    // Whatever a turn left, the view angle becomes the exact angle of the view named.
    for (const double left : {0.0, -0.031415926535897934, 1.6022122533307945, oracle::SideView}) {
        for (const bool rotated : {false, true}) {
            TOrbitState s = support::StartedUp();
            s.ViewAngle = left;
            s.SceneRotated = rotated;
            core::SnapViewAngle(s);
            CHECK_EQ(s.ViewAngle, rotated ? oracle::SideView : 0.0);
        }
    }
}

// --- direct drawing as the handlers meet it ---

TEST_CASE(barycentreMark) {
    struct TRow {
        int Inclination;
        bool Marked;
    };
    TPixelSet ring;
    TPixelSet inside;
    for (int y = oracle::MarkBounds.Top; y <= oracle::MarkBounds.Bottom(); ++y) {
        for (int x = oracle::MarkBounds.Left; x <= oracle::MarkBounds.Right(); ++x) {
            const oracle::TDiscPart part =
                oracle::DiscPart(oracle::MarkBounds, oracle::MarkWidth, x, y);
            if (part == oracle::TDiscPart::Outline) {
                ring.emplace(x, y);
            } else if (part == oracle::TDiscPart::Fill) {
                inside.emplace(x, y);
            }
        }
    }
    REQUIRE(ring.size() == 28 && inside.size() == 4);
    for (const TRow row :
         {TRow{90, true}, TRow{-90, true}, TRow{89, false}, TRow{-89, false}, TRow{0, false}}) {
        support::TShownForm shown;
        core::TForm1& form = shown.Form;
        ApplyInclination(form.State, row.Inclination);
        for (int placement = 0; placement < 3; ++placement) {
            form.Panel1->Refresh();
            CHECK(support::PixelsOf(shown.Scene(), oracle::MarkBlue).empty());
            // Each placement of the planet, wherever it goes, brings the mark back.
            StepCircularOrbit(form.State);
            core::PlacePlanet(*form.Panel1, *form.Shape2, form.State,
                              double(form.State.PlanetPos.x), double(form.State.PlanetPos.y), 0,
                              row.Inclination);
            form.Panel1->Flush();
            const TPixelSet blue = support::PixelsOf(shown.Scene(), oracle::MarkBlue);
            const TPixelSet expected = row.Marked ? ring : TPixelSet{};
            CHECK_MSG(blue == expected, "inclination " << row.Inclination << ": "
                                                       << support::SetDifference(blue, expected));
            if (row.Marked) {
                // Filled with the scene's black, over the star.
                for (const auto& [x, y] : inside) {
                    CHECK_EQ(shown.Scene().Pixel(x, y), Black);
                }
            }
        }
    }
}

TEST_CASE(refreshWipesAllDirectDrawing) {
    support::TShownForm shown;
    support::TShownForm untouched;
    ClickFrameVisible(shown);
    ClickFrameVisible(untouched);
    core::TScene& scene = *shown.Form.Panel1;
    core::DrawOrbitPath(scene, shown.Form.State, OrbitKind::Ellipse);
    core::DrawPlaneFrame(scene, shown.Form.State);
    core::DrawBarycentreMark(scene, 90);
    support::DrawGrid(scene);
    scene.Flush();
    CHECK(scene.Surface() != untouched.Scene());
    scene.Refresh();
    scene.Flush();
    untouched.Form.Panel1->Refresh();
    untouched.Form.Panel1->Flush();
    CHECK(scene.Surface() == untouched.Scene());
    // What is left is the retained scene: the frame the paint box draws is there.
    const TPixelSet silver = support::PixelsOf(scene.Surface(), oracle::FrameSilver);
    CHECK(!silver.empty());
}

TEST_CASE(wipedAreas) {
    enum class TAction {
        MovePlanet,
        ResizePlanet,
        ShowArrow,
        HideTelescope,
        StarToFront,
        PlanetToBack,
        TelescopeToFrontInPlace,
        StarToBackInPlace,
        MovePlanetThenHide,
        HideStarMoveShow,
        SwapDiscsOften,
    };
    struct TRow {
        const char* Name;
        TAction Action;
        std::vector<TRect> Wiped;
    };
    const TRect planet{425, 243, 14, 14};
    const TRect star{202, 220, 60, 60};
    const TRect moved{300, 100, 14, 14};
    const TRow rows[] = {
        {"disc moved", TAction::MovePlanet, {planet, moved}},
        {"disc grown", TAction::ResizePlanet, {{425, 243, 30, 30}}},
        {"arrow shown", TAction::ShowArrow, {{188, 408, 120, 120}}},
        {"telescope hidden", TAction::HideTelescope, {{81, 576, 321, 100}}},
        {"star to the top", TAction::StarToFront, {star}},
        {"planet to the bottom", TAction::PlanetToBack, {planet}},
        {"telescope already on top", TAction::TelescopeToFrontInPlace, {}},
        {"star already at the bottom", TAction::StarToBackInPlace, {}},
        {"disc moved, then hidden", TAction::MovePlanetThenHide, {planet, moved}},
        {"star hidden, moved, shown", TAction::HideStarMoveShow, {star, {300, 100, 60, 60}}},
        // However often the two discs trade places, the space between them is not repainted.
        {"discs swapped 20 times", TAction::SwapDiscsOften, {star, planet}},
    };
    for (const TRow& row : rows) {
        support::TShownForm shown;
        core::TForm1& form = shown.Form;
        core::TScene& scene = *form.Panel1;
        REQUIRE(form.Shape2->Bounds() == planet && form.Shape1->Bounds() == star);
        REQUIRE(support::PixelsOf(shown.Scene(), support::Marker).empty());
        const std::vector<TPoint> dots = support::DrawGrid(scene);
        // One handler: the change, and drawing after it into the places it concerns.
        switch (row.Action) {
        case TAction::MovePlanet:
            form.Shape2->SetLeft(300);
            form.Shape2->SetTop(100);
            break;
        case TAction::ResizePlanet:
            form.Shape2->SetWidth(30);
            form.Shape2->SetHeight(30);
            break;
        case TAction::ShowArrow:
            form.Image3->SetVisible(true);
            break;
        case TAction::HideTelescope:
            form.Image2->SetVisible(false);
            break;
        case TAction::StarToFront:
            form.Shape1->BringToFront();
            break;
        case TAction::PlanetToBack:
            form.Shape2->SendToBack();
            break;
        case TAction::TelescopeToFrontInPlace:
            form.Image2->BringToFront();
            break;
        case TAction::StarToBackInPlace:
            form.Shape1->SendToBack();
            break;
        case TAction::MovePlanetThenHide:
            form.Shape2->SetLeft(300);
            form.Shape2->SetTop(100);
            support::DrawGrid(scene, form.Shape2->Bounds());
            form.Shape2->SetVisible(false);
            break;
        case TAction::HideStarMoveShow:
            form.Shape1->SetVisible(false);
            form.Shape1->SetLeft(300);
            form.Shape1->SetTop(100);
            form.Shape1->SetVisible(true);
            break;
        case TAction::SwapDiscsOften:
            for (int k = 0; k < 20; ++k) {
                form.Shape1->BringToFront();
                form.Shape2->BringToFront();
            }
            break;
        }
        for (const TRect& area : row.Wiped) {
            support::DrawGrid(scene, area);
        }
        scene.Flush();
        CHECK_MSG(support::GridMismatch(scene.Surface(), dots, row.Wiped).empty(),
                  row.Name << ": " << support::GridMismatch(scene.Surface(), dots, row.Wiped));
    }
}

// The orbit animation: every dot a disc passes over is wiped, every other dot stays, and
// within the discs' rectangles the discs lie in front of the path.
TEST_CASE(ticksWipeWhatTheDiscsPass) {
    support::TShownForm shown;
    core::TForm1& form = shown.Form;
    shown.Run(&core::TForm1::Button1Click);
    const TOrbitState& s = form.State;
    const std::vector<TPoint> dots =
        oracle::PathDots(OrbitOf(s, false), s.Inclination, s.ViewAngle);
    std::vector<TRect> passed{form.Shape1->Bounds(), form.Shape2->Bounds()};
    const TRect planetAtStart = form.Shape2->Bounds();
    for (int tick = 0; tick < 60; ++tick) {
        shown.Run(&core::TForm1::Timer1Timer);
        passed.push_back(form.Shape1->Bounds());
        passed.push_back(form.Shape2->Bounds());
    }
    REQUIRE(form.Shape2->Bounds() != planetAtStart);
    const core::TSurface& scene = shown.Scene();
    int kept = 0;
    int wiped = 0;
    for (const TPoint p : dots) {
        if (!scene.Rect().Contains(p) || form.Shape2->Bounds().Contains(p)) {
            continue; // the planet disc has the dots' colour
        }
        bool wipedHere = false;
        for (const TRect& r : passed) {
            wipedHere = wipedHere || r.Contains(p);
        }
        const bool grey = scene.Pixel(p.X, p.Y) == oracle::PathGrey;
        CHECK_MSG(grey != wipedHere, p << (grey ? " kept" : " wiped"));
        (wipedHere ? wiped : kept) += 1;
    }
    CHECK(kept > 500 && wiped > 50);
    // The star lies in front of the path: no dot shows within its rectangle.
    const TPixelSet inStar = support::Within(dots, form.Shape1->Bounds());
    for (const auto& [x, y] : inStar) {
        CHECK(scene.Pixel(x, y) != oracle::PathGrey);
    }
}

TEST_CASE(frameLayering) {
    support::TShownForm shown;
    core::TForm1& form = shown.Form;
    core::TScene& scene = *form.Panel1;
    ClickFrameVisible(shown);
    // The planet on the right edge of the frame, the star on its left edge.
    form.Shape2->SetLeft(453);
    form.Shape2->SetTop(243);
    form.Shape1->SetLeft(10);
    form.Shape1->SetTop(220);
    scene.Refresh();
    core::DrawPlaneFrame(scene, form.State);
    scene.Flush();
    CHECK_EQ(scene.Surface().Pixel(460, 250), oracle::FrameSilver); // drawn over the planet
    CHECK_EQ(scene.Surface().Pixel(40, 250), oracle::FrameSilver);

    // The discs' rectangles repaint: the painted frame lies under the planet, over the star.
    form.Shape2->SetTop(244);
    form.Shape1->SetTop(221);
    scene.Flush();
    CHECK_EQ(scene.Surface().Pixel(460, 250), oracle::PathGrey);
    CHECK_EQ(scene.Surface().Pixel(40, 250), oracle::FrameSilver);
    CHECK_EQ(scene.Surface().Pixel(35, 250), Yellow);
    CHECK_EQ(scene.Surface().Pixel(460, 100), oracle::FrameSilver);
}

TEST_CASE(planetAtTheBottom) {
    support::TShownForm shown;
    core::TForm1& form = shown.Form;
    core::TScene& scene = *form.Panel1;
    ClickFrameVisible(shown);
    form.State.SceneRotated = true;
    form.State.PlanetPos = {100, 0};
    core::OrderBodies(form.State, *form.Shape1, *form.Shape2);
    CHECK(scene.StackingOrder().front() == form.Shape2);
    // On the frame's left edge: the painted frame crosses it.
    form.Shape2->SetLeft(33);
    form.Shape2->SetTop(300);
    scene.Flush();
    CHECK_EQ(scene.Surface().Pixel(40, 307), oracle::FrameSilver);
    CHECK_EQ(scene.Surface().Pixel(36, 307), oracle::PathGrey);
    CHECK_EQ(scene.Surface().Pixel(44, 307), oracle::PathGrey);

    // Half under the turning arrow: the shown picture hides that half.
    form.Shape2->SetLeft(181);
    form.Shape2->SetTop(420);
    scene.Flush();
    CHECK_EQ(scene.Surface().Pixel(186, 427), oracle::PathGrey);
    const core::TSurface& arrow = core::TurnForwardPicture();
    REQUIRE(arrow.Pixel(2, 19) != oracle::PathGrey && arrow.Pixel(5, 19) != oracle::PathGrey);
    form.Image3->SetVisible(true);
    scene.Flush();
    CHECK_EQ(scene.Surface().Pixel(186, 427), oracle::PathGrey);
    CHECK_EQ(scene.Surface().Pixel(190, 427), arrow.Pixel(2, 19));
    CHECK_EQ(scene.Surface().Pixel(193, 427), arrow.Pixel(5, 19));
}

CHECK_MAIN
