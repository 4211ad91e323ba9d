// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity diagram: a picture with two axes onto which the curve is drawn segment by
// segment from a pen that persists between calls, and its clean copy in the orbit state.
#pragma once

#include "orbit_state.h"
#include "pixels.h"

namespace core {

inline constexpr TPoint DiagramOrigin{27, 202};
inline constexpr TColour CurveColour = Rgb(0, 0, 0);

// The image control of the diagram: its picture, drawn on in place, shown unscaled at the
// control's top left corner; where the control is larger the parent's background shows.
class TDiagram {
public:
    TDiagram(int controlWidth, int controlHeight, TSurface picture);

    int Width() const { return ControlWidth; }
    int Height() const { return ControlHeight; }
    const TSurface& Picture() const { return Canvas; }
    TSurface& Picture() { return Canvas; }

    // The drawing position on the picture; it may lie outside the picture.
    TPoint Pen = DiagramOrigin;

    // The picture's dirty area: changed since the front end last took it (empty when none).
    void MarkDirty(const TRect& area) {
        const TRect inside = area.Intersected(Canvas.Rect());
        DirtyArea = DirtyArea.United(inside);
        Unclean = Unclean.United(inside);
    }
    TRect TakeDirty() {
        const TRect area = DirtyArea;
        DirtyArea = {};
        return area;
    }
    const TRect& Dirty() const { return DirtyArea; }

    // Where the picture may differ from the clean copy it was last saved to or restored from
    // (`Clean`): only there does restoring from that copy change a pixel.
    struct TCleanState {
        const void* Copy = nullptr;
        int Width = 0;
        int Height = 0;
    };
    TRect Unclean;
    TCleanState Clean;

private:
    int ControlWidth;
    int ControlHeight;
    TSurface Canvas;
    TRect DirtyArea;
};

} // namespace core

namespace core::inline STERNPENDEL_EXTENDED_ABI {

// The clean copy has the control's size, the picture at its top left, the rest black.
void SaveDiagram(orbit::TOrbitState& state, TDiagram& diagram);
// Copies the clean copy over the picture, row by row, without allocating; from the copy it
// was last saved to or restored from, only where the picture was drawn on since.
void RestoreDiagram(const orbit::TOrbitState& state, TDiagram& diagram);
void ResetDiagramPen(TDiagram& diagram);
// A black 1-pixel line from the pen to the point of the current phase and velocity, clipped to
// the picture; the pen keeps the unclipped point.
void PlotVelocity(const orbit::TOrbitState& state, TDiagram& diagram);

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
