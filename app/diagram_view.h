// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity diagram on the desktop: shows the core's diagram picture unscaled at the
// control's top left corner; the clipboard takes a copy of it.
#pragma once

#include "diagram.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace desktop {

class TDiagramView : public QWidget {
    Q_OBJECT
public:
    TDiagramView(core::TDiagram& diagram, QWidget* parent);

    core::TDiagram& Diagram() const { return DiagramModel; }
    // The picture as it is now.
    QImage Picture() const;
    // Marks the picture's dirty area for repainting; call after every handler.
    void ShowDirty();
    // Marks an area the core handed over for repainting. With `along`, a tick's segment waits
    // for the next repaint of the window before the handler returns, which paints it in the
    // same pass; ShowWaiting() repaints it where none came.
    void Repaint(const core::TRect& area, bool along = false);
    void ShowWaiting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The segment waiting for the window's next repaint, and the window watched for it.
    QRegion Waiting;
    QPointer<QWidget> Watched;
    core::TDiagram& DiagramModel;
    // Where the view paints what lies below the picture itself: the colour of its flat parent.
    QColor Below;
    bool PaintsBelow = false;
};

// Puts a copy of the image on the system clipboard; false when the clipboard could not be
// taken, in which case nothing has changed.
bool PutImageOnClipboard(const QImage& image);

} // namespace desktop
