// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_image.h"

#include <algorithm>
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

TDirectTarget DirectTarget(QPaintDevice* device, QPoint offset, bool shared) {
    if (shared || device == nullptr || device->devType() != QInternal::Image) {
        return {};
    }
    auto* image = static_cast<QImage*>(device);
    // The core's pixels are opaque 0xffRRGGBB: in these two formats they are stored as they
    // are, which is what a painter writes for them too.
    const QImage::Format format = image->format();
    if (image->devicePixelRatio() != 1 ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)) {
        return {};
    }
    // A painter maps widget coordinates to the device by subtracting the redirection offset.
    return {image, -offset};
}

namespace {

// `area` in widget coordinates within the target image, and where it lies there.
QRect InImage(const TDirectTarget& target, const QRect& area) {
    return area & target.Image->rect().translated(-target.Offset);
}

} // namespace

void CopyToTarget(const TDirectTarget& target, const core::TSurface& surface, const QRect& area) {
    const QRect inside = InImage(target, area & QRect(0, 0, surface.Width(), surface.Height()));
    if (inside.isEmpty()) {
        return;
    }
    const std::size_t bytes = std::size_t(inside.width()) * sizeof(core::TColour);
    const qsizetype stride = target.Image->bytesPerLine();
    uchar* row = target.Image->bits() + (inside.top() + target.Offset.y()) * stride +
                 qsizetype(inside.left() + target.Offset.x()) * qsizetype(sizeof(QRgb));
    for (int y = inside.top(); y <= inside.bottom(); ++y, row += stride) {
        std::memcpy(row, surface.Row(y) + inside.left(), bytes);
    }
}

void FillTarget(const TDirectTarget& target, QRgb colour, const QRect& area) {
    const QRect inside = InImage(target, area);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.Image->scanLine(y + target.Offset.y()));
        std::fill_n(row + inside.left() + target.Offset.x(), inside.width(), colour | 0xff000000u);
    }
}

QRegion Within(const QWidget& view, std::span<const QRect> areas) {
    QRegion region;
    for (const QRect& area : areas) {
        region += area & view.rect();
    }
    return region;
}

void ShowAtOnce(QWidget& view, std::span<const QRect> areas) {
    // Through the view's own paintEvent, before the handler returns: repaint() spares the posted
    // event and the merging that update() waits for, which a tick's few small areas do not need.
    // Qt keeps to what shows of the view: it leaves out an opaque widget over it and paints the
    // window's stacking order where another widget over it lets it through.
    if (const QRegion region = Within(view, areas); !region.isEmpty()) {
        view.repaint(region);
    }
}
