// SPDX-License-Identifier: GPL-3.0-or-later
// The core's pixels without any toolkit: the primitives against independent oracles, the
// scene's composition and its repaint rules (what a move, a restack, a refresh wipes), the
// dirty areas a front end re-shows, the velocity diagram, and a tick that allocates nothing.
#include "allocation_counter.h"
#include "check.h"
#include "diagram.h"
#include "diagram_fixture.h"
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "pixels.h"
#include "scene.h"
#include "show.h"
#include "started_up.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace core;

namespace {

using TPixels = std::set<std::pair<int, int>>;

constexpr TColour Ink = Rgb(10, 20, 30);
constexpr TColour Paper = Rgb(250, 240, 230);

TPixels PixelsOf(const TSurface& surface, TColour colour) {
    TPixels found;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) == colour) {
                found.insert({x, y});
            }
        }
    }
    return found;
}

// ---- Lines ---------------------------------------------------------------------------------

__extension__ typedef __int128 TWide;

// The nearest integer to num / den (den > 0), an exact half going to the smaller one.
std::int64_t Nearest(TWide num, TWide den) {
    TWide floor = num / den;
    if (num % den != 0 && num < 0) {
        --floor;
    }
    const TWide rest = num - floor * den;
    return std::int64_t(2 * rest > den ? floor + 1 : floor);
}

// The oracle: in every column (every row, for a steep line) between the ends, the pixel whose
// centre is nearest the exact line through both ends; only those within `area`.
TPixels OracleLine(TPoint a, TPoint b, const TRect& area) {
    TPixels pixels;
    const TWide dx = TWide(b.X) - a.X;
    const TWide dy = TWide(b.Y) - a.Y;
    const bool flat = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const TWide low = flat ? std::min(a.X, b.X) : std::min(a.Y, b.Y);
    const TWide high = flat ? std::max(a.X, b.X) : std::max(a.Y, b.Y);
    const TWide from = std::max<TWide>(low, flat ? area.Left : area.Top);
    const TWide to = std::min<TWide>(high, flat ? area.Right() : area.Bottom());
    for (TWide major = from; major <= to; ++major) {
        std::int64_t minor;
        if (dx == 0 && dy == 0) {
            minor = a.Y;
        } else if (flat) {
            // y = a.Y + (x - a.X) * dy / dx
            TWide num = TWide(a.Y) * dx + (major - a.X) * dy;
            TWide den = dx;
            if (den < 0) {
                num = -num;
                den = -den;
            }
            minor = Nearest(num, den);
        } else {
            TWide num = TWide(a.X) * dy + (major - a.Y) * dx;
            TWide den = dy;
            if (den < 0) {
                num = -num;
                den = -den;
            }
            minor = Nearest(num, den);
        }
        const auto x = std::int64_t(flat ? major : minor);
        const auto y = std::int64_t(flat ? minor : major);
        if (x >= area.Left && x <= area.Right() && y >= area.Top && y <= area.Bottom()) {
            pixels.insert({int(x), int(y)});
        }
    }
    return pixels;
}

// A pixel word in memory is what the front end hands on without converting: the bytes of
// QImage's 0xAARRGGBB natively, the canvas's bytes R, G, B, A in the browser; the layout's and
// the pictures' 0xRRGGBB mean the same colour either way.
TEST_CASE(PixelWordsAreTheFrontEndsByteOrder) {
    struct TCase {
        int Red, Green, Blue;
        std::uint32_t Hex;
    };
    const TCase cases[] = {{0x12, 0x34, 0x56, 0x123456u},
                           {0xff, 0x00, 0x80, 0xff0080u},
                           {0x00, 0xff, 0x01, 0x00ff01u},
                           {0, 0, 0, 0},
                           {255, 255, 255, 0xffffffu}};
    for (const TCase& c : cases) {
        const TColour colour = Rgb(c.Red, c.Green, c.Blue);
        CHECK_EQ(Red(colour), c.Red);
        CHECK_EQ(Green(colour), c.Green);
        CHECK_EQ(Blue(colour), c.Blue);
        CHECK_EQ(core::Hex(colour), c.Hex);
        CHECK_EQ(FromHex(c.Hex), colour);
        CHECK_EQ(colour & OpaqueBits, OpaqueBits);
#ifdef STERNPENDEL_PIXELS_RGBA
        unsigned char bytes[4];
        std::memcpy(bytes, &colour, sizeof bytes);
        CHECK(bytes[0] == c.Red && bytes[1] == c.Green && bytes[2] == c.Blue && bytes[3] == 0xff);
#else
        CHECK_EQ(colour, 0xff000000u | c.Hex);
#endif
    }
}

// Every line between two points of a 9 x 9 grid: all octants, every slope the grid has, the
// ties, single points; both ways round.
TEST_CASE(LinesArePixelsNearestTheExactLine) {
    int wrong = 0;
    std::string first;
    for (int a = 0; a < 81; ++a) {
        for (int b = 0; b < 81; ++b) {
            const TPoint from{a % 9, a / 9};
            const TPoint to{b % 9, b / 9};
            TSurface surface(9, 9, Paper);
            DrawLine(surface, from, to, Ink, surface.Rect());
            const TPixels drawn = PixelsOf(surface, Ink);
            const TPixels expected = OracleLine(from, to, surface.Rect());
            TSurface reverse(9, 9, Paper);
            DrawLine(reverse, to, from, Ink, reverse.Rect());
            const std::size_t length =
                std::size_t(std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y))) + 1;
            const bool right = drawn == expected && reverse == surface && drawn.size() == length &&
                               drawn.count({from.X, from.Y}) == 1 && drawn.count({to.X, to.Y}) == 1;
            if (!right && wrong++ == 0) {
                std::ostringstream out;
                out << from << " to " << to;
                first = out.str();
            }
        }
    }
    CHECK_MSG(wrong == 0, wrong << " lines wrong, the first " << first);
}

// The clip is per pixel: a line whose ends lie far outside has exactly the pixels of the whole
// line that fall inside the clip.
TEST_CASE(LinesClipPerPixel) {
    struct TCase {
        TPoint From;
        TPoint To;
        TRect Clip;
    };
    const TCase cases[] = {
        {{-100000, -7}, {100000, 50}, {0, 0, 64, 48}},
        {{100000, 50}, {-100000, -7}, {10, 5, 20, 30}},
        {{30, -1000000}, {33, 1000000}, {0, 0, 64, 48}},
        {{-40, 100}, {100, -40}, {-5, -5, 30, 80}}, // the clip partly outside the surface
        {{-2000000000, -1000000000}, {2000000000, 1000000037}, {0, 0, 64, 48}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {0, 0, 64, 48}},
        {{INT_MAX, INT_MIN}, {INT_MIN + 60, INT_MAX}, {0, 0, 64, 48}},
        {{-500, 3}, {-10, 3}, {0, 0, 64, 48}},  // wholly outside
        {{-30, 40}, {10, 100}, {0, 0, 64, 48}}, // its span meets the surface, the line not
        {{5, 5}, {60, 40}, {20, 10, 0, 10}},    // an empty clip
    };
    for (const TCase& c : cases) {
        TSurface surface(64, 48, Paper);
        DrawLine(surface, c.From, c.To, Ink, c.Clip);
        const TPixels expected = OracleLine(c.From, c.To, c.Clip.Intersected(surface.Rect()));
        const TPixels drawn = PixelsOf(surface, Ink);
        CHECK_MSG(drawn == expected, c.From << " to " << c.To << " in " << c.Clip << ": "
                                            << drawn.size() << " pixels, " << expected.size()
                                            << " expected");
    }
    // Not every case may come out empty, or the comparison above would show nothing.
    CHECK_EQ(OracleLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {0, 0, 64, 48}).size(),
             std::size_t(48));
}

// ---- Discs ---------------------------------------------------------------------------------

bool InCircle(int x, int y, std::int64_t left, std::int64_t top, std::int64_t side) {
    if (side <= 0) {
        return false;
    }
    const std::int64_t dx = 2 * std::int64_t(x) + 1 - (2 * left + side);
    const std::int64_t dy = 2 * std::int64_t(y) + 1 - (2 * top + side);
    return dx * dx + dy * dy <= side * side;
}

constexpr TColour DiscFill = Rgb(255, 255, 0);
constexpr TColour DiscOutline = Rgb(0, 0, 255);

TEST_CASE(DiscsFollowTheirCircles) {
    struct TCase {
        TRect Bounds;
        int OutlineWidth;
        TRect Square; // the largest square centred into the bounds
    };
    const TCase cases[] = {
        {{5, 5, 60, 60}, 1, {5, 5, 60, 60}}, {{3, 4, 14, 14}, 1, {3, 4, 14, 14}},
        {{2, 2, 15, 15}, 1, {2, 2, 15, 15}}, {{2, 2, 15, 15}, 2, {2, 2, 15, 15}},
        {{1, 1, 20, 20}, 2, {1, 1, 20, 20}}, {{3, 5, 15, 9}, 1, {6, 5, 9, 9}},
        {{3, 5, 10, 17}, 1, {3, 8, 10, 10}}, {{4, 4, 16, 9}, 1, {7, 4, 9, 9}},
        {{10, 10, 1, 1}, 1, {10, 10, 1, 1}}, {{10, 10, 2, 2}, 1, {10, 10, 2, 2}},
        {{10, 10, 3, 3}, 1, {10, 10, 3, 3}}, {{10, 10, 4, 4}, 2, {10, 10, 4, 4}},
        {{10, 10, 5, 5}, 3, {10, 10, 5, 5}}, {{-20, -20, 45, 45}, 1, {-20, -20, 45, 45}},
        {{6, 6, 12, 12}, 0, {6, 6, 12, 12}},
    };
    for (const TCase& c : cases) {
        TSurface surface(72, 72, Paper);
        DrawDisc(surface, c.Bounds, DiscFill, DiscOutline, surface.Rect(), c.OutlineWidth);
        const TRect& q = c.Square;
        const int w = c.OutlineWidth;
        const std::string name = [&] {
            std::ostringstream out;
            out << c.Bounds << " width " << w;
            return out.str();
        }();

        // The definition, pixel by pixel.
        int wrong = 0;
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                const bool outer = InCircle(x, y, q.Left, q.Top, q.Width);
                const bool inner = InCircle(x, y, q.Left + w, q.Top + w, q.Width - 2 * w);
                const TColour expected = !outer ? Paper : inner ? DiscFill : DiscOutline;
                wrong += surface.Pixel(x, y) != expected;
            }
        }
        CHECK_MSG(wrong == 0, name << ": " << wrong << " pixels differ from the circles");

        // Where it lies: the drawn pixels span exactly the square.
        TRect span;
        for (const auto& [x, y] : PixelsOf(surface, DiscFill)) {
            span = span.United({x, y, 1, 1});
        }
        for (const auto& [x, y] : PixelsOf(surface, DiscOutline)) {
            span = span.United({x, y, 1, 1});
        }
        CHECK_MSG(span == q.Intersected(surface.Rect()), name << ": spans " << span);
        if (!surface.Rect().Contains(q)) {
            continue;
        }

        // The middle row and column: the full side, outline w wide at both ends.
        const int side = q.Width;
        const int rings = side <= 2 * w ? side : w;
        for (int middle : {q.Top + (side - 1) / 2, q.Top + side / 2}) {
            std::string row;
            std::string column;
            std::string expected;
            for (int i = 0; i < side; ++i) {
                const auto letter = [](TColour c) {
                    return c == DiscFill ? 'f' : c == DiscOutline ? 'o' : '.';
                };
                row += letter(surface.Pixel(q.Left + i, middle));
                column += letter(surface.Pixel(middle - q.Top + q.Left, q.Top + i));
                expected += (i < rings || i >= side - rings) ? 'o' : 'f';
            }
            CHECK_MSG(row == expected, name << ": middle row " << row);
            CHECK_MSG(column == expected, name << ": middle column " << column);
        }

        // Symmetric in both axes and the diagonal.
        int asymmetric = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const TColour p = surface.Pixel(q.Left + x, q.Top + y);
                asymmetric += p != surface.Pixel(q.Left + side - 1 - x, q.Top + y);
                asymmetric += p != surface.Pixel(q.Left + x, q.Top + side - 1 - y);
                asymmetric += p != surface.Pixel(q.Left + y, q.Top + x);
            }
        }
        CHECK_MSG(asymmetric == 0, name << ": " << asymmetric << " asymmetric pixels");
    }
}

// The barycentre mark's ring: 4 x 4 with a 2-pixel outline is all outline, corners cut.
TEST_CASE(SmallRingIsAllOutline) {
    TSurface surface(8, 8, Paper);
    DrawDisc(surface, {2, 2, 4, 4}, DiscFill, DiscOutline, surface.Rect(), 2);
    const char* const expected[] = {"........", "........", "...oo...", "..oooo..",
                                    "..oooo..", "...oo...", "........", "........"};
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const TColour p = surface.Pixel(x, y);
            row += p == DiscFill ? 'f' : p == DiscOutline ? 'o' : '.';
        }
        CHECK_EQ(row, std::string(expected[y]));
    }
}

TEST_CASE(DiscsKeepToTheClip) {
    const TRect bounds{4, 6, 30, 30};
    TSurface whole(40, 40, Paper);
    DrawDisc(whole, bounds, DiscFill, DiscOutline, whole.Rect(), 2);
    for (const TRect& clip : {TRect{10, 10, 7, 30}, TRect{-5, 20, 100, 1}, TRect{0, 0, 5, 7},
                              TRect{30, 30, 20, 20}, TRect{50, 50, 3, 3}}) {
        TSurface clipped(40, 40, Paper);
        DrawDisc(clipped, bounds, DiscFill, DiscOutline, clip, 2);
        int wrong = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const TColour expected = clip.Contains(TPoint{x, y}) ? whole.Pixel(x, y) : Paper;
                wrong += clipped.Pixel(x, y) != expected;
            }
        }
        CHECK_MSG(wrong == 0, "clip " << clip << ": " << wrong << " pixels");
    }
}

// ---- Rectangles, pictures, overlays --------------------------------------------------------

TColour Pattern(int x, int y) {
    return Rgb((x * 37 + 11) & 0xff, (y * 53 + 7) & 0xff, (x * y + 3) & 0xff);
}

TSurface PatternSurface(int width, int height) {
    TSurface surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface.SetPixel(x, y, Pattern(x, y));
        }
    }
    return surface;
}

TEST_CASE(PicturesAndRectanglesKeepToTheClip) {
    const TSurface picture = PatternSurface(5, 4);
    struct TCase {
        TPoint At;
        TRect Clip;
    };
    const TCase cases[] = {
        {{2, 2}, {0, 0, 10, 8}},     {{-2, -1}, {0, 0, 10, 8}},  {{7, 6}, {0, 0, 10, 8}},
        {{2, 2}, {3, 3, 2, 10}},     {{2, 2}, {-9, -9, 12, 12}}, {{100, 100}, {0, 0, 10, 8}},
        {{-10, -10}, {0, 0, 10, 8}},
    };
    for (const TCase& c : cases) {
        const TRect placed{c.At.X, c.At.Y, picture.Width(), picture.Height()};
        TSurface copied(10, 8, Paper);
        CopyPicture(copied, c.At, picture, c.Clip);
        TSurface filled(10, 8, Paper);
        FillRect(filled, placed, Ink, c.Clip);
        int wrong = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = placed.Contains(TPoint{x, y}) && c.Clip.Contains(TPoint{x, y});
                wrong +=
                    copied.Pixel(x, y) != (inside ? picture.Pixel(x - c.At.X, y - c.At.Y) : Paper);
                wrong += filled.Pixel(x, y) != (inside ? Ink : Paper);
            }
        }
        CHECK_MSG(wrong == 0, "at " << c.At << " clip " << c.Clip << ": " << wrong << " pixels");
    }
}

// ---- Scene ---------------------------------------------------------------------------------

constexpr TColour StarFill = Rgb(255, 255, 0);
constexpr TColour PlanetFill = Rgb(128, 128, 128);
constexpr TColour FrameColour = Rgb(192, 192, 192);
constexpr TColour DotColour = Rgb(0, 200, 0);
constexpr TColour PictureColour = Rgb(200, 0, 0);

// A small scene like the window's: a star under a paint box that draws a frame, a planet over
// it, and a picture larger than its child's bounds.
struct TSceneFixture {
    TSurface Picture{12, 8, PictureColour};
    TScene Scene{100, 80};
    TSceneChild& Star = Scene.AddShape("Star", {10, 10, 20, 20}, StarFill, Rgb(0, 0, 0));
    TSceneChild& Box = Scene.AddPaintBox("Box", {0, 0, 100, 75});
    TSceneChild& Planet = Scene.AddShape("Planet", {50, 30, 10, 10}, PlanetFill, PlanetFill);
    TSceneChild& Image = Scene.AddImage("Image", {80, 60, 8, 6}, Picture);
    std::vector<TRect> PaintClips;
    bool RecordClips = true;

    TSceneFixture() {
        Box.OnPaint = [this](TSurface& canvas, const TRect& clip) {
            if (RecordClips) {
                PaintClips.push_back(clip);
            }
            DrawLine(canvas, {0, 35}, {99, 35}, FrameColour, clip);
            DrawLine(canvas, {20, 0}, {20, 99}, FrameColour, clip);
            return TRect{0, 35, 100, 1}.United({20, 0, 1, 100});
        };
        Scene.Shown();
        Scene.TakeDirty();
    }
    TColour At(TPoint p) const { return Scene.Surface().Pixel(p.X, p.Y); }
};

std::vector<std::string> Names(const TScene& scene) {
    std::vector<std::string> names;
    for (const TSceneChild* child : scene.StackingOrder()) {
        names.push_back(child->Name());
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + ' ';
    }
    return text;
}

TEST_CASE(SceneComposesBevelAndChildrenInStackingOrder) {
    TSceneFixture f;
    const TScene& s = f.Scene;
    // The bevel: light at the top and the left, shadow at the bottom and the right, which
    // holds the top-right and bottom-left corners.
    CHECK_EQ(f.At({0, 0}), TScene::BevelLight);
    CHECK_EQ(f.At({50, 0}), TScene::BevelLight);
    CHECK_EQ(f.At({0, 50}), TScene::BevelLight);
    CHECK_EQ(f.At({99, 0}), TScene::BevelShadow);
    CHECK_EQ(f.At({0, 79}), TScene::BevelShadow);
    CHECK_EQ(f.At({99, 79}), TScene::BevelShadow);
    CHECK_EQ(f.At({50, 79}), TScene::BevelShadow);
    CHECK_EQ(f.At({99, 50}), TScene::BevelShadow);
    CHECK_EQ(f.At({40, 60}), TScene::Background);
    // The frame lies over the star and under the planet; the picture is clipped to its child.
    CHECK_EQ(f.At({20, 20}), FrameColour);
    CHECK_EQ(f.At({15, 20}), StarFill);
    CHECK_EQ(f.At({55, 35}), PlanetFill);
    CHECK_EQ(f.At({45, 35}), FrameColour);
    CHECK_EQ(f.At({87, 65}), PictureColour);
    CHECK_EQ(f.At({88, 65}), TScene::Background);
    CHECK_EQ(f.At({87, 66}), TScene::Background);
    // The paint box is painted within its own bounds only.
    CHECK(!f.PaintClips.empty());
    for (const TRect& clip : f.PaintClips) {
        CHECK_MSG(f.Box.Bounds().Contains(clip), clip);
    }
    CHECK_EQ(f.At({20, 77}), TScene::Background);
    CHECK(s.Child("Planet") == &f.Planet);
    CHECK(s.Child("Moon") == nullptr);

    f.Planet.SendToBack();
    f.Star.BringToFront();
    CHECK_EQ(Joined(Names(s)), std::string("Planet Box Image Star "));
    f.Scene.Flush();
    CHECK_EQ(f.At({55, 35}), FrameColour);
    CHECK_EQ(f.At({20, 20}), StarFill);
    f.Image.SetVisible(false);
    f.Scene.Flush();
    CHECK_EQ(f.At({87, 65}), TScene::Background);
}

// Restacking to the end a child already holds is no change: nothing is repainted, nothing is
// wiped, and the order stays.
TEST_CASE(RestackingInPlaceChangesNothing) {
    TSceneFixture f;
    f.Scene.SetPixel(55, 35, DotColour);
    f.Scene.SetPixel(10, 10, DotColour);
    f.Scene.SetPixel(80, 60, DotColour);
    f.Scene.TakeDirty();
    const auto order = Names(f.Scene);
    f.Image.BringToFront();
    f.Star.SendToBack();
    f.Scene.Flush();
    CHECK_EQ(Joined(Names(f.Scene)), Joined(order));
    CHECK(f.Scene.Dirty().Empty());
    CHECK_EQ(f.At({55, 35}), DotColour);
    CHECK_EQ(f.At({10, 10}), DotColour);
    CHECK_EQ(f.At({80, 60}), DotColour);
    // A hidden child moving in the order changes the order only.
    f.Planet.SetVisible(false);
    f.Scene.Flush();
    f.Scene.SetPixel(50, 30, DotColour);
    f.Planet.BringToFront();
    f.Scene.Flush();
    CHECK_EQ(f.At({50, 30}), DotColour);
    const auto names = Names(f.Scene);
    CHECK_EQ(names.back(), std::string("Planet"));
}

// A child added to a scene already drawn on shows at once, under the direct drawing.
TEST_CASE(ChildAddedLaterLiesUnderDirectDrawing) {
    TSceneFixture f;
    f.Scene.SetPixel(44, 64, DotColour);
    f.Scene.TakeDirty();
    f.Scene.AddShape("Moon", {40, 60, 10, 10}, StarFill, StarFill);
    CHECK_EQ(f.At({44, 64}), DotColour);
    CHECK_EQ(f.At({45, 64}), StarFill);
    const auto dirty = f.Scene.TakeDirty();
    CHECK(dirty.Count == 1 && dirty.Areas[0] == (TRect{40, 60, 10, 10}));
    CHECK_EQ(f.Scene.StackingOrder().back()->Name(), std::string("Moon"));
}

// A child added later lies under whatever direct drawing the repaints before left, from every
// primitive and across the whole width: the scene draws a reference overlay's pixels.
TEST_CASE(ChildAddedLaterLiesUnderAllDrawingLeft) {
    TSceneFixture f;
    TSurface left(f.Scene.Width(), f.Scene.Height(), Transparent);
    f.Scene.DrawLine({-5, 3}, {104, 70}, DotColour);
    DrawLine(left, {-5, 3}, {104, 70}, DotColour, left.Rect());
    f.Scene.DrawDisc({55, 20, 30, 30}, StarFill, DotColour, 3);
    DrawDisc(left, {55, 20, 30, 30}, StarFill, DotColour, left.Rect(), 3);
    for (int x = 0; x < f.Scene.Width(); x += 3) {
        f.Scene.SetPixel(x, 40 + x % 5, PictureColour);
        left.SetPixel(x, 40 + x % 5, PictureColour);
    }
    // The planet's old and new areas are repainted, which wipes the drawing there.
    f.Planet.SetLeft(62);
    f.Scene.Flush();
    FillRect(left, {50, 30, 10, 10}, Transparent, left.Rect());
    FillRect(left, {62, 30, 10, 10}, Transparent, left.Rect());
    const TSurface cover(f.Scene.Width(), f.Scene.Height(), Rgb(1, 2, 3));
    f.Scene.AddImage("Cover", f.Scene.Rect(), cover);
    int wrong = 0;
    for (int y = 0; y < f.Scene.Height(); ++y) {
        for (int x = 0; x < f.Scene.Width(); ++x) {
            const TColour expected =
                left.Pixel(x, y) != Transparent ? left.Pixel(x, y) : cover.Pixel(x, y);
            wrong += f.At({x, y}) != expected ? 1 : 0;
        }
    }
    CHECK_EQ(wrong, 0);
}

// Direct drawing at the places a change touches; each case says which of them its repaint
// wipes. The repaint comes with Flush, not before; after it the scene shows its retained
// content everywhere but at the dots that survive.
TEST_CASE(ChangesWipeDirectDrawingWhereTheyRepaint) {
    const TPoint oldPlace{50, 30};   // the planet's bounds now (a corner outside its disc)
    const TPoint between{60, 30};    // a place it passes
    const TPoint newPlace{70, 30};   // where it ends
    const TPoint lower{59, 49};      // the bottom right corner one row of discs lower
    const TPoint starCorner{10, 10}; // the star's bounds
    const TPoint elsewhere{40, 60};  // no child changes here
    const TPoint dots[] = {oldPlace, between, newPlace, lower, starCorner, elsewhere};
    struct TCase {
        const char* Name;
        std::function<void(TSceneFixture&)> Change;
        std::vector<TPoint> Wiped;
    };
    const TCase cases[] = {
        {"moved through a place between",
         [](TSceneFixture& f) {
             f.Planet.SetLeft(60);
             f.Planet.SetLeft(70);
         },
         {oldPlace, newPlace}},
        {"moved down", [](TSceneFixture& f) { f.Planet.SetTop(40); }, {oldPlace, lower}},
        {"moved away and back",
         [](TSceneFixture& f) {
             f.Planet.SetLeft(60);
             f.Planet.SetLeft(50);
         },
         {oldPlace}},
        {"widened", [](TSceneFixture& f) { f.Planet.SetWidth(25); }, {oldPlace, between, newPlace}},
        {"heightened", [](TSceneFixture& f) { f.Planet.SetHeight(20); }, {oldPlace, lower}},
        {"set to its own place", [](TSceneFixture& f) { f.Planet.SetLeft(50); }, {}},
        {"hidden", [](TSceneFixture& f) { f.Planet.SetVisible(false); }, {oldPlace}},
        {"hidden, moved, shown",
         [](TSceneFixture& f) {
             f.Planet.SetVisible(false);
             f.Planet.SetLeft(60);
             f.Planet.SetLeft(70);
             f.Planet.SetVisible(true);
         },
         {oldPlace, newPlace}},
        {"moved, then hidden",
         [](TSceneFixture& f) {
             f.Planet.SetLeft(70);
             f.Planet.SetVisible(false);
         },
         {oldPlace, newPlace}},
        {"restacked", [](TSceneFixture& f) { f.Star.BringToFront(); }, {starCorner}},
        {"sent to the back", [](TSceneFixture& f) { f.Planet.SendToBack(); }, {oldPlace}},
    };
    for (const TCase& c : cases) {
        TSceneFixture f;
        for (TPoint p : dots) {
            f.Scene.SetPixel(p.X, p.Y, DotColour);
        }
        c.Change(f);
        // Also what is drawn after the change and before the repaint.
        f.Scene.SetPixel(oldPlace.X + 1, oldPlace.Y, DotColour);
        for (TPoint p : dots) {
            CHECK_MSG(f.At(p) == DotColour, c.Name << ": " << p << " wiped before the repaint");
        }
        f.Scene.Flush();

        // What the same scene shows without any direct drawing.
        TSceneFixture clean;
        c.Change(clean);
        clean.Scene.Flush();
        clean.Scene.Refresh();
        TPixels kept;
        for (TPoint p : dots) {
            const bool wiped = std::find(c.Wiped.begin(), c.Wiped.end(), p) != c.Wiped.end();
            CHECK_MSG((f.At(p) == DotColour) != wiped,
                      c.Name << ": " << p << (wiped ? " kept" : " wiped"));
            if (!wiped) {
                kept.insert({p.X, p.Y});
            }
        }
        const bool nextWiped = f.At({oldPlace.X + 1, oldPlace.Y}) != DotColour;
        const bool oldWiped = std::find(c.Wiped.begin(), c.Wiped.end(), oldPlace) != c.Wiped.end();
        CHECK_MSG(nextWiped == oldWiped, c.Name << ": the dot drawn after the change");
        if (!nextWiped) {
            kept.insert({oldPlace.X + 1, oldPlace.Y});
        }
        int wrong = 0;
        for (int y = 0; y < f.Scene.Height(); ++y) {
            for (int x = 0; x < f.Scene.Width(); ++x) {
                if (kept.count({x, y}) == 0) {
                    wrong += f.At({x, y}) != clean.At({x, y});
                }
            }
        }
        CHECK_MSG(wrong == 0, c.Name << ": " << wrong << " pixels differ from the clean scene");
    }
}

// A refresh repaints the whole scene at once and drops the repaints still due; the first show
// does the same.
TEST_CASE(RefreshAndFirstShowWipeEverything) {
    for (const bool first : {false, true}) {
        const char* const name = first ? "Shown" : "Refresh";
        TSceneFixture f;
        f.Scene.SetPixel(15, 15, DotColour);
        f.Scene.DrawLine({-50, -50}, {150, 130}, DotColour);
        f.Scene.DrawDisc({70, 50, 10, 10}, Rgb(0, 0, 0), DotColour, 2);
        // Direct drawing shows at once, over the children.
        CHECK_EQ(f.At({15, 15}), DotColour);
        CHECK_EQ(f.At({50, 40}), DotColour);
        CHECK_EQ(f.At({70, 55}), DotColour);
        f.Planet.SetLeft(70);
        f.Scene.TakeDirty();
        first ? f.Scene.Shown() : f.Scene.Refresh();

        TSceneFixture clean;
        clean.Planet.SetLeft(70);
        clean.Scene.Refresh();
        CHECK_MSG(f.Scene.Surface() == clean.Scene.Surface(), name);
        const auto dirty = f.Scene.TakeDirty();
        CHECK_MSG(dirty.Count == 1 && dirty.Areas[0] == f.Scene.Rect(), name);

        // The move's repaint was part of it: drawing at its old and new place now stays.
        f.Scene.SetPixel(50, 30, DotColour);
        f.Scene.SetPixel(70, 30, DotColour);
        f.Scene.Flush();
        CHECK_MSG(f.At({50, 30}) == DotColour && f.At({70, 30}) == DotColour, name);
        const auto drawn = f.Scene.TakeDirty();
        CHECK_MSG(drawn.Count == 2 && drawn.Areas[0] == (TRect{50, 30, 1, 1}) &&
                      drawn.Areas[1] == (TRect{70, 30, 1, 1}),
                  name << ": " << drawn.Count << " areas");
    }
}

// A refresh composes anew only where direct drawing or a paint box's drawing was or now is,
// and where children moved: the surface is then what a scene shown afresh would hold, and
// the dirty areas cover each changed pixel and no more than those places.
TEST_CASE(RefreshRepaintsWhereDrawingCameOrWent) {
    struct TMovingLine {
        TSurface Picture{12, 8, PictureColour};
        TScene Scene{100, 80};
        TSceneChild& Star = Scene.AddShape("Star", {10, 10, 20, 20}, StarFill, Rgb(0, 0, 0));
        TSceneChild& Box = Scene.AddPaintBox("Box", {0, 0, 100, 75});
        TSceneChild& Planet = Scene.AddShape("Planet", {50, 30, 10, 10}, PlanetFill, PlanetFill);
        int Row = -1; // the box's line, none while negative
        TMovingLine() {
            Box.OnPaint = [this](TSurface& canvas, const TRect& clip) {
                if (Row < 0) {
                    return TRect{};
                }
                DrawLine(canvas, {5, Row}, {70, Row}, FrameColour, clip);
                return TRect{5, Row, 66, 1};
            };
            Scene.Shown();
            Scene.TakeDirty();
        }
    };
    struct TStep {
        const char* Name;
        int Row;         // the box's line at the refresh
        TPoint Dot;      // drawn directly before it, (-1, -1) for none
        int PlanetLeft;  // the planet moved there before it
        TRect MostDirty; // the dirty areas lie within it
    };
    const TStep steps[] = {
        {"the line comes", 20, {-1, -1}, 50, {5, 20, 66, 1}},
        {"the line moves", 60, {-1, -1}, 50, {5, 20, 66, 41}},
        {"a dot goes", 60, {90, 5}, 50, {5, 5, 86, 56}},
        {"the line goes, the planet moves", -1, {-1, -1}, 70, {5, 30, 75, 31}},
        {"nothing drawn, nothing moved", -1, {-1, -1}, 70, {}},
    };
    TMovingLine f;
    for (const TStep& step : steps) {
        if (step.Dot.X >= 0) {
            f.Scene.SetPixel(step.Dot.X, step.Dot.Y, DotColour);
        }
        f.Scene.Flush();
        f.Scene.TakeDirty();
        const TSurface before = f.Scene.Surface();
        f.Planet.SetLeft(step.PlanetLeft);
        f.Row = step.Row;
        f.Scene.Refresh();
        const TScene::TDirtyAreas dirty = f.Scene.TakeDirty();

        TMovingLine fresh;
        fresh.Planet.SetLeft(step.PlanetLeft);
        fresh.Row = step.Row;
        fresh.Scene.Shown();
        CHECK_MSG(f.Scene.Surface() == fresh.Scene.Surface(), step.Name);
        for (const TRect& area : dirty) {
            CHECK_MSG(step.MostDirty.Contains(area), step.Name << ": " << area);
        }
        const TSurface& after = f.Scene.Surface();
        for (int y = 0; y < after.Height(); ++y) {
            for (int x = 0; x < after.Width(); ++x) {
                bool covered = false;
                for (const TRect& area : dirty) {
                    covered = covered || area.Contains(TPoint{x, y});
                }
                REQUIRE_MSG(covered || before.Pixel(x, y) == after.Pixel(x, y),
                            step.Name << ": (" << x << ", " << y
                                      << ") changed outside the dirty areas");
            }
        }
    }
}

// Every pixel that changes lies in a dirty area taken afterwards, through a long seeded run of
// everything a handler does; the areas stay within the scene.
TEST_CASE(DirtyAreasCoverEveryChangedPixel) {
    TSceneFixture f;
    // The scene starts wholly dirty.
    TScene fresh(30, 20);
    const auto initial = fresh.TakeDirty();
    CHECK(initial.Count == 1 && initial.Areas[0] == fresh.Rect());

    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    int uncovered = 0;
    int outside = 0;
    int flushes = 0;
    TSurface before = f.Scene.Surface();
    for (int step = 0; step < 3000; ++step) {
        switch (next(10)) {
        case 0:
        case 1:
            f.Scene.SetPixel(next(120) - 10, next(100) - 10, Rgb(next(256), next(256), 7));
            break;
        case 2:
            f.Scene.DrawLine({next(400) - 150, next(300) - 110}, {next(400) - 150, next(300) - 110},
                             DotColour);
            break;
        case 3:
            f.Scene.DrawDisc({next(120) - 10, next(100) - 10, next(12), next(12)}, Rgb(0, 0, 0),
                             Rgb(0, 0, 255), 2);
            break;
        case 4:
            (next(2) == 0 ? f.Planet : f.Star).SetLeft(next(120) - 20);
            (next(2) == 0 ? f.Planet : f.Star).SetTop(next(100) - 20);
            break;
        case 5:
            (next(2) == 0 ? f.Star : f.Planet).BringToFront();
            if (next(3) == 0) {
                f.Planet.SendToBack();
            }
            break;
        case 6:
            (next(2) == 0 ? f.Image : f.Planet).SetVisible(next(2) == 0);
            break;
        case 7:
        case 8:
            f.Scene.Flush();
            ++flushes;
            break;
        default:
            if (next(20) == 0) {
                f.Scene.Refresh();
            }
            break;
        }
        const TScene::TDirtyAreas dirty = f.Scene.TakeDirty();
        for (const TRect& area : dirty) {
            outside += !f.Scene.Rect().Contains(area);
        }
        const TSurface& after = f.Scene.Surface();
        for (int y = 0; y < after.Height(); ++y) {
            for (int x = 0; x < after.Width(); ++x) {
                if (before.Pixel(x, y) != after.Pixel(x, y)) {
                    bool covered = false;
                    for (const TRect& area : dirty) {
                        covered = covered || area.Contains(TPoint{x, y});
                    }
                    uncovered += !covered;
                }
            }
        }
        before = after;
    }
    CHECK_EQ(uncovered, 0);
    CHECK_EQ(outside, 0);
    CHECK(flushes > 100);

    // Dots far apart fill the eight areas and then merge: still every one covered.
    TSceneFixture g;
    for (int i = 0; i < 20; ++i) {
        g.Scene.SetPixel(3 + 4 * i, 3 + (i * 7) % 70, DotColour);
    }
    const auto merged = g.Scene.TakeDirty();
    CHECK_EQ(merged.Count, std::size_t(8));
    for (int i = 0; i < 20; ++i) {
        bool covered = false;
        for (const TRect& area : merged) {
            covered = covered || area.Contains(TPoint{3 + 4 * i, 3 + (i * 7) % 70});
        }
        CHECK_MSG(covered, "dot " << i);
    }
    CHECK(g.Scene.TakeDirty().Empty());
}

// A moved disc dirties its old and its new place, not the whole scene.
TEST_CASE(DirtyAreasOfAMoveAreItsPlaces) {
    TSceneFixture f;
    f.Planet.SetLeft(62);
    f.Planet.SetTop(33);
    f.Scene.Flush();
    const auto dirty = f.Scene.TakeDirty();
    CHECK(!dirty.Empty());
    const TRect places = TRect{50, 30, 10, 10}.United({62, 33, 10, 10});
    for (const TRect& area : dirty) {
        CHECK_MSG(places.Contains(area), area);
    }
}

// Areas to show that overlap are handed over as one where that shows no more pixels than the
// two apart (a disc moved by a pixel or two); others stay apart.
TEST_CASE(OverlappingDirtyAreasAreHandedOverAsOne) {
    struct TRow {
        const char* Name;
        TRect First;
        TRect Second;
        std::vector<TRect> Expected;
    };
    const TRow rows[] = {
        {"a disc moved by three pixels", {20, 20, 14, 14}, {20, 23, 14, 14}, {{20, 20, 14, 17}}},
        {"one inside the other", {20, 20, 60, 60}, {40, 40, 6, 6}, {{20, 20, 60, 60}}},
        {"apart", {20, 20, 14, 14}, {100, 100, 14, 14}, {{20, 20, 14, 14}, {100, 100, 14, 14}}},
        {"crossing, the union far larger",
         {0, 50, 150, 10},
         {70, 0, 10, 150},
         {{0, 50, 150, 10}, {70, 0, 10, 150}}},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TScene scene(200, 200);
        scene.Shown();
        scene.TakeDirty();
        scene.DrawDisc(row.First, StarFill, StarFill, 1);
        scene.DrawDisc(row.Second, StarFill, StarFill, 1);
        const TScene::TDirtyAreas taken = scene.TakeDirty();
        CHECK_EQ(std::vector<TRect>(taken.begin(), taken.end()), row.Expected);
    });
}

// More changes without a repaint than the bookkeeping has entries: every changed area is
// still repainted and wiped, and drawing away from all of them stays.
TEST_CASE(DirtyOverflowStillRepaintsEveryChange) {
    const auto build = [](TScene& scene) {
        std::vector<TSceneChild*> discs;
        for (int i = 0; i < 40; ++i) {
            const TRect bounds{10 + 22 * (i % 8), 10 + 22 * (i / 8), 8, 8};
            discs.push_back(
                &scene.AddShape("Disc" + std::to_string(i), bounds, StarFill, Rgb(255, 0, 0)));
        }
        return discs;
    };
    TScene scene(200, 200);
    const std::vector<TSceneChild*> discs = build(scene);
    scene.Shown();
    const TPoint kept{190, 190};
    scene.SetPixel(kept.X, kept.Y, DotColour);
    std::vector<TRect> changed;
    for (TSceneChild* disc : discs) {
        scene.SetPixel(disc->Left(), disc->Top(), DotColour);
        scene.SetPixel(disc->Left() + 11, disc->Top() + 1, DotColour);
        changed.push_back(disc->Bounds());
        disc->SetLeft(disc->Left() + 4);
        disc->SetLeft(disc->Left() + 4);
        changed.push_back(disc->Bounds());
    }
    // Hidden and shown once more each, after the overflow.
    discs[0]->SetVisible(false);
    discs[39]->SetVisible(false);
    discs[39]->SetVisible(true);
    scene.Flush();

    TScene clean(200, 200);
    const std::vector<TSceneChild*> twins = build(clean);
    for (std::size_t i = 0; i < discs.size(); ++i) {
        twins[i]->SetLeft(discs[i]->Left());
    }
    twins[0]->SetVisible(false);
    clean.Refresh();
    int wrong = 0;
    for (const TRect& area : changed) {
        for (int y = area.Top; y <= area.Bottom(); ++y) {
            for (int x = area.Left; x <= area.Right(); ++x) {
                wrong += scene.Surface().Pixel(x, y) != clean.Surface().Pixel(x, y);
            }
        }
    }
    CHECK_EQ(wrong, 0);
    CHECK_EQ(scene.Surface().Pixel(kept.X, kept.Y), DotColour);
    // Elsewhere the scene shows the clean scene or a dot that survived.
    int stray = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const TColour p = scene.Surface().Pixel(x, y);
            stray += p != clean.Surface().Pixel(x, y) && p != DotColour;
        }
    }
    CHECK_EQ(stray, 0);
}

// ---- Diagram -------------------------------------------------------------------------------

constexpr int ControlWidth = 488;
constexpr int ControlHeight = 409;

using support::TDiagramFixture;

// The diagram on a picture whose every pixel tells where it lies; what the control's creation
// marked changed is taken, as a front end takes it when it first shows the control.
TDiagramFixture PatternDiagram(orbit::TOrbitState state) {
    TDiagramFixture f(std::move(state), PatternSurface(488, 408));
    f.Diagram.TakeDirty();
    return f;
}

// The same for a state that holds nothing but the diagram's scale 1.
TDiagramFixture PatternDiagram() {
    orbit::TOrbitState state;
    state.DiagramScale = 1;
    return PatternDiagram(std::move(state));
}

// What a segment from `from` to `to` leaves on the clean picture.
TSurface WithSegment(const TDiagramFixture& f, TPoint from, TPoint to) {
    TSurface expected = f.Clean;
    for (const auto& [x, y] : OracleLine(from, to, f.Clean.Rect())) {
        expected.SetPixel(x, y, CurveColour);
    }
    return expected;
}

TEST_CASE(DiagramStartsWithTheCleanPicture) {
    const TSurface clean = PatternSurface(488, 408);
    TDiagram diagram(ControlWidth, ControlHeight, clean);
    CHECK_EQ(diagram.Width(), ControlWidth);
    CHECK_EQ(diagram.Height(), ControlHeight);
    CHECK(diagram.Picture() == clean);
    CHECK_EQ(diagram.Pen, DiagramOrigin);
    CHECK_EQ(diagram.TakeDirty(), clean.Rect());
    CHECK(diagram.Dirty().IsEmpty());
}

// The first segment after Start at the initial settings, from the model itself.
TEST_CASE(FirstSegmentOfTheInitialSweep) {
    TDiagramFixture f = PatternDiagram(support::StartedUp());
    orbit::StepCircularOrbit(f.State);
    ResetDiagramPen(f.Diagram);
    PlotVelocity(f.State, f.Diagram);
    CHECK_EQ(f.Diagram.Pen, (TPoint{28, 166}));
    CHECK(f.Diagram.Picture() == WithSegment(f, DiagramOrigin, {28, 166}));
    CHECK_EQ(f.Diagram.TakeDirty(), (TRect{26, 165, 4, 39}));
}

// The target of each segment, its pixels (clipped to the picture, the pen keeping the
// unclipped point), and the area marked dirty.
TEST_CASE(PlotVelocityDrawsFromThePenToTheTarget) {
    struct TCase {
        double Scale;
        double Velocity;
        long double Phase;
        TPoint Pen;
        TPoint Target;
    };
    const TCase cases[] = {
        {1.0, 18.18, 1, DiagramOrigin, {62, 166}},
        {1.0, -1.25, 1, DiagramOrigin, {62, 204}}, // 2.5 rounds to even
        {1.0, -1.75, 1, DiagramOrigin, {62, 206}}, // 3.5 rounds to even
        {1.0, 0, 0.06L, DiagramOrigin, {29, 202}}, // 2.1
        {3.0, 100, 2, {40, 202}, {97, -398}},      // off the top
        {3.0, -100, 3, {97, -398}, {132, 802}},    // from off the top to off the bottom
        {0.6, 5, 14, {480, 190}, {517, 196}},      // off the right
        {1.0, 0, -1, {0, 202}, {-8, 202}},         // off the left
        {1.0, 250, 1, {-20, -20}, {62, -298}},     // wholly outside
    };
    for (const TCase& c : cases) {
        TDiagramFixture f = PatternDiagram();
        f.State.DiagramScale = c.Scale;
        f.State.RadialVelocity = c.Velocity;
        f.State.Phase = orbit::Extended(c.Phase);
        f.Diagram.Pen = c.Pen;
        PlotVelocity(f.State, f.Diagram);
        CHECK_EQ(f.Diagram.Pen, c.Target);
        CHECK_MSG(f.Diagram.Picture() == WithSegment(f, c.Pen, c.Target),
                  c.Pen << " to " << c.Target);
        CHECK_EQ(f.Diagram.TakeDirty(),
                 Span(c.Pen, c.Target).Adjusted(-1, -1, 1, 1).Intersected(f.Clean.Rect()));
    }
}

TEST_CASE(SegmentsJoinUpAcrossTheEdge) {
    TDiagramFixture f = PatternDiagram();
    f.Diagram.Pen = {100, 30};
    const std::pair<double, TPoint> steps[] = {
        {150, {62, -98}}, {-150, {62, 502}}, {10, {62, 182}}};
    TSurface expected = f.Clean;
    TPoint pen = f.Diagram.Pen;
    for (const auto& [velocity, target] : steps) {
        f.State.RadialVelocity = velocity;
        f.State.Phase = 1;
        PlotVelocity(f.State, f.Diagram);
        CHECK_EQ(f.Diagram.Pen, target);
        for (const auto& [x, y] : OracleLine(pen, target, f.Clean.Rect())) {
            expected.SetPixel(x, y, CurveColour);
        }
        pen = target;
    }
    CHECK(f.Diagram.Picture() == expected);
}

TEST_CASE(SavedCopyHasTheControlsSize) {
    const TSurface clean = PatternSurface(488, 408);
    for (const auto& [width, height] :
         {std::pair{488, 409}, std::pair{490, 409}, std::pair{400, 300}}) {
        TDiagram diagram(width, height, clean);
        orbit::TOrbitState state;
        SaveDiagram(state, diagram);
        const orbit::TBitmap& saved = state.SavedDiagram;
        REQUIRE(saved.Width == width && saved.Height == height);
        REQUIRE(saved.RowStarts.size() == std::size_t(height) + 1);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const TColour expected =
                    x < clean.Width() && y < clean.Height() ? clean.Pixel(x, y) : 0xff000000u;
                wrong += saved.Pixel(x, y) != expected;
            }
        }
        CHECK_MSG(wrong == 0, width << "x" << height << ": " << wrong << " pixels");
    }
}

// The clean copy is kept as runs of one colour: every stretch of a row reads back as the pixels
// it was made of, whether it starts, ends or lies within a run, and rows padded with a colour
// take it to the width.
TEST_CASE(SavedCopyReadsBackEveryStretch) {
    const TColour A = Rgb(255, 255, 255), B = Rgb(0, 0, 0), C = Rgb(0, 0, 255);
    const std::vector<std::vector<TColour>> rows = {
        {A, A, A, A, A, A, A, A, A}, // one run
        {A, B, C, A, B, C, A, B, C}, // runs of one pixel
        {A, A, A, B, C, C, C, C, A}, // long and short runs
        {C, C, C, C, C, C, C, C, B}, // a pixel after a long run
    };
    const int width = 9;
    std::vector<TColour> pixels;
    for (const auto& row : rows) {
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    const orbit::TBitmap bitmap =
        orbit::TBitmap::FromPixels(width, int(rows.size()), pixels.data(), width);
    REQUIRE(bitmap.Width == width && bitmap.Height == int(rows.size()));
    CHECK_EQ(bitmap.Runs.size(), std::size_t(1 + 9 + 4 + 2));
    int wrong = 0;
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int left = 0; left < width; ++left) {
            for (int count = 1; left + count <= width; ++count) {
                std::vector<TColour> read(std::size_t(width) + 1, Ink);
                bitmap.CopyRow(y, left, count, read.data());
                wrong += !std::equal(read.begin(), read.begin() + count,
                                     rows[std::size_t(y)].begin() + left) ||
                         read[std::size_t(count)] != Ink;
            }
        }
    }
    CHECK_MSG(wrong == 0, wrong << " stretches read back wrong or written past their end");

    // A row of three pixels padded with a colour to the width, and a row of the padding alone.
    orbit::TBitmap padded(6, 2);
    padded.AppendRow(rows[2].data(), 3, C);
    padded.AppendRow(nullptr, 0, B);
    const std::vector<TColour> expected = {A, A, A, C, C, C, B, B, B, B, B, B};
    std::vector<TColour> read(12, Ink);
    padded.CopyRow(0, 0, 6, read.data());
    padded.CopyRow(1, 0, 6, read.data() + 6);
    CHECK(read == expected);
    CHECK_EQ(padded.Runs.size(), std::size_t(3));
    CHECK(orbit::TBitmap(0, 5).Empty());
}

// Restoring cleans the picture and leaves the pen; it repaints where the curve was drawn since
// the copy was last put back, and nothing when nothing was; a smaller copy cleans only what it
// holds.
TEST_CASE(RestoreCopiesTheCleanPictureBack) {
    TDiagramFixture f = PatternDiagram();
    f.State.RadialVelocity = 30;
    f.State.Phase = 3;
    PlotVelocity(f.State, f.Diagram);
    const TPoint pen = f.Diagram.Pen;
    CHECK(f.Diagram.Picture() != f.Clean);
    const TRect drawn = f.Diagram.TakeDirty();
    RestoreDiagram(f.State, f.Diagram);
    CHECK(f.Diagram.Picture() == f.Clean);
    CHECK_EQ(f.Diagram.Pen, pen);
    CHECK_EQ(f.Diagram.TakeDirty(), drawn);
    RestoreDiagram(f.State, f.Diagram);
    CHECK(f.Diagram.Picture() == f.Clean);
    CHECK(f.Diagram.TakeDirty().IsEmpty());

    orbit::TOrbitState small;
    const std::vector<std::uint32_t> ink(6, Ink);
    small.SavedDiagram = orbit::TBitmap::FromPixels(3, 2, ink.data(), 3);
    RestoreDiagram(small, f.Diagram);
    TSurface expected = f.Clean;
    FillRect(expected, {0, 0, 3, 2}, Ink, expected.Rect());
    CHECK(f.Diagram.Picture() == expected);
    CHECK_EQ(f.Diagram.TakeDirty(), (TRect{0, 0, 3, 2}));

    f.Diagram.Pen = {300, 300};
    ResetDiagramPen(f.Diagram);
    CHECK_EQ(f.Diagram.Pen, DiagramOrigin);
}

// ---- A tick --------------------------------------------------------------------------------

// What an orbit tick does to the scene and the diagram, with nothing allocated.
TEST_CASE(TickAllocatesNothing) {
    REQUIRE(support::CounterCounts());

    TSceneFixture f;
    f.RecordClips = false;
    TDiagramFixture d = PatternDiagram();
    d.State.RadialVelocity = 18;
    const long allocations = support::AllocationsOf([&] {
        for (int tick = 0; tick < 50; ++tick) {
            d.State.Phase = orbit::Extended(tick) / 20;
            f.Scene.DrawDisc({48, 48, 4, 4}, Rgb(0, 0, 0), Rgb(0, 0, 255), 2);
            f.Planet.SetLeft(40 + tick % 30);
            f.Planet.SetTop(30 + tick % 7);
            f.Star.SetLeft(20 - tick % 25);
            f.Star.SetTop(10 + tick % 5);
            (tick % 2 == 0 ? f.Star : f.Planet).BringToFront();
            PlotVelocity(d.State, d.Diagram);
            f.Scene.SetPixel(tick, 50, DotColour);
            f.Scene.Flush();
            f.Scene.TakeDirty();
            d.Diagram.TakeDirty();
            if (tick % 10 == 9) {
                RestoreDiagram(d.State, d.Diagram);
                ResetDiagramPen(d.Diagram);
                f.Scene.Refresh();
            }
        }
    });
    CHECK_EQ(allocations, 0L);
}

} // namespace

CHECK_MAIN
