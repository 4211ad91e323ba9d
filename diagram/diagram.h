// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity diagram: a picture with two axes onto which the curve is drawn segment by
// segment from a pen that persists between calls, and its clean copy.
#pragma once

#include "orbit_state.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace diagram {

inline constexpr QPoint DiagramOrigin{27, 202};

// The image control showing the diagram picture unscaled at its top left corner; where the
// control is larger than the picture, the parent's background shows.
class TDiagramImage : public QWidget {
    Q_OBJECT
public:
    explicit TDiagramImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return PictureImage; }
    void SetPicture(const QImage& picture);
    // The picture is drawn on in place; `area` is what changed, for the repaint.
    QImage& Canvas() { return PictureImage; }
    void PictureChanged(QRect area);

    // The drawing position of the picture's canvas; it may lie outside the picture.
    QPoint Pen;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage PictureImage;
};

void SaveDiagram(orbit::TOrbitState& state, const TDiagramImage& image);
void RestoreDiagram(const orbit::TOrbitState& state, TDiagramImage& image);
void ResetDiagramPen(TDiagramImage& image);
void PlotVelocity(const orbit::TOrbitState& state, TDiagramImage& image);

// Puts a copy of the image on the system clipboard; false when the clipboard could not be
// taken, in which case nothing has changed.
bool PutImageOnClipboard(const QImage& image);

} // namespace diagram
