// SPDX-License-Identifier: GPL-3.0-or-later
// TOrbitState: every value of the simulation, owned by the main window for its whole life.
#pragma once

#include "numeric.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbit::inline STERNPENDEL_EXTENDED_ABI {

// The selected orbit; never stored, always read from the window's radio buttons.
enum class OrbitKind { Circle, Ellipse };

struct TIntPoint {
    int X = 0;
    int Y = 0;
};

struct TExtendedPoint {
    Extended x = 0;
    Extended y = 0;
};

struct TIntVector3 {
    int x = 0;
    int y = 0;
    int z = 0;
};

// A plain RGB bitmap (opaque pixel words in the core's order, rows top to bottom), so that the
// model stays free of any toolkit. It is kept as runs of one colour, row by row: the diagram's
// clean copy is a few flat colours, whose runs take a small part of the room of its pixels.
struct TBitmap {
    struct TRun {
        std::uint32_t Colour = 0;
        std::uint32_t Length = 0;
    };
    int Width = 0;
    int Height = 0;
    // Each row's runs cover its width exactly; row y's are Runs[RowStarts[y]] up to
    // Runs[RowStarts[y + 1]].
    std::vector<TRun> Runs;
    std::vector<std::size_t> RowStarts;

    TBitmap() = default;
    // An empty bitmap of this size (none if either is not positive) to be filled by AppendRow.
    TBitmap(int width, int height)
        : Width(width > 0 && height > 0 ? width : 0), Height(Width > 0 ? height : 0) {
        RowStarts.reserve(std::size_t(Height) + 1);
        RowStarts.push_back(0);
    }
    // The bitmap of `width` x `height` pixels, `stride` words apart from row to row.
    static TBitmap FromPixels(int width, int height, const std::uint32_t* pixels,
                              std::size_t stride) {
        TBitmap bitmap(width, height);
        for (int y = 0; y < bitmap.Height; ++y) {
            bitmap.AppendRow(pixels + std::size_t(y) * stride, width, 0);
        }
        return bitmap;
    }
    // The next row: the first `count` of `pixels` (at most the width), then `fill` to the width.
    void AppendRow(const std::uint32_t* pixels, int count, std::uint32_t fill) {
        count = std::clamp(count, 0, Width);
        for (int x = 0; x < count;) {
            const std::uint32_t colour = pixels[x];
            const int from = x;
            while (++x < count && pixels[x] == colour) {
            }
            Runs.push_back({colour, std::uint32_t(x - from)});
        }
        if (count < Width) {
            if (count > 0 && Runs.back().Colour == fill) {
                Runs.back().Length += std::uint32_t(Width - count);
            } else {
                Runs.push_back({fill, std::uint32_t(Width - count)});
            }
        }
        RowStarts.push_back(Runs.size());
    }
    bool Empty() const { return Runs.empty(); }

    // Writes the pixels of row y from column `left` on, `count` of them (within the row).
    void CopyRow(int y, int left, int count, std::uint32_t* to) const {
        if (count <= 0) {
            return;
        }
        const TRun* run = Runs.data() + RowStarts[std::size_t(y)];
        int end = int(run->Length); // the column after the run
        while (end <= left) {
            end += int((++run)->Length);
        }
        for (int x = left; count > 0;) {
            const int n = std::min(end - x, count);
            std::fill_n(to, n, run->Colour);
            to += n;
            x += n;
            count -= n;
            if (count > 0) {
                end += int((++run)->Length);
            }
        }
    }
    std::uint32_t Pixel(int x, int y) const {
        std::uint32_t pixel = 0;
        CopyRow(y, x, 1, &pixel);
        return pixel;
    }
};

struct TOrbitState {
    int PlanetRadius = 0;
    TIntPoint PlanetScreen;
    TIntPoint StarScreen;
    bool SceneRotated = false;
    double Inclination = 0;
    double ViewAngle = 0;
    TBitmap SavedDiagram;
    double StarMass = 0;
    double PlanetMass = 0;
    double StarOrbitRadius = 0;
    double PlanetOrbitRadius = 0;
    Extended Phase = 0;
    TExtendedPoint PlanetPos;
    Extended BodyZ = 0;
    TExtendedPoint StarPos;
    double RadialVelocity = 0;
    TIntVector3 ProjectedFrame[4];
    TIntVector3 FrameCorners[4];
    double TrueAnomaly = 0;
    double RadiusFactor = 0;
    double AngularRate = 0;
    double Eccentricity = 0;
    double PeriastronAngle = 0;
    double DiagramScale = 0;
};

} // namespace orbit::inline STERNPENDEL_EXTENDED_ABI
