// SPDX-License-Identifier: GPL-3.0-or-later
// The scene on the desktop: the screen shows exactly what the core's scene surface holds, at
// every device pixel ratio (CMakeLists.txt runs this at several), leaves no trail of a moving
// disc, and a plain repaint keeps what was drawn directly.
#include "form_fixture.h"
#include "scene_draw.h"
#include "scene_probe.h"
#include "scene_view.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

constexpr QRgb Marker = support::Marker;

// The core's window with its scene shown by the desktop's view; the handlers' repaints reach
// the screen through the view, as in the window.
class TViewFrontEnd : public support::TRecordingFrontEnd {
public:
    desktop::TSceneView* View = nullptr;
    void ProcessPendingEvents() override {
        ++PendingEventRuns;
        if (View != nullptr) {
            View->ShowDirty();
        }
        QApplication::processEvents();
    }
};

struct TShownScene {
    TViewFrontEnd FrontEnd;
    core::TForm1 Form{FrontEnd};
    desktop::TSceneView View{*Form.Panel1, nullptr};

    TShownScene() {
        FrontEnd.View = &View;
        View.resize(Form.Panel1->Width(), Form.Panel1->Height());
    }
    bool Show() {
        View.show();
        if (!QTest::qWaitForWindowExposed(&View)) {
            return false;
        }
        Form.Activate();
        View.ShowDirty();
        QTest::qWait(20);
        return true;
    }
    void Run(void (core::TForm1::*handler)()) {
        (Form.*handler)();
        View.ShowDirty();
    }
};

// What the offscreen platform's screen holds for the view's window, in device pixels. Where
// the device pixel ratio is not 1 it keeps only as many device pixels as the window has
// logical ones, from the top left: the part that can be read back is what is checked.
QImage OnScreen(QWidget& widget) {
    QImage shown =
        widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

// Where a scene pixel's centre lies on a screen of the given device pixel ratio.
int DevicePixel(int scenePixel, qreal ratio) {
    return int(std::ceil(scenePixel * ratio - 0.5));
}

// The scene as a screen of the view's device pixel ratio must show it: every device pixel
// shows the scene pixel its centre lies in, so that the screen is the scene scaled, nothing
// more and nothing less.
QImage AsShown(const QImage& scene, const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    if (ratio == 1) {
        return scene;
    }
    const QSize size(int(std::ceil(scene.width() * ratio)), int(std::ceil(scene.height() * ratio)));
    QImage shown(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            shown.setPixel(x, y,
                           scene.pixel(std::min(int((x + 0.5) / ratio), scene.width() - 1),
                                       std::min(int((y + 0.5) / ratio), scene.height() - 1)));
        }
    }
    return shown;
}

// The screen read back at the scene's own size: the device pixel at each scene pixel's centre.
// Beyond what the screen holds it is the marker colour.
QImage OnScreenUnscaled(QWidget& widget) {
    const QImage shown = OnScreen(widget);
    const qreal ratio = widget.devicePixelRatioF();
    QImage scene(widget.size(), QImage::Format_RGB32);
    scene.fill(Marker);
    for (int y = 0; DevicePixel(y, ratio) < shown.height(); ++y) {
        for (int x = 0; DevicePixel(x, ratio) < shown.width(); ++x) {
            scene.setPixel(x, y, shown.pixel(DevicePixel(x, ratio), DevicePixel(y, ratio)));
        }
    }
    return scene;
}

// Those of the dots that the screen read back holds.
std::vector<core::TPoint> OnScreenOnly(const std::vector<core::TPoint>& dots,
                                       const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    const QSize held = widget.size();
    std::vector<core::TPoint> seen;
    for (const core::TPoint p : dots) {
        if (DevicePixel(p.X, ratio) < held.width() && DevicePixel(p.Y, ratio) < held.height()) {
            seen.push_back(p);
        }
    }
    return seen;
}

// Saves both pictures for a look when the screen is not the scene scaled.
QString ScreenMismatch(QWidget& widget, const QImage& rendered) {
    const QImage screen = OnScreen(widget);
    const QImage expected = AsShown(rendered, widget).copy(screen.rect());
    if (screen == expected) {
        return {};
    }
    int wrong = 0;
    QPoint first(-1, -1);
    if (screen.size() == expected.size()) {
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                if (screen.pixel(x, y) != expected.pixel(x, y) && wrong++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    screen.save("/tmp/tst_scene_screen.png");
    expected.save("/tmp/tst_scene_render.png");
    return QString("at ratio %1 the screen (%2x%3) differs from the scene in %4 device pixels, "
                   "first at (%5,%6); see /tmp/tst_scene_screen.png and _render.png")
        .arg(widget.devicePixelRatioF())
        .arg(screen.width())
        .arg(screen.height())
        .arg(wrong)
        .arg(first.x())
        .arg(first.y());
}

// A widget stacked over the scene that paints its rectangle in one colour, as a label or a
// button does: not opaque to Qt.
class TCover : public QWidget {
public:
    static constexpr QRgb Colour = 0xff2040c0u;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor::fromRgb(Colour));
    }
};

} // namespace

class TestScene : public QObject {
    Q_OBJECT
private slots:
    void renderIsTheCoresSurface();
    void plainRepaintKeepsDirectDrawing();
    void screenShowsWhatRenderShows_data();
    void screenShowsWhatRenderShows();
    void widgetOverTheSceneStaysOnTop_data();
    void widgetOverTheSceneStaysOnTop();
};

void TestScene::renderIsTheCoresSurface() {
    TShownScene scene;
    QVERIFY(scene.Show());
    scene.Run(&core::TForm1::Button1Click);
    for (int tick = 0; tick < 20; ++tick) {
        scene.Run(&core::TForm1::Timer1Timer);
    }
    const QImage rendered = scene.View.Render();
    const core::TSurface& surface = scene.Form.Panel1->Surface();
    QCOMPARE(rendered.size(), QSize(surface.Width(), surface.Height()));
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (rendered.pixel(x, y) != surface.Pixel(x, y)) {
                QFAIL(qPrintable(QString("(%1,%2) differs").arg(x).arg(y)));
            }
        }
    }
}

void TestScene::plainRepaintKeepsDirectDrawing() {
    TShownScene scene;
    QVERIFY(scene.Show());
    core::TScene& panel = *scene.Form.Panel1;
    core::DrawPlaneFrame(panel, scene.Form.State);
    const std::vector<core::TPoint> dots = support::DrawGrid(panel);
    scene.View.ShowDirty();
    QTest::qWait(20);
    const QImage drawn = scene.View.Render();
    scene.View.update();
    QTest::qWait(50);
    scene.View.repaint();
    QTest::qWait(20);
    QCOMPARE(scene.View.Render(), drawn);
    const QImage screen = OnScreenUnscaled(scene.View);
    const std::string mismatch =
        support::GridMismatch(OnScreenOnly(dots, scene.View), {},
                              [&](core::TPoint p) { return screen.pixel(p.X, p.Y) == Marker; });
    QVERIFY2(mismatch.empty(), mismatch.c_str());
}

void TestScene::screenShowsWhatRenderShows_data() {
    QTest::addColumn<bool>("rotated");
    QTest::newRow("front view") << false;
    QTest::newRow("side view") << true;
}

void TestScene::screenShowsWhatRenderShows() {
    // Direct drawing, then orbit ticks as the window runs them: once the event loop has run,
    // the screen and Render agree, at every device pixel ratio, with no trail of the discs.
    QFETCH(bool, rotated);
    TShownScene scene;
    QVERIFY(scene.Show());
    core::TForm1& form = scene.Form;
    form.State.SceneRotated = rotated;
    core::SnapViewAngle(form.State);
    QTest::qWait(50);
    form.Panel1->Refresh();
    core::DrawOrbitPath(*form.Panel1, form.State, orbit::OrbitKind::Circle);
    core::DrawPlaneFrame(*form.Panel1, form.State);
    scene.View.ShowDirty();
    QTest::qWait(20);
    QCOMPARE(ScreenMismatch(scene.View, scene.View.Render()), QString());
    // The frame shown: "sichtbar" refreshes, draws the frame and the path.
    QVERIFY(form.CheckRadio(*form.RadioButton1));
    scene.Run(&core::TForm1::RadioButton1Click);
    for (int tick = 0; tick < 30; ++tick) {
        scene.Run(&core::TForm1::Timer1Timer);
        QTest::qWait(5);
    }
    QTest::qWait(50);
    QCOMPARE(ScreenMismatch(scene.View, scene.View.Render()), QString());
    // "Stop" draws the path once more over what the ticks left.
    scene.Run(&core::TForm1::Button3Click);
    QTest::qWait(50);
    QCOMPARE(ScreenMismatch(scene.View, scene.View.Render()), QString());
}

void TestScene::widgetOverTheSceneStaysOnTop_data() {
    // Qt leaves an opaque widget out of the scene's repaint and paints one it may see through
    // in the stacking order.
    QTest::addColumn<bool>("opaque");
    QTest::newRow("see-through widget") << false;
    QTest::newRow("opaque widget") << true;
}

void TestScene::widgetOverTheSceneStaysOnTop() {
    // A tick's few changed pixels reach the screen without waiting for Qt's repaint; a widget
    // over the scene still covers them, also where a moving disc passes under its edge.
    QFETCH(bool, opaque);
    TViewFrontEnd frontEnd;
    core::TForm1 form{frontEnd};
    QWidget window;
    desktop::TSceneView view{*form.Panel1, &window};
    frontEnd.View = &view;
    const QSize size(form.Panel1->Width(), form.Panel1->Height());
    window.resize(size);
    view.resize(size);
    // To the scene's centre: the star's disc lies half under it, the planet passes under it.
    TCover cover(&window);
    cover.setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    const QRect covered(0, 0, size.width(), core::SceneCentre.Y);
    cover.setGeometry(covered);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    form.Activate();
    view.ShowDirty();
    QTest::qWait(20);
    form.Button1Click();
    view.ShowDirty();
    QTest::qWait(20);
    for (int tick = 0; tick < 60; ++tick) {
        form.Timer1Timer();
        view.ShowDirty();
        QTest::qWait(2);
    }
    QTest::qWait(20);
    QImage expected = view.Render();
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        for (int x = covered.left(); x <= covered.right(); ++x) {
            expected.setPixel(x, y, TCover::Colour);
        }
    }
    QCOMPARE(ScreenMismatch(window, expected), QString());
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
