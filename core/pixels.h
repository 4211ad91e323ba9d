// SPDX-License-Identifier: GPL-3.0-or-later
// Points, rectangles, 32-bit pixel surfaces and the few primitives everything in the window is
// drawn with. No toolkit: the same pixels come out on every front end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace core {

// One opaque pixel word per pixel; alpha 0 marks a pixel of an overlay on which nothing was
// drawn. Alpha is the top byte. The colour bytes are in the order the front end shows without
// converting: 0xAARRGGBB for a QImage, and in the browser build (STERNPENDEL_PIXELS_RGBA)
// 0xAABBGGRR, which little-endian memory holds as bytes R, G, B, A, as a canvas's ImageData.
// Only the functions below know the order.
using TColour = std::uint32_t;

inline constexpr TColour OpaqueBits = 0xff000000u;
inline constexpr TColour ColourBits = 0x00ffffffu;

#ifdef STERNPENDEL_PIXELS_RGBA
inline constexpr int RedShift = 0;
inline constexpr int BlueShift = 16;
#else
inline constexpr int RedShift = 16;
inline constexpr int BlueShift = 0;
#endif

constexpr TColour Rgb(int red, int green, int blue) {
    return OpaqueBits | (TColour(red) << RedShift) | (TColour(green) << 8) |
           (TColour(blue) << BlueShift);
}
constexpr int Red(TColour colour) {
    return int((colour >> RedShift) & 0xff);
}
constexpr int Green(TColour colour) {
    return int((colour >> 8) & 0xff);
}
constexpr int Blue(TColour colour) {
    return int((colour >> BlueShift) & 0xff);
}
// Colours written as 0xRRGGBB (the layout's "#rrggbb", the packed pictures' palettes), whatever
// the word's order.
constexpr TColour FromHex(std::uint32_t hex) {
    return Rgb(int((hex >> 16) & 0xff), int((hex >> 8) & 0xff), int(hex & 0xff));
}
constexpr std::uint32_t Hex(TColour colour) {
    return (std::uint32_t(Red(colour)) << 16) | (std::uint32_t(Green(colour)) << 8) |
           std::uint32_t(Blue(colour));
}
inline constexpr TColour Transparent = 0;

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(TPoint, TPoint) = default;
};

// Left, Top, Width, Height; Right and Bottom are the last column and row inside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    constexpr int Right() const { return Left + Width - 1; }
    constexpr int Bottom() const { return Top + Height - 1; }
    constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X <= Right() && p.Y >= Top && p.Y <= Bottom();
    }
    constexpr bool Contains(const TRect& r) const {
        return !r.IsEmpty() && r.Left >= Left && r.Top >= Top && r.Right() <= Right() &&
               r.Bottom() <= Bottom();
    }
    constexpr TRect Intersected(const TRect& r) const {
        const int left = std::max(Left, r.Left);
        const int top = std::max(Top, r.Top);
        const int right = std::min(Right(), r.Right());
        const int bottom = std::min(Bottom(), r.Bottom());
        if (right < left || bottom < top) {
            return {};
        }
        return {left, top, right - left + 1, bottom - top + 1};
    }
    // The bounding rectangle of both; an empty one adds nothing.
    constexpr TRect United(const TRect& r) const {
        if (r.IsEmpty()) {
            return *this;
        }
        if (IsEmpty()) {
            return r;
        }
        const int left = std::min(Left, r.Left);
        const int top = std::min(Top, r.Top);
        const int right = std::max(Right(), r.Right());
        const int bottom = std::max(Bottom(), r.Bottom());
        return {left, top, right - left + 1, bottom - top + 1};
    }
    constexpr TRect Adjusted(int left, int top, int right, int bottom) const {
        return {Left + left, Top + top, Width - left + right, Height - top + bottom};
    }
    constexpr TRect Translated(int dx, int dy) const {
        return {Left + dx, Top + dy, Width, Height};
    }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle spanned by two corner points, both inside.
constexpr TRect Span(TPoint a, TPoint b) {
    const int left = std::min(a.X, b.X);
    const int top = std::min(a.Y, b.Y);
    return {left, top, std::max(a.X, b.X) - left + 1, std::max(a.Y, b.Y) - top + 1};
}

// The part of Span(a, b) within `within`; the points may lie any distance apart.
TRect SpanWithin(TPoint a, TPoint b, const TRect& within);

// A plain array of pixels, rows top to bottom.
class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height, TColour fill = Rgb(0, 0, 0))
        : SurfaceWidth(std::max(width, 0)), SurfaceHeight(std::max(height, 0)),
          Data(std::size_t(SurfaceWidth) * std::size_t(SurfaceHeight), fill) {}

    int Width() const { return SurfaceWidth; }
    int Height() const { return SurfaceHeight; }
    TRect Rect() const { return {0, 0, SurfaceWidth, SurfaceHeight}; }
    bool IsNull() const { return Data.empty(); }

    // Unchecked: the caller keeps to Rect().
    TColour Pixel(int x, int y) const { return Data[Index(x, y)]; }
    TColour* Row(int y) { return Data.data() + Index(0, y); }
    const TColour* Row(int y) const { return Data.data() + Index(0, y); }
    const std::vector<TColour>& Pixels() const { return Data; }
    std::vector<TColour>& Pixels() { return Data; }

    // Clipped to the surface.
    void SetPixel(int x, int y, TColour colour) {
        if (x >= 0 && y >= 0 && x < SurfaceWidth && y < SurfaceHeight) {
            Data[Index(x, y)] = colour;
        }
    }
    void Fill(TColour colour) { std::fill(Data.begin(), Data.end(), colour); }

    friend bool operator==(const TSurface&, const TSurface&) = default;

private:
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(SurfaceWidth) + std::size_t(x);
    }

    int SurfaceWidth = 0;
    int SurfaceHeight = 0;
    std::vector<TColour> Data;
};

// The primitives. Each draws only inside `clip` and the surface, and allocates nothing.

void FillRect(TSurface& surface, const TRect& area, TColour colour, const TRect& clip);

// A circle filling the largest square that fits centred into `bounds`, with an outline
// `outlineWidth` pixels wide on its inner edge. A pixel belongs to the circle when its centre
// lies inside it; the outline is the circle minus the circle of the square shrunk by the
// outline's width on every side.
void DrawDisc(TSurface& surface, const TRect& bounds, TColour fill, TColour outline,
              const TRect& clip, int outlineWidth = 1);

namespace detail {

// The largest offset m with the parity of the doubled offsets of a row and m * m <= limit, or
// -1 when there is none.
std::int64_t HalfSpan(std::int64_t limit, std::int64_t parity);

} // namespace detail

// Calls run(y, left, right, colour) for the runs of pixels DrawDisc draws within `clip`, a row's
// runs left to right; a run may be empty (right < left). For a caller that needs to know which
// pixels the disc takes.
template <class Run>
void ForEachDiscRun(const TRect& bounds, TColour fill, TColour outline, const TRect& clip,
                    int outlineWidth, Run run) {
    const int side = std::min(bounds.Width, bounds.Height);
    if (side <= 0) {
        return;
    }
    const TRect square{bounds.Left + (bounds.Width - side) / 2,
                       bounds.Top + (bounds.Height - side) / 2, side, side};
    const TRect shown = square.Intersected(clip);
    if (shown.IsEmpty()) {
        return;
    }
    // In doubled coordinates both circles share the centre (2 * left + side, 2 * top + side),
    // so a pixel's offsets from it are the same for the outer and the inner circle; they all
    // have the parity of side + 1.
    const std::int64_t s = side;
    const std::int64_t inner = std::max<std::int64_t>(s - 2 * std::max(outlineWidth, 0), 0);
    const std::int64_t centreX = 2 * std::int64_t(square.Left) + s;
    const std::int64_t centreY = 2 * std::int64_t(square.Top) + s;
    const std::int64_t parity = (s + 1) & 1;
    const std::int64_t clipLeft = shown.Left;
    const std::int64_t clipRight = shown.Right();
    for (int y = shown.Top; y <= shown.Bottom(); ++y) {
        const std::int64_t dy = 2 * std::int64_t(y) + 1 - centreY;
        const std::int64_t outer = detail::HalfSpan(s * s - dy * dy, parity);
        if (outer < 0) {
            continue;
        }
        // Offset d belongs to column (centre - 1 + d) / 2, exact by the parity.
        const std::int64_t outerLeft = (centreX - 1 - outer) / 2;
        const std::int64_t outerRight = (centreX - 1 + outer) / 2;
        const std::int64_t innerSpan =
            inner > 0 ? detail::HalfSpan(inner * inner - dy * dy, parity) : -1;
        if (innerSpan < 0) {
            run(y, std::max(outerLeft, clipLeft), std::min(outerRight, clipRight), outline);
            continue;
        }
        const std::int64_t coreLeft = (centreX - 1 - innerSpan) / 2;
        const std::int64_t coreRight = (centreX - 1 + innerSpan) / 2;
        run(y, std::max(outerLeft, clipLeft), std::min(coreLeft - 1, clipRight), outline);
        run(y, std::max(coreLeft, clipLeft), std::min(coreRight, clipRight), fill);
        run(y, std::max(coreRight + 1, clipLeft), std::min(outerRight, clipRight), outline);
    }
}

// A 1-pixel line from `from` to `to`, both ends included, on the pixels Bresenham's algorithm
// picks (the nearest pixel to the exact line in each column or row). An exact tie goes to the
// smaller coordinate, so that a line and its reverse are the same pixels.
void DrawLine(TSurface& surface, TPoint from, TPoint to, TColour colour, const TRect& clip);

namespace detail {

// One octant pair of the line: `major` steps by one from the start to the end, `minor` follows
// the exact line rounded to the nearest, ties to the smaller coordinate. Only the steps whose
// major coordinate lies within [majorLow, majorHigh] are visited; the pixel is clipped to the
// minor range as well.
template <class Plot>
void WalkLine(std::int64_t major0, std::int64_t minor0, std::int64_t major1, std::int64_t minor1,
              std::int64_t majorLow, std::int64_t majorHigh, std::int64_t minorLow,
              std::int64_t minorHigh, Plot plot) {
    if (major1 < major0) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    const std::int64_t steps = major1 - major0; // >= |minor1 - minor0|
    const std::int64_t delta = minor1 - minor0;
    const std::int64_t first = std::max<std::int64_t>(0, majorLow - major0);
    const std::int64_t last = std::min<std::int64_t>(steps, majorHigh - major0);
    if (first > last) {
        return;
    }
    if (steps == 0) {
        if (minor0 >= minorLow && minor0 <= minorHigh) {
            plot(major0, minor0);
        }
        return;
    }
    // At step i the minor offset is q, the nearest integer to i * delta / steps, and
    // error = 2 * (i * delta - q * steps) lies in (-steps, steps]. The first visited step is
    // computed exactly from quotient and remainder of |i * delta|, which fit 64 bits.
    const std::uint64_t magnitude =
        static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(delta < 0 ? -delta : delta);
    const auto wholes = static_cast<std::int64_t>(magnitude / static_cast<std::uint64_t>(steps));
    const auto rest = static_cast<std::int64_t>(magnitude % static_cast<std::uint64_t>(steps));
    std::int64_t offset;
    std::int64_t error;
    if (delta >= 0) {
        offset = 2 * rest > steps ? wholes + 1 : wholes;
        error = 2 * rest - 2 * (offset - wholes) * steps;
    } else {
        offset = 2 * rest >= steps ? -(wholes + 1) : -wholes;
        error = -2 * rest - 2 * (offset + wholes) * steps;
    }
    const std::int64_t twiceDelta = 2 * delta;
    const std::int64_t twiceSteps = 2 * steps;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minor0 + offset;
        if (minor >= minorLow && minor <= minorHigh) {
            plot(major0 + i, minor);
        } else if ((delta >= 0 && minor > minorHigh) || (delta <= 0 && minor < minorLow)) {
            return; // the line only moves further away from the clip
        }
        error += twiceDelta;
        if (error > steps) {
            error -= twiceSteps;
            ++offset;
        } else if (error <= -steps) {
            error += twiceSteps;
            --offset;
        }
    }
}

} // namespace detail

// Calls plot(x, y) for each pixel of DrawLine's line within `clip`, for a caller that needs to
// know which pixels the line takes.
template <class Plot> void ForEachLinePixel(TPoint from, TPoint to, const TRect& clip, Plot plot) {
    if (SpanWithin(from, to, clip).IsEmpty()) {
        return;
    }
    const std::int64_t dx = std::int64_t(to.X) - from.X;
    const std::int64_t dy = std::int64_t(to.Y) - from.Y;
    // Walked from the end with the smaller major coordinate whichever way round it is given,
    // so that a line and its reverse are the same pixels.
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        detail::WalkLine(from.X, from.Y, to.X, to.Y, clip.Left, clip.Right(), clip.Top,
                         clip.Bottom(),
                         [&](std::int64_t x, std::int64_t y) { plot(int(x), int(y)); });
    } else {
        detail::WalkLine(from.Y, from.X, to.Y, to.X, clip.Top, clip.Bottom(), clip.Left,
                         clip.Right(),
                         [&](std::int64_t y, std::int64_t x) { plot(int(x), int(y)); });
    }
}

// The picture unscaled with its top left corner at `at`.
void CopyPicture(TSurface& surface, TPoint at, const TSurface& picture, const TRect& clip);

} // namespace core
