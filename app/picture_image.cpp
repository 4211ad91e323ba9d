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

namespace {

// Whether `area` (view coordinates) is wholly shown by the view's parents and covered by no
// widget stacked over the view or over one of its parents, which Qt would paint over it.
bool Uncovered(const QWidget& view, const QRect& area) {
    QRect inParent = area; // `area` in the coordinates of `widget`'s parent
    for (const QWidget* widget = &view; !widget->isWindow(); widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        inParent.translate(widget->pos());
        if (!parent->rect().contains(inParent)) {
            return false;
        }
        // Run at every tick over every sibling: the widget flag and the geometry first, which
        // cost a load each, where a cast through the meta-object walks the class chain.
        const QObjectList& siblings = parent->children();
        for (auto at = siblings.indexOf(widget) + 1; at > 0 && at < siblings.size(); ++at) {
            const QObject* sibling = siblings[at];
            if (!sibling->isWidgetType()) {
                continue;
            }
            const auto* above = static_cast<const QWidget*>(sibling);
            if (above->geometry().intersects(inParent) && above->isVisible() &&
                !above->isWindow()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

QRegion AtOnce(QWidget& view, std::span<const QRect> areas) {
    // Qt's repaint of one widget does not paint what lies over it, so a covered area waits.
    QRect bounds;
    for (const QRect& area : areas) {
        bounds |= area & view.rect();
    }
    if (bounds.isEmpty()) {
        return {};
    }
    QRegion region;
    // A tick's areas lie under nothing as a rule: one look at their bounds then does for all.
    if (Uncovered(view, bounds)) {
        for (const QRect& area : areas) {
            region += area & view.rect();
        }
        return region;
    }
    for (const QRect& area : areas) {
        const QRect inside = area & view.rect();
        if (inside.isEmpty()) {
            continue;
        }
        if (Uncovered(view, inside)) {
            region += inside;
        } else {
            view.update(area);
        }
    }
    return region;
}

void ShowAtOnce(QWidget& view, std::span<const QRect> areas) {
    // Through the view's own paintEvent, before the handler returns: repaint() spares the posted
    // event and the merging that update() waits for, which a tick's few small areas do not need.
    if (const QRegion region = AtOnce(view, areas); !region.isEmpty()) {
        view.repaint(region);
    }
}
