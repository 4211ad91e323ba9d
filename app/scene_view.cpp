// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_view.h"

#include "picture_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <tuple>

namespace desktop {

TSceneView::TSceneView(core::TScene& scene, QWidget* parent) : QWidget(parent), SceneModel(scene) {
    // Every pixel comes from the scene's surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSceneView::ShowDirty() {
    SceneModel.Flush();
    Repaint(SceneModel.TakeDirty());
}

void TSceneView::Repaint(const core::TScene::TDirtyAreas& areas) {
    if (areas.Empty()) {
        return;
    }
    const bool scaled = devicePixelRatioF() != 1;
    if (!scaled && IsSmall(areas)) {
        std::array<QRect, std::tuple_size_v<decltype(areas.Areas)>> rects;
        std::transform(areas.begin(), areas.end(), rects.begin(),
                       [](const core::TRect& area) { return ViewRect(area, false); });
        // Only a composed surface may go out.
        SceneModel.Flush();
        ShowAtOnce(*this, std::span(rects.data(), areas.Count));
        return;
    }
    // Qt marks areas more cheaply one rectangle at a time than as a region built first.
    for (const core::TRect& area : areas) {
        update(ViewRect(area, scaled));
    }
}

bool TSceneView::IsSmall(const core::TScene::TDirtyAreas& areas) const {
    // A tick's few moved discs are shown at once; a refresh or a redrawn path waits for Qt's
    // one repaint per pass of the event loop, which merges the handler runs of a drag.
    qint64 pixels = 0;
    for (const core::TRect& area : areas) {
        pixels += qint64(area.Width) * area.Height;
    }
    return pixels * 16 <= qint64(SceneModel.Width()) * SceneModel.Height();
}

QRect TSceneView::ViewRect(const core::TRect& area, bool scaled) {
    const QRect rect(area.Left, area.Top, area.Width, area.Height);
    // At a fractional device pixel ratio Qt rounds the area to device pixels, which may leave
    // out a device pixel whose centre lies in the area; a pixel more keeps it.
    return scaled ? rect.adjusted(-1, -1, 1, 1) : rect;
}

QImage TSceneView::Render() const {
    SceneModel.Flush();
    return PictureImage(SceneModel.Surface());
}

void TSceneView::showEvent(QShowEvent* event) {
    // Drawing onto a panel that is not on screen goes nowhere: the first paint after the panel
    // is shown shows its retained content only. A window restored from the task bar (a
    // spontaneous show) keeps what was drawn.
    if (!event->spontaneous()) {
        SceneModel.Shown();
        SceneModel.TakeDirty();
        update();
    }
    QWidget::showEvent(event);
}

void TSceneView::ScaleToDevice(const QRect& area, qreal ratio) {
    const core::TSurface& surface = SceneModel.Surface();
    const QSize deviceSize(int(std::ceil(surface.Width() * ratio)),
                           int(std::ceil(surface.Height() * ratio)));
    if (DeviceSurface.size() != deviceSize) {
        DeviceSurface = QImage(deviceSize, QImage::Format_RGB32);
        DeviceSurface.fill(Qt::black);
    }
    DeviceSurface.setDevicePixelRatio(ratio);
    // A device pixel shows the scene pixel its centre lies in.
    const auto logical = [&](int device, int limit) {
        return std::min(int((device + 0.5) / ratio), limit - 1);
    };
    const int left = std::max(int(std::floor(area.left() * ratio)), 0);
    const int right = std::min(int(std::ceil((area.right() + 1) * ratio)), deviceSize.width());
    const int top = std::max(int(std::floor(area.top() * ratio)), 0);
    const int bottom = std::min(int(std::ceil((area.bottom() + 1) * ratio)), deviceSize.height());
    for (int y = top; y < bottom; ++y) {
        const core::TColour* source = surface.Row(logical(y, surface.Height()));
        auto* row = reinterpret_cast<QRgb*>(DeviceSurface.scanLine(y));
        for (int x = left; x < right; ++x) {
            row[x] = source[logical(x, surface.Width())];
        }
    }
}

void TSceneView::paintEvent(QPaintEvent* event) {
    // Areas made dirty without passing through ShowDirty are repainted as well.
    ShowDirty();
    const core::TSurface& surface = SceneModel.Surface();
    // A direct target holds device pixels at a ratio of 1, so it answers the ratio as well,
    // without asking the screen at every tick.
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (const TDirectTarget target = DirectTarget(device, offset, sharedPainter() != nullptr)) {
        for (const QRect& area : event->region()) {
            CopyToTarget(target, surface, area & rect());
        }
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1) {
        QPainter painter(this);
        for (const QRect& area : event->region()) {
            const QRect inside = area & rect() & QRect(0, 0, surface.Width(), surface.Height());
            if (inside.isEmpty()) {
                continue;
            }
            // Drawn unscaled under a clip of one rectangle, Qt copies the rows as they are;
            // under the clip of the whole region it blends them pixel by pixel, on other
            // threads for a tall area.
            painter.setClipRect(inside);
            painter.drawImage(inside.topLeft(), SurfaceArea(surface, inside));
        }
        return;
    }
    // Elsewhere the scene is shown pixel by pixel, so that the screen holds exactly the
    // unscaled scene, single dots and 1-pixel outlines included. A repainted device pixel may
    // have its centre in the scene pixel next to the area, so the area is taken a pixel wider.
    QPainter painter(this);
    QRegion shown;
    for (const QRect& area : event->region()) {
        const QRect wider = area.adjusted(-1, -1, 1, 1) & rect();
        ScaleToDevice(wider, ratio);
        shown += wider;
    }
    // Clipped to the wider area: the logical area would round away device pixels it covers
    // only in part, which Qt repaints all the same. Qt's own clip keeps to what it repaints.
    painter.setClipRegion(shown);
    painter.drawImage(QPointF(0, 0), DeviceSurface);
}

} // namespace desktop
