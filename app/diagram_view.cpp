// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram_view.h"

#include "picture_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

namespace desktop {

TDiagramView::TDiagramView(core::TDiagram& diagram, QWidget* parent)
    : QWidget(parent), DiagramModel(diagram) {}

QImage TDiagramView::Picture() const {
    return PictureImage(DiagramModel.Picture());
}

void TDiagramView::ShowDirty() {
    Repaint(DiagramModel.TakeDirty());
}

void TDiagramView::Repaint(const core::TRect& area) {
    if (!area.IsEmpty()) {
        update(area.Left, area.Top, area.Width, area.Height);
    }
}

void TDiagramView::paintEvent(QPaintEvent* event) {
    ShowDirty();
    const core::TSurface& picture = DiagramModel.Picture();
    const QRect inside = event->rect() & QRect(0, 0, picture.Width(), picture.Height());
    if (inside.isEmpty()) {
        return;
    }
    // The picture's rows as an image without a copy; below the picture the parent shows.
    const QImage rows(reinterpret_cast<const uchar*>(picture.Row(inside.top())), picture.Width(),
                      inside.height(), qsizetype(sizeof(core::TColour)) * picture.Width(),
                      QImage::Format_RGB32);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(inside.left(), inside.top()), rows,
                      QRect(inside.left(), 0, inside.width(), inside.height()));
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
