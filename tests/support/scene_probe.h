// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a scene's pixels back: the set of pixels of one colour, what two sets do not share,
// and a grid of marker dots drawn directly, to see which areas a repaint wiped.
#pragma once

#include "pixels.h"
#include "scene.h"

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace support {

// (x, y) pairs, so that sets compare and differ plainly.
using TPixelSet = std::set<std::pair<int, int>>;

inline TPixelSet PixelsOf(const core::TSurface& surface, core::TColour colour) {
    TPixelSet pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) == colour) {
                pixels.emplace(x, y);
            }
        }
    }
    return pixels;
}

// The points that lie inside `area`.
inline TPixelSet Within(const std::vector<core::TPoint>& points, const core::TRect& area) {
    TPixelSet pixels;
    for (const core::TPoint p : points) {
        if (area.Contains(p)) {
            pixels.emplace(p.X, p.Y);
        }
    }
    return pixels;
}

// Up to eight pixels of `a` that `b` lacks.
inline std::string Missing(const TPixelSet& a, const TPixelSet& b) {
    std::ostringstream out;
    int shown = 0;
    int count = 0;
    for (const auto& [x, y] : a) {
        if (b.count({x, y}) == 0) {
            if (shown++ < 8) {
                out << " (" << x << ',' << y << ')';
            }
            ++count;
        }
    }
    return std::to_string(count) + out.str();
}

// Both ways: what is expected but missing, and what is there but not expected.
inline std::string SetDifference(const TPixelSet& actual, const TPixelSet& expected) {
    return "missing " + Missing(expected, actual) + "; extra " + Missing(actual, expected);
}

// A colour nothing in the scene has.
inline constexpr core::TColour Marker = core::Rgb(255, 0, 255);

// Marker dots every third pixel over the scene (or `within`), drawn directly.
inline std::vector<core::TPoint> DrawGrid(core::TScene& scene, core::TRect within = {0, 0, 0, 0}) {
    if (within.IsEmpty()) {
        within = scene.Rect();
    }
    std::vector<core::TPoint> dots;
    for (int y = 1; y < scene.Height(); y += 3) {
        for (int x = 1; x < scene.Width(); x += 3) {
            if (within.Contains(core::TPoint{x, y})) {
                scene.SetPixel(x, y, Marker);
                dots.push_back({x, y});
            }
        }
    }
    return dots;
}

// Grid dots inside the wiped areas that stayed, and dots outside them that went; empty when
// none. `shows` tells whether the screen shows the marker at a scene pixel.
template <class Shows>
std::string GridMismatch(const std::vector<core::TPoint>& dots,
                         const std::vector<core::TRect>& wiped, Shows&& shows) {
    int wrong = 0;
    std::ostringstream first;
    for (const core::TPoint p : dots) {
        bool inWiped = false;
        for (const core::TRect& r : wiped) {
            inWiped = inWiped || r.Contains(p);
        }
        const bool shown = shows(p);
        if (shown == inWiped && wrong++ == 0) {
            first << '(' << p.X << ',' << p.Y << ") " << (shown ? "kept" : "wiped");
        }
    }
    return wrong == 0 ? std::string() : std::to_string(wrong) + " dots wrong, first " + first.str();
}

inline std::string GridMismatch(const core::TSurface& shown, const std::vector<core::TPoint>& dots,
                                const std::vector<core::TRect>& wiped) {
    return GridMismatch(dots, wiped,
                        [&](core::TPoint p) { return shown.Pixel(p.X, p.Y) == Marker; });
}

} // namespace support
