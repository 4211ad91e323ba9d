// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace scene {

TSceneItem::TSceneItem(TScenePanel& panel, QString name, TItemKind kind, QRect bounds)
    : Panel(panel), ItemName(std::move(name)), ItemKind(kind), ItemBounds(bounds) {}

void TSceneItem::SetBounds(QRect bounds) {
    if (bounds == ItemBounds) {
        return;
    }
    const QRect old = ItemBounds;
    ItemBounds = bounds;
    if (IsVisible) {
        Panel.ItemAreaChanged(*this, old);
    }
}

void TSceneItem::SetLeft(int left) {
    SetBounds(QRect(left, Top(), Width(), Height()));
}
void TSceneItem::SetTop(int top) {
    SetBounds(QRect(Left(), top, Width(), Height()));
}
void TSceneItem::SetWidth(int width) {
    SetBounds(QRect(Left(), Top(), width, Height()));
}
void TSceneItem::SetHeight(int height) {
    SetBounds(QRect(Left(), Top(), Width(), height));
}

void TSceneItem::SetVisible(bool visible) {
    if (visible == IsVisible) {
        return;
    }
    IsVisible = visible;
    Panel.ItemShownOrHidden(*this);
}

void TSceneItem::BringToFront() {
    Panel.ItemRestacked(*this, true);
}
void TSceneItem::SendToBack() {
    Panel.ItemRestacked(*this, false);
}

TShape::TShape(TScenePanel& panel, QString name, QRect bounds, QColor fill, QColor outline)
    : TSceneItem(panel, std::move(name), TItemKind::Shape, bounds), FillColour(fill),
      OutlineColour(outline) {}

void TShape::Paint(QPainter& painter) {
    const int side = std::min(Width(), Height());
    const QRect square(Left() + (Width() - side) / 2, Top() + (Height() - side) / 2, side, side);
    painter.setPen(QPen(OutlineColour, 1));
    painter.setBrush(FillColour);
    // A 1-pixel outline on the inner edge keeps the disc within its side x side square.
    painter.drawEllipse(square.adjusted(0, 0, -1, -1));
}

TPaintBox::TPaintBox(TScenePanel& panel, QString name, QRect bounds)
    : TSceneItem(panel, std::move(name), TItemKind::PaintBox, bounds) {}

void TPaintBox::Paint(QPainter& painter) {
    if (OnPaint) {
        painter.save();
        painter.setClipRect(Bounds(), Qt::IntersectClip);
        OnPaint(painter);
        painter.restore();
    }
}

TImageItem::TImageItem(TScenePanel& panel, QString name, QRect bounds, QImage picture)
    : TSceneItem(panel, std::move(name), TItemKind::Image, bounds),
      PictureImage(std::move(picture)) {}

void TImageItem::Paint(QPainter& painter) {
    const QRect shown = QRect(Bounds().topLeft(), PictureImage.size()) & Bounds();
    painter.drawImage(shown.topLeft(), PictureImage, QRect(QPoint(0, 0), shown.size()));
}

TScenePanel::TScenePanel(QWidget* parent)
    : QWidget(parent), Overlay(1, 1, QImage::Format_ARGB32_Premultiplied) {
    Overlay.fill(Qt::transparent);
    // The panel paints every pixel itself, black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Items.reserve(8);
    Stacking.reserve(8);
    MovedItems.reserve(8);
}

TScenePanel::~TScenePanel() = default;

TShape* TScenePanel::AddShape(const QString& name, QRect bounds, QColor fill, QColor outline) {
    auto item = std::make_unique<TShape>(*this, name, bounds, fill, outline);
    TShape* shape = item.get();
    Items.push_back(std::move(item));
    Stacking.push_back(shape);
    return shape;
}

TPaintBox* TScenePanel::AddPaintBox(const QString& name, QRect bounds) {
    auto item = std::make_unique<TPaintBox>(*this, name, bounds);
    TPaintBox* box = item.get();
    Items.push_back(std::move(item));
    Stacking.push_back(box);
    return box;
}

TImageItem* TScenePanel::AddImage(const QString& name, QRect bounds, const QImage& picture) {
    auto item = std::make_unique<TImageItem>(*this, name, bounds, picture);
    TImageItem* image = item.get();
    Items.push_back(std::move(item));
    Stacking.push_back(image);
    return image;
}

TSceneItem* TScenePanel::Child(const QString& name) const {
    for (const auto& item : Items) {
        if (item->Name() == name) {
            return item.get();
        }
    }
    return nullptr;
}

void TScenePanel::ItemAreaChanged(TSceneItem& item, QRect oldBounds) {
    // The area the child covered when it first changed since the last repaint, and the one it
    // covers when the repaint comes, are repainted; intermediate places are never on screen.
    if (std::find(MovedItems.begin(), MovedItems.end(), &item) == MovedItems.end()) {
        MovedItems.push_back(&item);
        AddDamage(oldBounds);
    }
    Invalidate(oldBounds);
    Invalidate(item.Bounds());
}

void TScenePanel::ItemShownOrHidden(TSceneItem& item) {
    // Whatever the child did before in this handler, the area it has now is repainted.
    AddDamage(item.Bounds());
    Invalidate(item.Bounds());
}

void TScenePanel::ItemRestacked(TSceneItem& item, bool toFront) {
    const auto at = std::find(Stacking.begin(), Stacking.end(), &item);
    if (at == Stacking.end()) {
        return;
    }
    if (toFront) {
        if (at + 1 == Stacking.end()) {
            return;
        }
        std::rotate(at, at + 1, Stacking.end());
    } else {
        if (at == Stacking.begin()) {
            return;
        }
        std::rotate(Stacking.begin(), at, at + 1);
    }
    if (item.Visible()) {
        AddDamage(item.Bounds());
        Invalidate(item.Bounds());
    }
}

void TScenePanel::Invalidate(QRect area) {
    // At a fractional device pixel ratio Qt rounds the area to device pixels, which may leave
    // out a device pixel whose centre lies in the area; a pixel more on each side keeps it.
    update(devicePixelRatioF() == 1 ? area : area.adjusted(-1, -1, 1, 1));
}

void TScenePanel::AddDamage(QRect area) {
    area &= rect();
    if (area.isEmpty()) {
        return;
    }
    if (DamageCount == Damage.size()) {
        // Many changes without a repaint in between (a minimised window): only then does
        // the bookkeeping need the heap.
        DamageOverflow += area;
        return;
    }
    Damage[DamageCount++] = area;
}

void TScenePanel::WipeOverlay(QRect area) {
    area &= Overlay.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(Overlay.scanLine(y));
        std::memset(row + area.left(), 0, sizeof(QRgb) * static_cast<std::size_t>(area.width()));
    }
}

void TScenePanel::WipePendingDamage() {
    for (TSceneItem* item : MovedItems) {
        if (item->Visible()) {
            AddDamage(item->Bounds());
        }
    }
    MovedItems.clear();
    for (std::size_t i = 0; i < DamageCount; ++i) {
        WipeOverlay(Damage[i]);
    }
    for (const QRect& area : DamageOverflow) {
        WipeOverlay(area);
    }
    DamageCount = 0;
    DamageOverflow = QRegion();
}

void TScenePanel::Refresh() {
    Overlay.fill(Qt::transparent);
    MovedItems.clear();
    DamageCount = 0;
    DamageOverflow = QRegion();
    repaint();
}

void TScenePanel::SetPixel(int x, int y, QRgb colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return;
    }
    EnsureOverlaySize();
    reinterpret_cast<QRgb*>(Overlay.scanLine(y))[x] = colour | 0xff000000u;
    DirectDirty |= QRect(x, y, 1, 1);
}

void TScenePanel::CommitDirect() {
    if (!DirectDirty.isEmpty()) {
        Invalidate(DirectDirty);
        DirectDirty = QRect();
    }
}

QPainter& TScenePanel::BeginDirect() {
    EnsureOverlaySize();
    DirectPainter.begin(&Overlay);
    DirectPainter.setClipRect(rect());
    return DirectPainter;
}

void TScenePanel::EndDirect(QRect area) {
    DirectPainter.end();
    DirectDirty |= area & rect();
    CommitDirect();
}

void TScenePanel::EnsureOverlaySize() {
    if (Overlay.size() != size()) {
        Overlay = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        Overlay.fill(Qt::transparent);
    }
}

void TScenePanel::Compose(const QRegion& region) {
    if (Surface.size() != size()) {
        Surface = QImage(size(), QImage::Format_RGB32);
        Surface.fill(Qt::black);
    }
    QPainter painter(&Surface);
    painter.setClipRegion(region);
    PaintRetained(painter);
    painter.drawImage(0, 0, Overlay);
}

void TScenePanel::ScaleToDevice(const QRegion& region, qreal ratio) {
    const QSize deviceSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (DeviceSurface.size() != deviceSize) {
        DeviceSurface = QImage(deviceSize, QImage::Format_RGB32);
        DeviceSurface.fill(Qt::black);
    }
    DeviceSurface.setDevicePixelRatio(ratio);
    const auto logical = [&](int device, int limit) {
        return std::min(int((device + 0.5) / ratio), limit - 1);
    };
    for (const QRect& area : region) {
        const int left = int(std::floor(area.left() * ratio));
        const int right = std::min(int(std::ceil((area.right() + 1) * ratio)), deviceSize.width());
        const int top = int(std::floor(area.top() * ratio));
        const int bottom =
            std::min(int(std::ceil((area.bottom() + 1) * ratio)), deviceSize.height());
        for (int y = top; y < bottom; ++y) {
            const auto* source =
                reinterpret_cast<const QRgb*>(Surface.constScanLine(logical(y, height())));
            auto* row = reinterpret_cast<QRgb*>(DeviceSurface.scanLine(y));
            for (int x = left; x < right; ++x) {
                row[x] = source[logical(x, width())];
            }
        }
    }
}

void TScenePanel::PaintRetained(QPainter& painter) {
    painter.fillRect(rect(), Qt::black);
    // The panel's 1-pixel raised bevel, under its children.
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    for (TSceneItem* item : Stacking) {
        if (item->Visible()) {
            item->Paint(painter);
        }
    }
}

void TScenePanel::showEvent(QShowEvent* event) {
    // Drawing onto a panel that is not on screen goes nowhere: the first paint after the
    // panel is shown shows its retained content only. A window restored from the task bar
    // (a spontaneous show) keeps what was drawn.
    if (!event->spontaneous()) {
        Overlay.fill(Qt::transparent);
        MovedItems.clear();
        DamageCount = 0;
        DamageOverflow = QRegion();
    }
    QWidget::showEvent(event);
}

void TScenePanel::paintEvent(QPaintEvent* event) {
    EnsureOverlaySize();
    WipePendingDamage();
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1) {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        PaintRetained(painter);
        painter.drawImage(0, 0, Overlay);
        return;
    }
    // Elsewhere the scene is composed at its own size and then shown pixel by pixel: a device
    // pixel shows the scene pixel its centre lies in, so that the screen holds exactly the
    // unscaled scene, single dots and 1-pixel outlines included. A repainted device pixel may
    // have its centre in the scene pixel next to the area, so the area is composed a pixel
    // wider.
    QRegion composed;
    for (const QRect& area : event->region()) {
        composed += area.adjusted(-1, -1, 1, 1) & rect();
    }
    Compose(composed);
    ScaleToDevice(composed, ratio);
    // Clipped to the wider area: the logical area would round away device pixels it covers
    // only in part, which Qt repaints all the same. Qt's own clip keeps to what it repaints.
    QPainter painter(this);
    painter.setClipRegion(composed);
    painter.drawImage(QPointF(0, 0), DeviceSurface);
}

QImage TScenePanel::Render() {
    EnsureOverlaySize();
    WipePendingDamage();
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintRetained(painter);
    painter.drawImage(0, 0, Overlay);
    return image;
}

} // namespace scene
