// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace diagram {

using orbit::Extended;
using orbit::Round;

TDiagramImage::TDiagramImage(QWidget* parent) : QWidget(parent) {}

void TDiagramImage::SetPicture(const QImage& picture) {
    // Fixes the pixel layout at four bytes each, which the row copy in RestoreDiagram depends on.
    PictureImage = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void TDiagramImage::PictureChanged(QRect area) {
    update(area);
}

void TDiagramImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, PictureImage);
}

void SaveDiagram(orbit::TOrbitState& state, const TDiagramImage& image) {
    // The copy has the control's size; the picture is drawn at its top left, unscaled.
    orbit::TBitmap& saved = state.SavedDiagram;
    saved.Width = image.width();
    saved.Height = image.height();
    // The buffer gets its full size before the QImage below wraps it: that image borrows the
    // memory, so painting writes straight into the saved pixels, and a resize while it lives would
    // leave it dangling. Whatever the picture does not cover stays opaque black.
    saved.Pixels.assign(static_cast<std::size_t>(saved.Width) * saved.Height, 0xff000000u);
    QImage target(reinterpret_cast<uchar*>(saved.Pixels.data()), saved.Width, saved.Height,
                  saved.Width * 4, QImage::Format_RGB32);
    QPainter painter(&target);
    painter.drawImage(0, 0, image.Picture());
}

void RestoreDiagram(const orbit::TOrbitState& state, TDiagramImage& image) {
    // Row by row, clipped to the picture, so that cleaning allocates nothing.
    const orbit::TBitmap& saved = state.SavedDiagram;
    QImage& picture = image.Canvas();
    const int width = std::min(saved.Width, picture.width());
    const int height = std::min(saved.Height, picture.height());
    for (int y = 0; y < height; ++y) {
        // Source rows are saved.Width apart even when fewer pixels are copied: with 600 saved and
        // a picture 500 wide, row 2 starts at pixel 1200 and 2000 bytes are taken.
        std::memcpy(picture.scanLine(y), &saved.Pixels[static_cast<std::size_t>(y) * saved.Width],
                    sizeof(std::uint32_t) * static_cast<std::size_t>(width));
    }
    image.PictureChanged(QRect(0, 0, width, height));
}

// Without this, the first segment of a new sweep would run back from the last point plotted.
void ResetDiagramPen(TDiagramImage& image) {
    image.Pen = DiagramOrigin;
}

void PlotVelocity(const orbit::TOrbitState& state, TDiagramImage& image) {
    // Rows grow downwards, hence the minus: scale 1 and velocity 10 give -20 + 202 = 182, above
    // the axis origin.
    const int y = Round((-2 * Extended(state.DiagramScale)) * Extended(state.RadialVelocity)) + 202;
    // A phase of 4 pi gives 440 + 27 = 467.
    const int x = Round(state.Phase * 35) + 27;
    const QPoint target(x, y);
    {
        QPainter painter(&image.Canvas());
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(image.Pen, target);
    }
    // A rising segment has its corners in reverse order, so the rectangle is normalized; this
    // needs the old pen position, before it moves.
    image.PictureChanged(QRect(image.Pen, target).normalized().adjusted(-1, -1, 1, 1));
    image.Pen = target;
}

bool PutImageOnClipboard(const QImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    // The clipboard hands back our own data only if it took it; the copy is a snapshot.
    auto* data = new QMimeData;
    data->setImageData(image.copy());
    // The clipboard takes ownership of the data here, so it is not deleted and afterwards only its
    // address is compared.
    clipboard->setMimeData(data);
    return clipboard->mimeData() == data;
}

} // namespace diagram
