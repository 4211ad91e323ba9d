// SPDX-License-Identifier: GPL-3.0-or-later
// Points, rectangles, 32-bit pixel surfaces and the few primitives everything in the window is
// drawn with. No toolkit: the same pixels come out on every front end.
#pragma once

#include <algorithm>
#include <cstdint>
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

// A 1-pixel line from `from` to `to`, both ends included, on the pixels Bresenham's algorithm
// picks (the nearest pixel to the exact line in each column or row). An exact tie goes to the
// smaller coordinate, so that a line and its reverse are the same pixels.
void DrawLine(TSurface& surface, TPoint from, TPoint to, TColour colour, const TRect& clip);

// The picture unscaled with its top left corner at `at`.
void CopyPicture(TSurface& surface, TPoint at, const TSurface& picture, const TRect& clip);

// The pixels of `overlay` that are not Transparent, copied over `surface` within `clip`.
void CopyOverlay(TSurface& surface, const TSurface& overlay, const TRect& clip);

} // namespace core
