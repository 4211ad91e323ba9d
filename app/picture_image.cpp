// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_image.h"

#include <cstring>

QImage PictureImage(const core::TSurface& surface) {
    if (surface.IsNull()) {
        return {};
    }
    QImage image(surface.Width(), surface.Height(), QImage::Format_RGB32);
    // Rows one by one: a QImage's rows may be padded.
    for (int y = 0; y < surface.Height(); ++y) {
        std::memcpy(image.scanLine(y), surface.Row(y),
                    std::size_t(surface.Width()) * sizeof(core::TColour));
    }
    return image;
}
