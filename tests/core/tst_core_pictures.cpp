// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures as the core holds them, without any toolkit: their packing, their sizes
// and the pixels that the diagram, the scene and the info page rely on.
#include "check.h"
#include "diagram.h"
#include "picture_pack.h"
#include "pictures.h"
#include "pixels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using core::Rgb;
using core::Span;
using core::TColour;
using core::TPoint;
using core::TRect;
using core::TSurface;

namespace {

TColour Grey(int v) {
    return Rgb(v, v, v);
}

bool IsBlack(TColour c) {
    return (c & 0xffffffu) == 0;
}

bool IsWhite(TColour c) {
    return (c & 0xffffffu) == 0xffffffu;
}

bool IsInk(TColour c) {
    return !IsWhite(c);
}

// As Qt's qGray, which the info page's darkness was first measured with.
int Gray(TColour c) {
    return (core::Red(c) * 11 + core::Green(c) * 16 + core::Blue(c) * 5) / 32;
}

std::string Text(TColour c) {
    return "(" + std::to_string(core::Red(c)) + "," + std::to_string(core::Green(c)) + "," +
           std::to_string(core::Blue(c)) + ")";
}

std::string Text(const TRect& r) {
    if (r.IsEmpty()) {
        return "nothing";
    }
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ") to (" +
           std::to_string(r.Right()) + "," + std::to_string(r.Bottom()) + ")";
}

// Bounding box of the pixels inside region that satisfy is; empty if there are none.
template <class Is> TRect Box(const TSurface& picture, const TRect& region, Is is) {
    TRect found;
    for (int y = region.Top; y <= region.Bottom(); ++y) {
        for (int x = region.Left; x <= region.Right(); ++x) {
            if (is(picture.Pixel(x, y))) {
                found = found.United({x, y, 1, 1});
            }
        }
    }
    return found;
}

template <class Is> int Count(const TSurface& picture, const TRect& region, Is is) {
    int n = 0;
    for (int y = region.Top; y <= region.Bottom(); ++y) {
        for (int x = region.Left; x <= region.Right(); ++x) {
            n += is(picture.Pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

std::set<TColour> Colours(const TSurface& picture) {
    return {picture.Pixels().begin(), picture.Pixels().end()};
}

// Every colour of the picture is one of these.
void CheckColoursAmong(const TSurface& picture, const std::set<TColour>& allowed) {
    for (TColour c : Colours(picture)) {
        CHECK_MSG(allowed.count(c) == 1, Text(c));
    }
}

void CheckBox(const TRect& actual, const TRect& expected, int tolerance) {
    const std::string message = "ink " + Text(actual) + ", expected about " + Text(expected);
    REQUIRE_MSG(!actual.IsEmpty(), message);
    CHECK_MSG(std::abs(actual.Left - expected.Left) <= tolerance &&
                  std::abs(actual.Top - expected.Top) <= tolerance &&
                  std::abs(actual.Right() - expected.Right()) <= tolerance &&
                  std::abs(actual.Bottom() - expected.Bottom()) <= tolerance,
              message);
}

bool IsDiagramBackground(TColour c) {
    return c == Grey(195) || c == Grey(194);
}

struct TPictureCase {
    std::string_view Name;
    const TSurface& (*Picture)();
    int Width;
    int Height;
};

const TPictureCase PictureCases[] = {
    {"diagram", core::DiagramPicture, 488, 408},
    {"telescope", core::TelescopePicture, 326, 100},
    {"turn_forward", core::TurnForwardPicture, 120, 120},
    {"turn_backward", core::TurnBackwardPicture, 120, 120},
    {"info", core::InfoPicture, 460, 533},
};

TSurface Unpacked(int width, int height, const std::string& text) {
    const std::string_view pieces[] = {text};
    return core::UnpackPicture({width, height, pieces});
}

// A picture with every kind of token: runs across rows, more colours than one digit indexes, a
// run longer than two digits count, repeated stretches and rows that repeat the row above.
TSurface PackingFixture() {
    TSurface picture(64, 48, Rgb(10, 20, 30));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.SetPixel(x, y, Rgb((x * 37) % 256, (y * 91 + x) % 256, (x * x) % 256));
        }
    }
    for (int y = 6; y < 12; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.SetPixel(x, y, picture.Pixel(x % 7, 0));
        }
    }
    for (int y = 20; y < 30; ++y) {
        for (int x = 5; x < 40; ++x) {
            picture.SetPixel(x, y, (x + y) % 3 == 0 ? Grey(200) : Rgb(250, 0, 7));
        }
    }
    picture.SetPixel(63, 47, Rgb(1, 2, 3));
    return picture;
}

} // namespace

// Each picture has its size, is opaque, and is unpacked once: every call gives the same one.
TEST_CASE(picturesHaveTheirSizesAndNames) {
    for (const TPictureCase& c : PictureCases) {
        const TSurface& picture = c.Picture();
        CHECK_MSG(picture.Width() == c.Width && picture.Height() == c.Height,
                  c.Name << ": " << picture.Width() << " x " << picture.Height());
        CHECK_MSG(int(picture.Pixels().size()) == c.Width * c.Height, c.Name);
        CHECK_MSG(Count(picture, picture.Rect(), [](TColour p) { return (p >> 24) != 0xffu; }) == 0,
                  c.Name);
        CHECK_MSG(&c.Picture() == &picture, c.Name);
        CHECK_MSG(core::PictureNamed(c.Name) == &picture, c.Name);
    }
    CHECK(core::PictureNamed("icon") == nullptr);
    CHECK(core::PictureNamed("") == nullptr);
    CHECK(core::PictureNamed("Diagram") == nullptr);
}

TEST_CASE(packingKeepsEveryPixel) {
    const TSurface fixture = PackingFixture();
    const std::string text = core::PackPicture(fixture);
    const TSurface back = Unpacked(64, 48, text);
    CHECK(back == fixture);
    // Cut into pieces anywhere, even empty ones, the text reads the same.
    const std::string_view whole = text;
    const std::string_view pieces[] = {whole.substr(0, 1), whole.substr(1, 0), whole.substr(1, 100),
                                       whole.substr(101)};
    CHECK(core::UnpackPicture({64, 48, pieces}) == fixture);

    // Only the colour is kept: a picture is opaque.
    TSurface clear(3, 2, Rgb(0x12, 0x34, 0x56) & core::ColourBits);
    clear.SetPixel(2, 1, (Rgb(0xab, 0xcd, 0xef) & core::ColourBits) | 0x80000000u);
    const std::string packed = core::PackPicture(clear);
    const TSurface opaque = Unpacked(3, 2, packed);
    REQUIRE(opaque.Width() == 3 && opaque.Height() == 2);
    CHECK_EQ(opaque.Pixel(0, 0), Rgb(0x12, 0x34, 0x56));
    CHECK_EQ(opaque.Pixel(2, 1), Rgb(0xab, 0xcd, 0xef));
    // The palette is written as 0xRRGGBB whatever the order of the pixel word, so that the
    // committed pictures read the same on every front end: two colours, 0x123456 (the more
    // frequent) as the digits 4 Z H M, 0xabcdef as g y t l.
    CHECK_EQ(packed.substr(0, 9), std::string("24ZHMgytl"));
}

// A text that is not exactly the picture's gives no picture rather than wrong pixels.
TEST_CASE(damagedTextGivesNoPicture) {
    const TSurface fixture = PackingFixture();
    const std::string text = core::PackPicture(fixture);
    REQUIRE(!Unpacked(64, 48, text).IsNull());
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", text.substr(0, text.size() - 1)},
        {"a digit too many", text + "0"},
        {"not a digit", text.substr(0, 40) + "-" + text.substr(41)},
        {"empty", ""},
        {"no colours", "0"},
    };
    for (const auto& [what, bad] : damaged) {
        CHECK_MSG(Unpacked(64, 48, bad).IsNull(), what);
    }
    CHECK(Unpacked(64, 47, text).IsNull());
    CHECK(Unpacked(64, 49, text).IsNull());
    // Copies from before the first pixel, an index past the palette.
    const std::string black = "10000";              // one colour, black
    CHECK(!Unpacked(2, 1, black + "10").IsNull());  // a run of two
    CHECK(!Unpacked(4, 1, black + "020").IsNull()); // one pixel, then three copied from it
    CHECK(Unpacked(3, 1, black + "20").IsNull());   // three copied from one back, at the start
    CHECK(Unpacked(1, 1, black + "3").IsNull());    // one copied from the row above, at the start
    CHECK(Unpacked(1, 1, black + "4").IsNull());    // one pixel of colour 1
}

// The committed text is what the packer writes for these pixels: packing them again changes
// nothing in picture_data.cpp.
TEST_CASE(committedTextIsThePackersOwn) {
    const std::pair<const core::TPackedPicture*, const TSurface& (*)()> pictures[] = {
        {&core::picture_data::Diagram, core::DiagramPicture},
        {&core::picture_data::Telescope, core::TelescopePicture},
        {&core::picture_data::TurnForward, core::TurnForwardPicture},
        {&core::picture_data::TurnBackward, core::TurnBackwardPicture},
        {&core::picture_data::Info, core::InfoPicture},
    };
    for (const auto& [packed, picture] : pictures) {
        std::string committed;
        for (std::string_view piece : packed->Text) {
            committed += piece;
        }
        CHECK_MSG(core::PackPicture(picture()) == committed,
                  packed->Width << " x " << packed->Height);
    }
}

TEST_CASE(diagramFrameAndBackground) {
    const TSurface& img = core::DiagramPicture();
    REQUIRE(img.Width() == 488 && img.Height() == 408);
    // Aliased drawing: only the frame, the background's two shades and black.
    CheckColoursAmong(img, {Grey(254), Grey(195), Grey(194), Rgb(0, 0, 0)});

    for (int y = 0; y < 408; ++y) {
        for (int x = 0; x < 488; ++x) {
            const bool edge = x == 0 || x == 487 || y == 0 || y == 407;
            REQUIRE_MSG((img.Pixel(x, y) == Grey(254)) == edge, "at " << x << "," << y);
        }
    }
    // The background is the plain shade: the drawing and the darker pixels are little of it.
    const int plain = Count(img, {1, 1, 486, 406}, [](TColour c) { return c == Grey(195); });
    CHECK_MSG(plain > 486 * 406 * 9 / 10, plain);

    // The darker pixels are single and lie on plain background, away from all drawing.
    int darker = 0;
    for (int y = 1; y < 407; ++y) {
        for (int x = 1; x < 487; ++x) {
            if (img.Pixel(x, y) != Grey(194)) {
                continue;
            }
            ++darker;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx != 0 || dy != 0) {
                        REQUIRE_MSG(img.Pixel(x + dx, y + dy) == Grey(195), "at " << x << "," << y);
                    }
                }
            }
        }
    }
    CHECK_MSG(darker >= 800 && darker <= 1000, darker);
}

// The plotting starts at the diagram's origin and relies on these exact pixels: the axes run
// two pixels wide from the origin to the right and down.
TEST_CASE(diagramAxes) {
    const TSurface& img = core::DiagramPicture();
    REQUIRE(img.Width() == 488 && img.Height() == 408);
    const TPoint o = core::DiagramOrigin;
    for (int y = 8; y <= 395; ++y) {
        REQUIRE_MSG(IsBlack(img.Pixel(o.X, y)) && IsBlack(img.Pixel(o.X + 1, y)), "y " << y);
    }
    for (int x = 22; x <= 474; ++x) {
        REQUIRE_MSG(IsBlack(img.Pixel(x, o.Y)) && IsBlack(img.Pixel(x, o.Y + 1)), "x " << x);
    }
    // Both axes are exactly two pixels wide and end where they should: nothing touches them
    // away from the arrowheads and the crossing.
    for (int y = 24; y <= 395; ++y) {
        if (y >= o.Y - 1 && y <= o.Y + 2) {
            continue;
        }
        REQUIRE_MSG(IsDiagramBackground(img.Pixel(o.X - 1, y)), "y " << y);
        REQUIRE_MSG(IsDiagramBackground(img.Pixel(o.X + 2, y)), "y " << y);
    }
    for (int x = o.X + 3; x <= 452; ++x) {
        REQUIRE_MSG(IsDiagramBackground(img.Pixel(x, o.Y - 1)), "x " << x);
        REQUIRE_MSG(IsDiagramBackground(img.Pixel(x, o.Y + 2)), "x " << x);
    }
    for (const TPoint p :
         {TPoint{o.X, 396}, TPoint{o.X + 1, 396}, TPoint{21, o.Y}, TPoint{21, o.Y + 1}}) {
        CHECK_MSG(IsDiagramBackground(img.Pixel(p.X, p.Y)), p.X << "," << p.Y);
    }
}

TEST_CASE(diagramArrowheads) {
    const TSurface& img = core::DiagramPicture();
    REQUIRE(img.Width() == 488 && img.Height() == 408);
    struct TCase {
        const char* What;
        TPoint Point;
        bool Black; // black within one pixel of the point; else the point is background
    };
    const TCase cases[] = {
        {"velocity, left stroke end", {22, 21}, true},
        {"velocity, right stroke end", {32, 21}, true},
        {"velocity, open left of the axis", {25, 21}, false},
        {"velocity, open right of the axis", {30, 21}, false},
        {"velocity, nothing above the tip", {core::DiagramOrigin.X, 7}, false},
        {"velocity, strokes end", {21, 25}, false},
        {"time, upper stroke end", {454, 198}, true},
        {"time, lower stroke end", {454, 207}, true},
        {"time, open above the axis", {455, 200}, false},
        {"time, open below the axis", {455, 205}, false},
        {"time, nothing beyond the tip", {475, core::DiagramOrigin.Y}, false},
        {"time, strokes end", {450, 197}, false},
    };
    for (const TCase& c : cases) {
        if (c.Black) {
            CHECK_MSG(Count(img, {c.Point.X - 1, c.Point.Y - 1, 3, 3}, IsBlack) > 0, c.What);
        } else {
            CHECK_MSG(IsDiagramBackground(img.Pixel(c.Point.X, c.Point.Y)), c.What);
        }
    }
}

TEST_CASE(diagramLabels) {
    const TSurface& img = core::DiagramPicture();
    REQUIRE(img.Width() == 488 && img.Height() == 408);
    // Velocity: left of the velocity axis' arrowhead, inside the frame.
    CheckBox(Box(img, Span({1, 1}, {21, 406}), IsBlack), Span({7, 9}, {20, 381}), 2);
    // Zeit: everything right of the velocity axis below the time axis' arrowhead.
    CheckBox(Box(img, Span({30, 208}, {486, 406}), IsBlack), Span({430, 209}, {453, 219}), 2);
}

// Turned to read upwards, the letters' tops face left: the ascenders (G, h, d, k, t, S, R, B,
// b) lie in the leftmost columns, the descenders of the two g in the rightmost.
TEST_CASE(diagramVelocityLabelReadsUpwards) {
    const TSurface& img = core::DiagramPicture();
    REQUIRE(img.Width() == 488 && img.Height() == 408);
    const TRect ink = Box(img, Span({1, 1}, {21, 406}), IsBlack);
    REQUIRE(ink.Width > 6);
    const int tops = Count(img, {ink.Left, ink.Top, 3, ink.Height}, IsBlack);
    const int tails = Count(img, {ink.Right() - 2, ink.Top, 3, ink.Height}, IsBlack);
    CHECK_MSG(tops > 2 * tails, tops << " / " << tails);
}

TEST_CASE(telescopeColoursAndSymmetry) {
    const TSurface& img = core::TelescopePicture();
    REQUIRE(img.Width() == 326 && img.Height() == 100);
    CheckColoursAmong(img, {Grey(0), Grey(128), Grey(191), Grey(192)});
    // A black background: nothing left or right of the tube's opening.
    CHECK_EQ(Count(img, Span({0, 0}, {139, 99}), IsBlack), 140 * 100);
    CHECK_EQ(Count(img, Span({197, 0}, {325, 99}), IsBlack), 129 * 100);
    // Mirror-symmetric about column 168, the label (and its mirror image) left out.
    for (int y = 0; y < 100; ++y) {
        for (int x = 168 - 157; x < 168; ++x) {
            const int m = 336 - x;
            if (m >= 160 && m <= 176) {
                continue;
            }
            REQUIRE_MSG(img.Pixel(x, y) == img.Pixel(m, y), x << "," << y);
        }
    }
}

TEST_CASE(telescopeShape) {
    const TSurface& img = core::TelescopePicture();
    REQUIRE(img.Width() == 326 && img.Height() == 100);
    struct TCase {
        const char* What;
        TPoint Point;
        int Value;
    };
    const TCase cases[] = {
        {"face, centre", {168, 8}, 128},  {"face, left", {148, 8}, 128},
        {"rim, top", {168, 2}, 191},      {"rim, bottom", {168, 14}, 191},
        {"rim, left end", {145, 8}, 191}, {"rim, right end", {191, 8}, 191},
        {"above the rim", {168, 1}, 0},   {"inside the tube", {168, 16}, 0},
        {"left of the rim", {144, 8}, 0}, {"right of the rim", {192, 8}, 0},
    };
    for (const TCase& c : cases) {
        CHECK_MSG(img.Pixel(c.Point.X, c.Point.Y) == Grey(c.Value),
                  c.What << ": " << Text(img.Pixel(c.Point.X, c.Point.Y)));
    }
}

TEST_CASE(telescopeSidesAndLabel) {
    const TSurface& img = core::TelescopePicture();
    REQUIRE(img.Width() == 326 && img.Height() == 100);
    const auto isOutline = [](TColour c) { return c == Grey(191); };
    // Each row of the tube has its two sides, closing in towards x 154 and 182 at row 94.
    for (int y = 20; y <= 94; ++y) {
        const TRect left = Box(img, Span({0, y}, {167, y}), isOutline);
        const TRect right = Box(img, Span({169, y}, {325, y}), isOutline);
        REQUIRE_MSG(!left.IsEmpty() && !right.IsEmpty(), "row " << y);
        CHECK_MSG(left.Left >= 145 && left.Right() <= 156, "row " << y << ": " << Text(left));
        CHECK_MSG(right.Left >= 180 && right.Right() <= 191, "row " << y << ": " << Text(right));
    }
    CHECK(Box(img, Span({0, 94}, {167, 94}), isOutline).Left >= 153);
    CHECK(Box(img, Span({169, 94}, {325, 94}), isOutline).Right() <= 183);
    // Open at the bottom, and nothing below the tube.
    CHECK_EQ(Count(img, {157, 94, 23, 1}, isOutline), 0);
    CHECK_EQ(Count(img, {0, 95, 326, 5}, [](TColour c) { return !IsBlack(c); }), 0);

    const auto isLabel = [](TColour c) { return c == Grey(192); };
    const TRect ink = Box(img, img.Rect(), isLabel);
    CheckBox(ink, Span({162, 29}, {173, 94}), 1);
    // Read upwards, the letters stand on the right: the baseline's columns carry every letter,
    // the leftmost ones only the ascenders of F and h.
    const int tops = Count(img, {ink.Left, ink.Top, 3, ink.Height}, isLabel);
    const int feet = Count(img, {ink.Right() - 2, ink.Top, 3, ink.Height}, isLabel);
    CHECK_MSG(feet > tops, tops << " / " << feet);
}

// The backward arrow is the forward one mirrored about the middle of the dashed axis.
TEST_CASE(turnArrowsMirror) {
    const TSurface& forward = core::TurnForwardPicture();
    const TSurface& backward = core::TurnBackwardPicture();
    for (const TSurface* img : {&forward, &backward}) {
        REQUIRE(img->Width() == 120 && img->Height() == 120);
        CheckColoursAmong(*img, {Grey(0), Grey(191)});
        CHECK_EQ(Count(*img, {0, 0, 4, 120}, IsBlack), 4 * 120);
    }
    for (int y = 0; y < 120; ++y) {
        for (int x = 4; x < 120; ++x) {
            REQUIRE_MSG(backward.Pixel(x, y) == forward.Pixel(123 - x, y), x << "," << y);
        }
    }
}

TEST_CASE(turnAxisAndArc) {
    const TSurface& img = core::TurnForwardPicture();
    REQUIRE(img.Width() == 120 && img.Height() == 120);
    const auto lit = [](TColour c) { return c == Grey(191); };
    // The axis: dashes of about 12 with gaps of about 6, from row 6 to the bottom edge.
    for (int x = 60; x <= 63; ++x) {
        std::vector<std::pair<int, int>> dashes; // first and last row
        for (int y = 0; y < 120; ++y) {
            if (lit(img.Pixel(x, y))) {
                if (dashes.empty() || dashes.back().second != y - 1) {
                    dashes.push_back({y, y});
                } else {
                    dashes.back().second = y;
                }
            }
        }
        REQUIRE_MSG(dashes.size() >= 6, "column " << x << ": " << dashes.size());
        CHECK_EQ(dashes.front().first, 6);
        CHECK_EQ(dashes.back().second, 119);
        for (std::size_t i = 0; i + 1 < dashes.size(); ++i) {
            const int length = dashes[i].second - dashes[i].first + 1;
            const int gap = dashes[i + 1].first - dashes[i].second - 1;
            CHECK_MSG(length >= 10 && length <= 14, "column " << x << ": " << length);
            CHECK_MSG(gap >= 4 && gap <= 8, "column " << x << ": " << gap);
        }
    }
    // Beside the axis only the arc's lowest part, rows 80 to 83.
    for (int x : {59, 64}) {
        for (int y = 0; y < 120; ++y) {
            REQUIRE_MSG(lit(img.Pixel(x, y)) == (y >= 80 && y <= 83), x << "," << y);
        }
    }
    // The arc starts at the upper left and ends in the arrowhead's tip at the right.
    const TRect all = Box(img, img.Rect(), lit);
    CHECK_MSG(all.Left >= 4 && all.Left <= 8, all.Left);
    CHECK_MSG(all.Right() >= 115, all.Right());
    CHECK(Count(img, {6, 53, 5, 5}, lit) > 0);
    const TRect tip = Box(img, {all.Right(), 0, 1, 120}, lit);
    CHECK_MSG(tip.Top >= 56 && tip.Bottom() <= 64, Text(tip));
}

TEST_CASE(infoTitleAndRule) {
    const TSurface& img = core::InfoPicture();
    REQUIRE(img.Width() == 460 && img.Height() == 533);
    for (int x = 0; x < 460; ++x) {
        const bool rule = x >= 15 && x <= 444;
        REQUIRE_MSG(img.Pixel(x, 50) == (rule ? Rgb(172, 168, 153) : Rgb(255, 255, 255)),
                    "x " << x << ": " << Text(img.Pixel(x, 50)));
        REQUIRE_MSG(img.Pixel(x, 51) == (rule ? Rgb(241, 239, 226) : Rgb(255, 255, 255)),
                    "x " << x << ": " << Text(img.Pixel(x, 51)));
    }
    // A white page: above the title, around the text and below it.
    CHECK_EQ(Count(img, {0, 0, 460, 17}, IsInk), 0);
    CHECK_EQ(Count(img, {0, 0, 12, 533}, IsInk), 0);
    CHECK_EQ(Count(img, {448, 0, 12, 533}, IsInk), 0);
    CHECK_EQ(Count(img, {0, 519, 460, 14}, IsInk), 0);
    CHECK_EQ(Count(img, {0, 36, 460, 14}, IsInk), 0);
    CHECK_EQ(Count(img, {0, 52, 460, 6}, IsInk), 0);
    const TRect title = Box(img, {0, 0, 460, 50}, IsInk);
    REQUIRE(!title.IsEmpty());
    CHECK_MSG(std::abs(title.Top - 19) <= 1 && std::abs(title.Bottom() - 33) <= 1, Text(title));
    const int twiceCentre = title.Left + title.Right();
    CHECK_MSG(std::abs(twiceCentre - 459) <= 4, twiceCentre);
}

TEST_CASE(infoTextLines) {
    const TSurface& img = core::InfoPicture();
    REQUIRE(img.Width() == 460 && img.Height() == 533);
    // Lines of text are bands of rows with ink, parted by white rows.
    std::vector<TRect> lines;
    for (int y = 52; y < 533; ++y) {
        const TRect row = Box(img, {0, y, 460, 1}, IsInk);
        if (row.IsEmpty()) {
            continue;
        }
        if (lines.empty() || lines.back().Bottom() != y - 1) {
            lines.push_back(row);
        } else {
            lines.back() = lines.back().United(row);
        }
    }
    REQUIRE_MSG(lines.size() == 24, lines.size());
    CHECK_MSG(std::abs(lines.front().Top - 59) <= 1, lines.front().Top);
    CHECK_MSG(std::abs(lines.back().Bottom() - 516) <= 1, lines.back().Bottom());
    // Justified between x 14 and 445; only the four paragraphs' last lines end short.
    int shortLines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TRect& line = lines[i];
        CHECK_MSG(line.Left >= 13 && line.Left <= 16 && line.Right() <= 446,
                  "line " << i << ": " << Text(line));
        if (line.Right() < 441) {
            ++shortLines;
        } else {
            CHECK_MSG(line.Right() >= 443, "line " << i << ": " << Text(line));
        }
        if (i > 0) {
            const int pitch = line.Top - lines[i - 1].Top;
            CHECK_MSG(pitch >= 16 && pitch <= 28, "line " << i << ": " << pitch);
        }
    }
    CHECK_EQ(shortLines, 4);
    CHECK(lines.back().Right() < 441);

    // Sub-pixel smoothing leaves coloured fringes; the underlined words leave one long dark
    // run in one row.
    CHECK(Count(img, {0, 59, 460, 458},
                [](TColour c) { return std::abs(core::Red(c) - core::Blue(c)) > 40; }) > 100);
    int underlineRows = 0;
    for (int y = 59; y <= 516; ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < 460; ++x) {
            run = Gray(img.Pixel(x, y)) < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        underlineRows += longest >= 100 ? 1 : 0;
    }
    CHECK_EQ(underlineRows, 1);
}

CHECK_MAIN
