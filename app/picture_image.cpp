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

QImage SurfaceArea(const core::TSurface& surface, const QRect& area) {
    const auto* first = reinterpret_cast<const uchar*>(surface.Row(area.top()) + area.left());
    return QImage(first, area.width(), area.height(),
                  qsizetype(sizeof(core::TColour)) * surface.Width(), QImage::Format_RGB32);
}

QImage PictureView(const core::TSurface& surface) {
    if (surface.IsNull()) {
        return {};
    }
    return SurfaceArea(surface, QRect(0, 0, surface.Width(), surface.Height()));
}
