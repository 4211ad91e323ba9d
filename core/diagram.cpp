// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace core {

TDiagram::TDiagram(int controlWidth, int controlHeight, TSurface picture)
    : ControlWidth(controlWidth), ControlHeight(controlHeight), Canvas(std::move(picture)) {
    // Nothing of the picture is on screen yet.
    MarkDirty(Canvas.Rect());
}

} // namespace core

namespace core::inline STERNPENDEL_EXTENDED_ABI {

using orbit::Extended;
using orbit::Round;

void SaveDiagram(orbit::TOrbitState& state, TDiagram& diagram) {
    // The copy has the control's size; the picture lies at its top left, unscaled.
    const TSurface& picture = diagram.Picture();
    orbit::TBitmap saved(diagram.Width(), diagram.Height());
    const int height = std::min(saved.Height, picture.Height());
    for (int y = 0; y < saved.Height; ++y) {
        saved.AppendRow(y < height ? picture.Row(y) : nullptr, y < height ? picture.Width() : 0,
                        Rgb(0, 0, 0));
    }
    saved.Runs.shrink_to_fit();
    state.SavedDiagram = std::move(saved);
    diagram.Unclean = {};
    diagram.Clean = {state.SavedDiagram.Runs.data(), state.SavedDiagram.Width,
                     state.SavedDiagram.Height};
}

void RestoreDiagram(const orbit::TOrbitState& state, TDiagram& diagram) {
    // Row by row, clipped to the picture, so that cleaning allocates nothing.
    const orbit::TBitmap& saved = state.SavedDiagram;
    TSurface& picture = diagram.Picture();
    const int width = std::min(saved.Width, picture.Width());
    const int height = std::min(saved.Height, picture.Height());
    const TDiagram::TCleanState source{saved.Runs.data(), saved.Width, saved.Height};
    const bool same = source.Copy == diagram.Clean.Copy && source.Width == diagram.Clean.Width &&
                      source.Height == diagram.Clean.Height;
    const TRect area =
        (same ? diagram.Unclean : TRect{0, 0, width, height}).Intersected({0, 0, width, height});
    for (int y = area.Top; y <= area.Bottom(); ++y) {
        saved.CopyRow(y, area.Left, area.Width, picture.Row(y) + area.Left);
    }
    diagram.MarkDirty(area);
    // Beyond the copy's reach no restore from it changes anything.
    diagram.Unclean = {};
    diagram.Clean = source;
}

void ResetDiagramPen(TDiagram& diagram) {
    diagram.Pen = DiagramOrigin;
}

void PlotVelocity(const orbit::TOrbitState& state, TDiagram& diagram) {
    const int y = Round((-2 * Extended(state.DiagramScale)) * Extended(state.RadialVelocity)) +
                  DiagramOrigin.Y;
    const int x = Round(state.Phase * 35) + DiagramOrigin.X;
    const TPoint target{x, y};
    DrawLine(diagram.Picture(), diagram.Pen, target, CurveColour, diagram.Picture().Rect());
    // The span is cut to the picture and a pixel around it before it grows by that pixel, so
    // that a pen far away cannot overflow it.
    const TRect span =
        SpanWithin(diagram.Pen, target, diagram.Picture().Rect().Adjusted(-1, -1, 1, 1));
    if (!span.IsEmpty()) {
        diagram.MarkDirty(span.Adjusted(-1, -1, 1, 1));
    }
    diagram.Pen = target;
}

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
