// SPDX-License-Identifier: GPL-3.0-or-later
// The core's pixels as a QImage, so that the Qt front end shows the very pixels the core holds.
#pragma once

#include "pixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QRegion>
#include <QWidget>

#include <span>

// A deep copy in QImage::Format_RGB32 (0xffRRGGBB, as the core's colours); a null image for a
// null surface.
QImage PictureImage(const core::TSurface& surface);

// The surface's pixels within `area` (inside the surface) as an image over the surface's own
// memory, without a copy: valid while the surface lives and keeps its size.
QImage SurfaceArea(const core::TSurface& surface, const QRect& area);
// The whole surface so, for one that outlives the image, as the core's pictures do; a null image
// for a null surface. Qt copies the pixels only if the image is ever written to.
QImage PictureView(const core::TSurface& surface);

// The image a widget is being painted into, where that holds the very 32-bit pixels shown at a
// device pixel ratio of 1: then copying the core's pixels there shows the same as drawing them
// with a QPainter, without the painter's set-up at every tick. Null where a painter is needed.
struct TDirectTarget {
    QImage* Image = nullptr;
    QPoint Offset; // the widget's origin in the image
    explicit operator bool() const { return Image != nullptr; }
};
// `device` and `offset` as QWidget::redirected() gives them while the widget paints; `shared`
// when the widget paints through a shared painter.
TDirectTarget DirectTarget(QPaintDevice* device, QPoint offset, bool shared);
// Copies the surface's pixels within `area` (widget coordinates, the surface at the widget's
// origin) into the target.
void CopyToTarget(const TDirectTarget& target, const core::TSurface& surface, const QRect& area);
// Fills `area` (widget coordinates) of the target with an opaque colour.
void FillTarget(const TDirectTarget& target, QRgb colour, const QRect& area);

// The parts of `areas` (widget coordinates) within the view.
QRegion Within(const QWidget& view, std::span<const QRect> areas);
// Repaints `areas` of the view before it returns.
void ShowAtOnce(QWidget& view, std::span<const QRect> areas);
