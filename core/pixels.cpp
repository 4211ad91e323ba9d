// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

// The largest m with m * m <= value, for value >= 0.
std::int64_t SquareRootFloor(std::int64_t value) {
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (root > 0 && root * root > value) {
        --root;
    }
    while ((root + 1) * (root + 1) <= value) {
        ++root;
    }
    return root;
}

void FillRow(TColour* row, std::int64_t from, std::int64_t to, TColour colour) {
    for (std::int64_t x = from; x <= to; ++x) {
        row[x] = colour;
    }
}

} // namespace

// The largest offset m with the parity of the doubled offsets of a row and m * m <= limit, or
// -1 when there is none.
std::int64_t detail::HalfSpan(std::int64_t limit, std::int64_t parity) {
    if (limit < 0) {
        return -1;
    }
    std::int64_t m = SquareRootFloor(limit);
    if ((m & 1) != parity) {
        --m;
    }
    return m;
}

TRect SpanWithin(TPoint a, TPoint b, const TRect& within) {
    if (within.IsEmpty()) {
        return {};
    }
    const int left = std::max(std::min(a.X, b.X), within.Left);
    const int top = std::max(std::min(a.Y, b.Y), within.Top);
    const int right = std::min(std::max(a.X, b.X), within.Right());
    const int bottom = std::min(std::max(a.Y, b.Y), within.Bottom());
    if (right < left || bottom < top) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

void FillRect(TSurface& surface, const TRect& area, TColour colour, const TRect& clip) {
    const TRect shown = area.Intersected(clip).Intersected(surface.Rect());
    if (shown.IsEmpty()) {
        return;
    }
    // One row filled, the others copied from it: a copy of whole rows goes several times faster
    // than a fill word by word, as WebAssembly above all.
    TColour* const first = surface.Row(shown.Top) + shown.Left;
    std::fill_n(first, shown.Width, colour);
    for (int y = shown.Top + 1; y <= shown.Bottom(); ++y) {
        std::memcpy(surface.Row(y) + shown.Left, first, std::size_t(shown.Width) * sizeof(TColour));
    }
}

void DrawDisc(TSurface& surface, const TRect& bounds, TColour fill, TColour outline,
              const TRect& clip, int outlineWidth) {
    ForEachDiscRun(bounds, fill, outline, clip.Intersected(surface.Rect()), outlineWidth,
                   [&](int y, std::int64_t from, std::int64_t to, TColour colour) {
                       FillRow(surface.Row(y), from, to, colour);
                   });
}

void DrawLine(TSurface& surface, TPoint from, TPoint to, TColour colour, const TRect& clip) {
    ForEachLinePixel(from, to, clip.Intersected(surface.Rect()),
                     [&](int x, int y) { surface.Row(y)[x] = colour; });
}

void CopyPicture(TSurface& surface, TPoint at, const TSurface& picture, const TRect& clip) {
    const TRect shown =
        TRect{at.X, at.Y, picture.Width(), picture.Height()}.Intersected(clip).Intersected(
            surface.Rect());
    if (shown.IsEmpty()) {
        return;
    }
    for (int y = shown.Top; y <= shown.Bottom(); ++y) {
        const TColour* source = picture.Row(y - at.Y) + (shown.Left - at.X);
        std::copy_n(source, shown.Width, surface.Row(y) + shown.Left);
    }
}

} // namespace core
