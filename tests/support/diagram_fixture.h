// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity diagram on a picture of its size: the window's plain one with or without the two
// axes, or any other; and the circular orbit's ticks as far as the diagram is concerned.
#pragma once

#include "diagram.h"
#include "started_up.h"

#include <utility>

namespace support {

inline constexpr core::TColour DiagramBackground = core::Rgb(195, 195, 195);
inline constexpr core::TColour Black = core::Rgb(0, 0, 0);

// The background grey; the axes black, two pixels wide from the diagram's origin to the right
// and down, from x 22 to 474 and from y 8 to 395, where the window's picture has them. Without
// them every black pixel is the curve's.
inline core::TSurface CleanDiagramPicture(bool axes) {
    core::TSurface picture(488, 408, DiagramBackground);
    if (axes) {
        const core::TPoint origin = core::DiagramOrigin;
        for (int y = 8; y <= 395; ++y) {
            picture.SetPixel(origin.X, y, Black);
            picture.SetPixel(origin.X + 1, y, Black);
        }
        for (int x = 22; x <= 474; ++x) {
            picture.SetPixel(x, origin.Y, Black);
            picture.SetPixel(x, origin.Y + 1, Black);
        }
    }
    return picture;
}

// The pixels that differ between two pictures of one size and lie outside `area`.
inline int ChangedOutside(const core::TSurface& before, const core::TSurface& after,
                          const core::TRect& area) {
    int outside = 0;
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x) {
            if (before.Pixel(x, y) != after.Pixel(x, y) && !area.Contains(core::TPoint{x, y})) {
                ++outside;
            }
        }
    }
    return outside;
}

// The diagram control on a clean picture, its clean copy saved in the state. The control is a
// row higher than its picture, as in the window.
struct TDiagramFixture {
    orbit::TOrbitState State;
    core::TSurface Clean;
    core::TDiagram Diagram;

    TDiagramFixture(orbit::TOrbitState state, core::TSurface clean)
        : State(std::move(state)), Clean(std::move(clean)), Diagram(488, 409, Clean) {
        core::ResetDiagramPen(Diagram);
        core::SaveDiagram(State, Diagram);
    }
    // The window's picture after start-up, with the diagram's scale and the mass given.
    explicit TDiagramFixture(bool axes, int scale = 3, int mass = 10)
        : TDiagramFixture(StartedUp({.Mass = mass, .Scale = scale}), CleanDiagramPicture(axes)) {}

    // A circular tick's diagram steps; true when the sweep ended and the picture was cleaned.
    bool Tick() {
        orbit::StepCircularOrbit(State);
        core::PlotVelocity(State, Diagram);
        if (orbit::WrapPhase(State)) {
            core::RestoreDiagram(State, Diagram);
            core::ResetDiagramPen(Diagram);
            return true;
        }
        return false;
    }
};

} // namespace support
