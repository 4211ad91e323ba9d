// SPDX-License-Identifier: GPL-3.0-or-later
// The scene panel: a black panel whose children (discs, paint box, pictures) it paints
// itself in stacking order, plus direct drawing that is not retained.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace scene {

class TScenePanel;

enum class TItemKind { Shape, PaintBox, Image };

// A child of the scene panel. Moving, resizing, showing, hiding or restacking it marks its
// area for repainting after the running handler returns, which wipes direct drawing there.
class TSceneItem {
public:
    TSceneItem(TScenePanel& panel, QString name, TItemKind kind, QRect bounds);
    virtual ~TSceneItem() = default;
    TSceneItem(const TSceneItem&) = delete;
    TSceneItem& operator=(const TSceneItem&) = delete;

    const QString& Name() const { return ItemName; }
    TItemKind Kind() const { return ItemKind; }
    QRect Bounds() const { return ItemBounds; }
    int Left() const { return ItemBounds.left(); }
    int Top() const { return ItemBounds.top(); }
    int Width() const { return ItemBounds.width(); }
    int Height() const { return ItemBounds.height(); }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    bool Visible() const { return IsVisible; }
    void SetVisible(bool visible);

    // Restacking to the end a child already holds changes nothing and repaints nothing.
    void BringToFront();
    void SendToBack();

    // Draws the retained look of the child; the painter is in panel coordinates.
    virtual void Paint(QPainter& painter) = 0;

protected:
    TScenePanel& Panel;

private:
    void SetBounds(QRect bounds);

    QString ItemName;
    TItemKind ItemKind;
    QRect ItemBounds;
    bool IsVisible = true;
};

// A circle filling the largest square that fits into its bounds, with a 1-pixel outline.
class TShape : public TSceneItem {
public:
    TShape(TScenePanel& panel, QString name, QRect bounds, QColor fill, QColor outline);
    QColor Fill() const { return FillColour; }
    QColor Outline() const { return OutlineColour; }
    void Paint(QPainter& painter) override;

private:
    QColor FillColour;
    QColor OutlineColour;
};

// Draws nothing by itself; its paint handler draws onto the painter it is given.
class TPaintBox : public TSceneItem {
public:
    TPaintBox(TScenePanel& panel, QString name, QRect bounds);
    std::function<void(QPainter&)> OnPaint;
    void Paint(QPainter& painter) override;
};

// A picture shown unscaled at the top left corner, clipped to the child's bounds.
class TImageItem : public TSceneItem {
public:
    TImageItem(TScenePanel& panel, QString name, QRect bounds, QImage picture);
    const QImage& Picture() const { return PictureImage; }
    void Paint(QPainter& painter) override;

private:
    QImage PictureImage;
};

class TScenePanel : public QWidget {
    Q_OBJECT
public:
    explicit TScenePanel(QWidget* parent = nullptr);
    ~TScenePanel() override;

    // Children are added bottom to top; the panel owns them.
    TShape* AddShape(const QString& name, QRect bounds, QColor fill, QColor outline);
    TPaintBox* AddPaintBox(const QString& name, QRect bounds);
    TImageItem* AddImage(const QString& name, QRect bounds, const QImage& picture);
    // Bottom of the stacking order first.
    const std::vector<TSceneItem*>& StackingOrder() const { return Stacking; }
    TSceneItem* Child(const QString& name) const;

    // Repaints the whole scene before returning; all direct drawing is gone afterwards.
    void Refresh();

    // Direct drawing: on top of everything shown, clipped to the panel, not retained.
    // Single pixels become visible with the next CommitDirect; a painter drawing from
    // BeginDirect to EndDirect(area) shows at once within the area given.
    void SetPixel(int x, int y, QRgb colour);
    void CommitDirect();
    QPainter& BeginDirect();
    void EndDirect(QRect area);

    // The scene as the screen shows it once the pending repaints have happened.
    QImage Render();

    // Bookkeeping of the children; called by TSceneItem.
    void ItemAreaChanged(TSceneItem& item, QRect oldBounds);
    void ItemShownOrHidden(TSceneItem& item);
    void ItemRestacked(TSceneItem& item, bool toFront);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Invalidate(QRect area);
    void AddDamage(QRect area);
    void WipePendingDamage();
    void WipeOverlay(QRect area);
    void EnsureOverlaySize();
    void PaintRetained(QPainter& painter);
    void Compose(const QRegion& region);
    void ScaleToDevice(const QRegion& region, qreal ratio);

    std::vector<std::unique_ptr<TSceneItem>> Items;
    std::vector<TSceneItem*> Stacking;
    QImage Overlay; // direct drawing, transparent where nothing was drawn
    // Where the device pixel ratio is not 1: the scene as the screen shows it, at the panel's
    // own size, and the same scaled to device pixels.
    QImage Surface;
    QImage DeviceSurface;
    QPainter DirectPainter;
    QRect DirectDirty;
    // Areas whose repaint is due for a cause that wipes direct drawing; a fixed array, so
    // that moving a disc allocates nothing.
    std::array<QRect, 32> Damage;
    std::size_t DamageCount = 0;
    QRegion DamageOverflow;
    std::vector<TSceneItem*> MovedItems; // their bounds at repaint time join the damage
};

} // namespace scene
