// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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

// The largest offset m with the parity of the doubled offsets of a row and m * m <= limit, or
// -1 when there is none.
std::int64_t HalfSpan(std::int64_t limit, std::int64_t parity) {
    if (limit < 0) {
        return -1;
    }
    std::int64_t m = SquareRootFloor(limit);
    if ((m & 1) != parity) {
        --m;
    }
    return m;
}

void FillRow(TColour* row, std::int64_t from, std::int64_t to, TColour colour) {
    for (std::int64_t x = from; x <= to; ++x) {
        row[x] = colour;
    }
}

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

} // namespace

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
    const int side = std::min(bounds.Width, bounds.Height);
    if (side <= 0) {
        return;
    }
    const TRect square{bounds.Left + (bounds.Width - side) / 2,
                       bounds.Top + (bounds.Height - side) / 2, side, side};
    const TRect shown = square.Intersected(clip).Intersected(surface.Rect());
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
        const std::int64_t outer = HalfSpan(s * s - dy * dy, parity);
        if (outer < 0) {
            continue;
        }
        // Offset d belongs to column (centre - 1 + d) / 2, exact by the parity.
        const std::int64_t outerLeft = (centreX - 1 - outer) / 2;
        const std::int64_t outerRight = (centreX - 1 + outer) / 2;
        const std::int64_t innerSpan = inner > 0 ? HalfSpan(inner * inner - dy * dy, parity) : -1;
        TColour* row = surface.Row(y);
        if (innerSpan < 0) {
            FillRow(row, std::max(outerLeft, clipLeft), std::min(outerRight, clipRight), outline);
            continue;
        }
        const std::int64_t coreLeft = (centreX - 1 - innerSpan) / 2;
        const std::int64_t coreRight = (centreX - 1 + innerSpan) / 2;
        FillRow(row, std::max(outerLeft, clipLeft), std::min(coreLeft - 1, clipRight), outline);
        FillRow(row, std::max(coreLeft, clipLeft), std::min(coreRight, clipRight), fill);
        FillRow(row, std::max(coreRight + 1, clipLeft), std::min(outerRight, clipRight), outline);
    }
}

void DrawLine(TSurface& surface, TPoint from, TPoint to, TColour colour, const TRect& clip) {
    const TRect shown = clip.Intersected(surface.Rect());
    if (SpanWithin(from, to, shown).IsEmpty()) {
        return;
    }
    const std::int64_t dx = std::int64_t(to.X) - from.X;
    const std::int64_t dy = std::int64_t(to.Y) - from.Y;
    // Walked from the end with the smaller major coordinate whichever way round it is given,
    // so that a line and its reverse are the same pixels.
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        WalkLine(from.X, from.Y, to.X, to.Y, shown.Left, shown.Right(), shown.Top, shown.Bottom(),
                 [&](std::int64_t x, std::int64_t y) { surface.Row(int(y))[x] = colour; });
    } else {
        WalkLine(from.Y, from.X, to.Y, to.X, shown.Top, shown.Bottom(), shown.Left, shown.Right(),
                 [&](std::int64_t y, std::int64_t x) { surface.Row(int(y))[x] = colour; });
    }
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

void CopyOverlay(TSurface& surface, const TSurface& overlay, const TRect& clip) {
    const TRect shown = clip.Intersected(surface.Rect()).Intersected(overlay.Rect());
    if (shown.IsEmpty()) {
        return;
    }
    // Every pixel is written, the drawn ones from the overlay: a loop without a branch, which the
    // compiler turns into vector blends, so that its speed depends neither on how much is drawn
    // nor on where the two surfaces lie in memory.
    for (int y = shown.Top; y <= shown.Bottom(); ++y) {
        const TColour* __restrict source = overlay.Row(y);
        TColour* __restrict target = surface.Row(y);
        for (int x = shown.Left; x <= shown.Right(); ++x) {
            const TColour drawn = source[x];
            target[x] = drawn == Transparent ? target[x] : drawn;
        }
    }
}

} // namespace core
