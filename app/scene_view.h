// SPDX-License-Identifier: GPL-3.0-or-later
// The scene on the desktop: shows the core's scene surface, sharp at every device pixel ratio.
#pragma once

#include "scene.h"

#include <QImage>
#include <QWidget>

namespace desktop {

class TSceneView : public QWidget {
    Q_OBJECT
public:
    TSceneView(core::TScene& scene, QWidget* parent);

    core::TScene& Scene() const { return SceneModel; }

    // Marks the scene's dirty areas for repainting; call after every handler.
    void ShowDirty();
    // Marks areas the core handed over for repainting.
    void Repaint(const core::TScene::TDirtyAreas& areas);

    // The scene as the screen shows it once the pending repaints have happened.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // An area of the scene as the view's area to repaint.
    static QRect ViewRect(const core::TRect& area, bool scaled);
    // Whether the areas are few pixels, which are then shown without waiting for Qt's repaint.
    bool IsSmall(const core::TScene::TDirtyAreas& areas) const;
    void ScaleToDevice(const QRect& area, qreal ratio);

    core::TScene& SceneModel;
    // Where the device pixel ratio is not 1: the scene scaled to device pixels.
    QImage DeviceSurface;
};

} // namespace desktop
