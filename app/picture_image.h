// SPDX-License-Identifier: GPL-3.0-or-later
// The core's pixels as a QImage, so that the Qt front end shows the very pixels the core holds.
#pragma once

#include "pixels.h"

#include <QImage>

// A deep copy in QImage::Format_RGB32 (0xffRRGGBB, as the core's colours); a null image for a
// null surface.
QImage PictureImage(const core::TSurface& surface);

// The surface's pixels within `area` (inside the surface) as an image over the surface's own
// memory, without a copy: valid while the surface lives and keeps its size.
QImage SurfaceArea(const core::TSurface& surface, const QRect& area);
// The whole surface so, for one that outlives the image, as the core's pictures do; a null image
// for a null surface. Qt copies the pixels only if the image is ever written to.
QImage PictureView(const core::TSurface& surface);
