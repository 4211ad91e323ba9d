// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity curve without a toolkit: where each tick's point lands, that the curve is the
// run of 1-pixel segments between them, continuous and clipped, how a sweep ends and starts
// again, which area each change marks for the screen, and the clean copy.
#include "check.h"
#include "diagram_fixture.h"
#include "layout.h"
#include "oracle.h"
#include "show.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace orbit;
using core::TPoint;
using core::TRect;
using support::Black;
using support::TDiagramFixture;

namespace {

TPoint ExpectedPoint(const TOrbitState& s) {
    return oracle::DiagramPoint(s.Phase, s.DiagramScale, s.RadialVelocity);
}

// Checks the curve through `points` (the pen's start first) against the picture without
// relying on which pixel a line takes where two are equally near: inside the picture every
// row a segment spans has a black pixel within the segment's box, every point is black, and
// nothing is black outside the boxes. Returns what went wrong.
std::string CurveMismatch(const core::TSurface& picture, const std::vector<TPoint>& points) {
    std::vector<bool> covered(std::size_t(picture.Width()) * std::size_t(picture.Height()));
    for (std::size_t k = 1; k < points.size(); ++k) {
        const TRect box = core::Span(points[k - 1], points[k]).Intersected(picture.Rect());
        for (int y = box.Top; y <= box.Bottom() && !box.IsEmpty(); ++y) {
            bool black = false;
            for (int x = box.Left; x <= box.Right(); ++x) {
                black = black || picture.Pixel(x, y) == Black;
                covered[std::size_t(y) * std::size_t(picture.Width()) + std::size_t(x)] = true;
            }
            if (!black) {
                std::ostringstream out;
                out << "segment " << k << ' ' << points[k - 1] << '-' << points[k]
                    << " has a gap in row " << y;
                return out.str();
            }
        }
    }
    for (const TPoint p : points) {
        if (picture.Rect().Contains(p) && picture.Pixel(p.X, p.Y) != Black) {
            std::ostringstream out;
            out << "point " << p << " not black";
            return out.str();
        }
    }
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.Pixel(x, y) == Black &&
                !covered[std::size_t(y) * std::size_t(picture.Width()) + std::size_t(x)]) {
                std::ostringstream out;
                out << "stray black pixel " << TPoint{x, y};
                return out.str();
            }
        }
    }
    return {};
}

// The clean picture with the segments through `points` drawn on it: each the pixels of the
// oracle's line, clipped to the picture.
core::TSurface ExpectedCurve(const core::TSurface& clean, const std::vector<TPoint>& points) {
    core::TSurface picture = clean;
    for (std::size_t k = 1; k < points.size(); ++k) {
        for (const TPoint p : oracle::Line(points[k - 1], points[k])) {
            picture.SetPixel(p.X, p.Y, Black);
        }
    }
    return picture;
}

std::string FirstDifference(const core::TSurface& actual, const core::TSurface& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return "the sizes differ";
    }
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (actual.Pixel(x, y) != expected.Pixel(x, y) && count++ == 0) {
                first << " first at " << TPoint{x, y}
                      << (actual.Pixel(x, y) == Black ? ", black" : "");
            }
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first.str();
}

} // namespace

TEST_CASE(firstSegment) {
    // Without axes, so that the near-vertical first segment shows.
    TDiagramFixture fixture(false);
    CHECK_EQ(fixture.Diagram.Pen, core::DiagramOrigin);
    fixture.Tick();
    CHECK_EQ(ExpectedPoint(fixture.State), (TPoint{28, 166}));
    CHECK_EQ(fixture.Diagram.Pen, (TPoint{28, 166}));
    const std::vector<TPoint> points{core::DiagramOrigin, {28, 166}};
    CHECK_EQ(CurveMismatch(fixture.Diagram.Picture(), points), std::string());
    CHECK_EQ(FirstDifference(fixture.Diagram.Picture(), ExpectedCurve(fixture.Clean, points)),
             std::string());
    CHECK_EQ(fixture.Diagram.Picture().Pixel(core::DiagramOrigin.X, core::DiagramOrigin.Y), Black);
}

TEST_CASE(wholeSweep) {
    TDiagramFixture fixture(false);
    std::vector<TPoint> points{fixture.Diagram.Pen};
    for (int tick = 1; tick <= 801; ++tick) {
        StepCircularOrbit(fixture.State);
        core::PlotVelocity(fixture.State, fixture.Diagram);
        const TPoint expected = ExpectedPoint(fixture.State);
        REQUIRE_MSG(fixture.Diagram.Pen == expected,
                    "tick " << tick << ": " << fixture.Diagram.Pen << " instead of " << expected);
        points.push_back(expected);
        if (tick < 801) {
            REQUIRE_MSG(!WrapPhase(fixture.State), "wrapped at " << tick);
        }
    }
    // The last point of the sweep, drawn before the wrap cleans the picture.
    const std::vector<int> firstX{points[1].X, points[2].X, points[3].X, points[4].X, points[5].X};
    CHECK(firstX == (std::vector<int>{28, 28, 29, 29, 30}));
    CHECK_EQ(points[799].X, 466);
    CHECK_EQ(points[800].X, 467);
    CHECK_EQ(points[801].X, 467);
    const auto [low, high] = std::minmax_element(points.begin() + 1, points.end(),
                                                 [](TPoint a, TPoint b) { return a.Y < b.Y; });
    CHECK_EQ(low->Y, 166);
    CHECK_EQ(high->Y, 238);
    CHECK_EQ(CurveMismatch(fixture.Diagram.Picture(), points), std::string());
    CHECK_EQ(FirstDifference(fixture.Diagram.Picture(), ExpectedCurve(fixture.Clean, points)),
             std::string());

    REQUIRE(WrapPhase(fixture.State));
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    core::ResetDiagramPen(fixture.Diagram);
    CHECK(fixture.Diagram.Picture() == fixture.Clean);
    CHECK_EQ(fixture.Diagram.Pen, core::DiagramOrigin);

    // Tick 802 starts the next sweep at the origin.
    CHECK(!fixture.Tick());
    CHECK_EQ(fixture.Diagram.Pen, ExpectedPoint(fixture.State));
    CHECK_EQ(fixture.Diagram.Pen.X, 28);
    CHECK_EQ(CurveMismatch(fixture.Diagram.Picture(), {core::DiagramOrigin, fixture.Diagram.Pen}),
             std::string());
}

TEST_CASE(clippedCurve) {
    // Mass 100 at the largest scale: the curve runs 600 pixels either way off the axis.
    TDiagramFixture fixture(false, 1, 100);
    CHECK_EQ(fixture.State.DiagramScale, 3.0);
    std::vector<TPoint> points{fixture.Diagram.Pen};
    bool above = false;
    bool below = false;
    int inside = 0;
    for (int tick = 1; tick <= 801; ++tick) {
        StepCircularOrbit(fixture.State);
        core::PlotVelocity(fixture.State, fixture.Diagram);
        const TPoint pen = fixture.Diagram.Pen;
        REQUIRE_MSG(pen == ExpectedPoint(fixture.State), "tick " << tick << ": " << pen);
        points.push_back(pen);
        above = above || pen.Y < 0;
        below = below || pen.Y >= 408;
        inside += fixture.Diagram.Picture().Rect().Contains(pen) ? 1 : 0;
    }
    CHECK(above);
    CHECK(below);
    CHECK(inside > 0);
    CHECK_EQ(CurveMismatch(fixture.Diagram.Picture(), points), std::string());
    CHECK_EQ(FirstDifference(fixture.Diagram.Picture(), ExpectedCurve(fixture.Clean, points)),
             std::string());
    // It crosses the top and bottom edges, where it leaves and where it comes back.
    int topCrossings = 0;
    for (int x = 0; x < 488; ++x) {
        const core::TSurface& picture = fixture.Diagram.Picture();
        topCrossings +=
            picture.Pixel(x, 0) == Black && (x == 0 || picture.Pixel(x - 1, 0) != Black);
    }
    CHECK(topCrossings >= 4);
}

TEST_CASE(restoreLeavesPen) {
    TDiagramFixture fixture(false);
    for (int tick = 0; tick < 300; ++tick) {
        fixture.Tick();
    }
    CHECK(fixture.Diagram.Picture() != fixture.Clean);
    const TPoint pen = fixture.Diagram.Pen;
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    CHECK(fixture.Diagram.Picture() == fixture.Clean);
    CHECK_EQ(fixture.Diagram.Pen, pen);
    // The curve goes on from where it was, on the clean picture.
    fixture.Tick();
    const std::vector<TPoint> points{pen, fixture.Diagram.Pen};
    CHECK_EQ(CurveMismatch(fixture.Diagram.Picture(), points), std::string());
    CHECK_EQ(FirstDifference(fixture.Diagram.Picture(), ExpectedCurve(fixture.Clean, points)),
             std::string());
}

TEST_CASE(savedCopy) {
    TDiagramFixture fixture(true);
    const TBitmap& saved = fixture.State.SavedDiagram;
    // The control's size, one row more than the picture's.
    const core::TRect control = core::LayoutOf("Image1").Bounds;
    const int width = fixture.Clean.Width();
    const int height = fixture.Clean.Height();
    CHECK_EQ(saved.Width, control.Width);
    CHECK_EQ(saved.Height, control.Height);
    CHECK_EQ(control.Width, width);
    CHECK_EQ(control.Height, height + 1);
    REQUIRE(saved.RowStarts.size() == std::size_t(control.Height) + 1);
    int wrong = 0;
    for (int y = 0; y < control.Height; ++y) {
        for (int x = 0; x < control.Width; ++x) {
            // The picture at the top left; the control's last row, below it, black.
            const core::TColour expected = y < height ? fixture.Clean.Pixel(x, y) : Black;
            wrong += saved.Pixel(x, y) == expected ? 0 : 1;
        }
    }
    CHECK_EQ(wrong, 0);
    // The window's picture is a few flat colours: its copy takes a small part of the room of
    // its pixels.
    CHECK(saved.Runs.size() * sizeof(TBitmap::TRun) * 8 <
          std::size_t(control.Width) * std::size_t(control.Height) * sizeof(core::TColour));
    // Drawing on the picture leaves the copy clean.
    for (int tick = 0; tick < 50; ++tick) {
        fixture.Tick();
    }
    CHECK(fixture.Diagram.Picture() != fixture.Clean);
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    CHECK(fixture.Diagram.Picture() == fixture.Clean);
}

// What the screen is told to repaint: every pixel a segment drew, and, when the picture is
// cleaned, all that the segments drew since.
TEST_CASE(changedAreas) {
    TDiagramFixture fixture(false, 1, 100);
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    fixture.Diagram.TakeDirty();
    std::string fault;
    TRect drawn;
    for (int tick = 1; tick <= 801 && fault.empty(); ++tick) {
        const TPoint from = fixture.Diagram.Pen;
        orbit::StepCircularOrbit(fixture.State);
        core::PlotVelocity(fixture.State, fixture.Diagram);
        const TRect dirty = fixture.Diagram.TakeDirty();
        drawn = drawn.United(dirty);
        for (const TPoint p : oracle::Line(from, fixture.Diagram.Pen)) {
            if (fixture.Diagram.Picture().Rect().Contains(p) && !dirty.Contains(p)) {
                std::ostringstream out;
                out << "tick " << tick << ": " << p << " drawn outside " << dirty;
                fault = out.str();
                break;
            }
        }
        if (fault.empty() && !fixture.Diagram.Picture().Rect().Contains(dirty) &&
            !dirty.IsEmpty()) {
            std::ostringstream out;
            out << "tick " << tick << ": " << dirty << " reaches beyond the picture";
            fault = out.str();
        }
    }
    CHECK_EQ(fault, std::string());
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    CHECK(fixture.Diagram.Picture() == fixture.Clean);
    CHECK_EQ(fixture.Diagram.TakeDirty(), drawn);
    core::ResetDiagramPen(fixture.Diagram);
    CHECK(fixture.Diagram.TakeDirty().IsEmpty());
}

CHECK_MAIN
