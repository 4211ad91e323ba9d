// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram_view.h"

#include "controls.h"
#include "picture_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace desktop {

TDiagramView::TDiagramView(core::TDiagram& diagram, QWidget* parent)
    : QWidget(parent), DiagramModel(diagram) {
    // Over a flat panel the view paints the strip below the picture in the panel's colour
    // itself: then Qt need not repaint the panel under the view at every tick.
    if (const auto* panel = qobject_cast<const TPanel*>(parent);
        panel != nullptr && panel->Bevel() == TPanel::TBevel::None) {
        Below = panel->Colour();
        PaintsBelow = true;
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

QImage TDiagramView::Picture() const {
    return PictureImage(DiagramModel.Picture());
}

void TDiagramView::ShowDirty() {
    Repaint(DiagramModel.TakeDirty());
}

void TDiagramView::Repaint(const core::TRect& area, bool along) {
    if (area.IsEmpty()) {
        return;
    }
    const QRect rect(area.Left, area.Top, area.Width, area.Height);
    const core::TSurface& picture = DiagramModel.Picture();
    // A tick's segment is shown at once; a restored picture waits for Qt's repaint, which
    // merges the handler runs of a drag.
    if (qint64(area.Width) * area.Height * 16 > qint64(picture.Width()) * picture.Height()) {
        update(rect);
        return;
    }
    if (!along) {
        ShowAtOnce(*this, std::span(&rect, 1));
        return;
    }
    Waiting += Within(*this, std::span(&rect, 1));
    if (Watched != window()) {
        if (Watched != nullptr) {
            Watched->removeEventFilter(this);
        }
        Watched = window();
        Watched->installEventFilter(this);
    }
}

void TDiagramView::ShowWaiting() {
    if (!Waiting.isEmpty()) {
        repaint(std::exchange(Waiting, QRegion()));
    }
}

bool TDiagramView::eventFilter(QObject* watched, QEvent* event) {
    // Qt repaints the window for another view now. Marked while that view is marked already,
    // the segment posts no request of its own and goes out in the same pass.
    if (watched == Watched && event->type() == QEvent::UpdateRequest && !Waiting.isEmpty()) {
        update(std::exchange(Waiting, QRegion()));
    }
    return QWidget::eventFilter(watched, event);
}

void TDiagramView::paintEvent(QPaintEvent* event) {
    ShowDirty();
    const core::TSurface& picture = DiagramModel.Picture();
    const QRect pictureRect(0, 0, picture.Width(), picture.Height());
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (const TDirectTarget target = DirectTarget(device, offset, sharedPainter() != nullptr)) {
        for (const QRect& area : event->region()) {
            const QRect inside = area & rect();
            if (PaintsBelow && !pictureRect.contains(inside)) {
                for (const QRect& below : QRegion(inside) - pictureRect) {
                    FillTarget(target, Below.rgb(), below);
                }
            }
            CopyToTarget(target, picture, inside);
        }
        return;
    }
    QPainter painter(this);
    if (PaintsBelow && !pictureRect.contains(event->rect())) {
        for (const QRect& area : event->region() - pictureRect) {
            painter.fillRect(area, Below);
        }
    }
    const QRect inside = event->rect() & pictureRect;
    if (inside.isEmpty()) {
        return;
    }
    // The picture's pixels without a copy; Qt clips the painter to the region to repaint.
    painter.drawImage(inside.topLeft(), SurfaceArea(picture, inside));
}

bool PutImageOnClipboard(const QImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    // The clipboard hands back our own data only if it took it; the copy is a snapshot.
    auto* data = new QMimeData;
    data->setImageData(image.copy());
    clipboard->setMimeData(data);
    return clipboard->mimeData() == data;
}

} // namespace desktop
