// SPDX-License-Identifier: GPL-3.0-or-later
// The scene: projection against an independent evaluation of its formulas, the dotted orbit,
// the plane frame, the stacking of the discs, and the life of direct drawing on the panel.
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "scene_draw.h"
#include "scene_panel.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

using namespace orbit;
using namespace scene;

namespace {

constexpr QRgb Dot = 0xff808080;
constexpr QRgb Silver = 0xffc0c0c0;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Marker = 0xffff00ff; // a colour nothing in the scene has
const QColor Grey(128, 128, 128);
const QColor ArrowColour(211, 211, 211);
const QColor OtherArrowColour(170, 170, 220);
const QColor TelescopeColour(0, 128, 128);

QImage Filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TOrbitState StartedUp() {
    TOrbitState s;
    ApplyDiagramScale(s, 3);
    ApplyEllipseParameters(s, 40, -314);
    s.AngularRate = 0.004;
    ApplyPlanetMass(s, 10);
    UpdatePlanetRadius(s);
    ComputeCircularPositions(s);
    SetFrameCorners(s);
    ApplyInclination(s, 90);
    return s;
}

// The scene panel with its children in the window's stacking order, bottom first.
struct TScene {
    TScenePanel panel;
    TOrbitState state = StartedUp();
    bool frameVisible = false;
    TShape* Shape1;
    TPaintBox* PaintBox1;
    TShape* Shape2;
    TImageItem* Image3;
    TImageItem* Image4;
    TImageItem* Image2;

    TScene() {
        panel.resize(500, 680);
        Shape1 = panel.AddShape("Shape1", QRect(220, 220, 60, 60), Qt::yellow, Qt::black);
        PaintBox1 = panel.AddPaintBox("PaintBox1", QRect(0, 0, 500, 680));
        PaintBox1->OnPaint = [this](QPainter& canvas) {
            if (frameVisible) {
                DrawPlaneFrame(canvas, state);
            }
        };
        const int side = 2 * state.PlanetRadius;
        Shape2 = panel.AddShape("Shape2", QRect(32, 40, side, side), Grey, Grey);
        Image3 = panel.AddImage("Image3", QRect(188, 408, 120, 120),
                                Filled(QSize(120, 120), ArrowColour));
        Image3->SetVisible(false);
        Image4 = panel.AddImage("Image4", QRect(188, 408, 120, 120),
                                Filled(QSize(120, 120), OtherArrowColour));
        Image4->SetVisible(false);
        Image2 = panel.AddImage("Image2", QRect(81, 576, 321, 100),
                                Filled(QSize(321, 100), TelescopeColour));
        PlaceBodies();
        panel.Refresh();
        panel.Render(); // settles what the placement left pending
    }

    void PlaceBodies() {
        PlacePlanet(panel, *Shape2, state, double(state.PlanetPos.x), double(state.PlanetPos.y),
                    double(state.BodyZ), 90);
        PlaceStar(*Shape1, state, double(state.StarPos.x), double(state.StarPos.y),
                  double(state.BodyZ));
    }

    QStringList Order() const {
        QStringList names;
        for (const TSceneItem* item : panel.StackingOrder()) {
            names << item->Name();
        }
        return names;
    }
};

// The projection written out from its formulas, on the run-time library's extended sine and
// cosine, rounding halves to even.
QPoint ExpectedProjection(double inclination, double view, double x, double y, double z) {
    const long double si = std::sin(static_cast<long double>(inclination));
    const long double ci = std::cos(static_cast<long double>(inclination));
    const long double sv = std::sin(static_cast<long double>(view));
    const long double cv = std::cos(static_cast<long double>(view));
    const double y1 = static_cast<double>(ci * y - si * z);
    const double z1 = static_cast<double>(si * y + ci * z);
    const long double h = std::nearbyint(x * cv - y1 * sv);
    const long double d = std::nearbyint(x * sv + y1 * cv);
    const long double u = d / 2000 + 1;
    return {static_cast<int>(std::nearbyint(h / u + 250)),
            static_cast<int>(std::nearbyint(250 - z1 / u))};
}

// The pixels the orbit path must set, and how many points it visits.
QSet<QPoint> ExpectedPath(const TOrbitState& s, OrbitKind kind, int* points) {
    QSet<QPoint> pixels;
    const QRect scene(0, 0, 500, 680);
    *points = 0;
    const long double bound = 6.283L;
    double t = 0;
    do {
        double x;
        double y;
        if (kind == OrbitKind::Circle) {
            x = static_cast<double>(std::cos(static_cast<long double>(t)) * s.PlanetOrbitRadius);
            y = static_cast<double>(std::sin(static_cast<long double>(t)) * s.PlanetOrbitRadius);
            t = static_cast<double>(t + 0.00785398163397448309615660845819875721L);
        } else {
            const long double e = s.Eccentricity;
            const long double r =
                (1 / (e + 1)) * (1 - e * e) / (std::cos(static_cast<long double>(t)) * e + 1);
            const long double a = static_cast<long double>(t) + s.PeriastronAngle;
            x = static_cast<double>(std::cos(a) * (s.PlanetOrbitRadius * r));
            y = static_cast<double>(std::sin(a) * (s.PlanetOrbitRadius * r));
            t = static_cast<double>(t + 0.002L);
        }
        ++*points;
        const QPoint p = ExpectedProjection(s.Inclination, s.ViewAngle, x, y, 0);
        if (scene.contains(p)) {
            pixels.insert(p);
        }
    } while (!(t > bound));
    return pixels;
}

QSet<QPoint> PixelsOf(const QImage& image, QRgb colour) {
    QSet<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                pixels.insert(QPoint(x, y));
            }
        }
    }
    return pixels;
}

QString Describe(const QSet<QPoint>& pixels) {
    QStringList out;
    for (const QPoint& p : pixels) {
        out << QString("(%1,%2)").arg(p.x()).arg(p.y());
        if (out.size() == 8) {
            break;
        }
    }
    return out.join(' ');
}

// A grid of marker dots over the whole scene, drawn directly.
std::vector<QPoint> DrawGrid(TScenePanel& panel, QRect within = QRect(0, 0, 500, 680)) {
    std::vector<QPoint> dots;
    for (int y = 1; y < 680; y += 3) {
        for (int x = 1; x < 500; x += 3) {
            if (within.contains(x, y)) {
                panel.SetPixel(x, y, Marker);
                dots.emplace_back(x, y);
            }
        }
    }
    panel.CommitDirect();
    return dots;
}

// Grid dots that should have gone but stayed, and those that should have stayed but went.
QString GridMismatch(const QImage& shown, const std::vector<QPoint>& dots,
                     const QList<QRect>& wiped) {
    int wrong = 0;
    QString first;
    for (const QPoint& p : dots) {
        bool inWiped = false;
        for (const QRect& r : wiped) {
            inWiped = inWiped || r.contains(p);
        }
        const bool shows = shown.pixel(p) == Marker;
        if (shows == inWiped) {
            if (wrong++ == 0) {
                first = QString("(%1,%2) %3").arg(p.x()).arg(p.y()).arg(shows ? "kept" : "wiped");
            }
        }
    }
    return wrong == 0 ? QString() : QString("%1 dots wrong, first %2").arg(wrong).arg(first);
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }
};

// What the offscreen platform's screen holds for the panel's window, in device pixels. Where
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

// The scene as a screen of the panel's device pixel ratio must show it: every device pixel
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
std::vector<QPoint> OnScreenOnly(const std::vector<QPoint>& dots, const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    const QSize held = widget.size();
    std::vector<QPoint> seen;
    for (const QPoint& p : dots) {
        if (DevicePixel(p.x(), ratio) < held.width() && DevicePixel(p.y(), ratio) < held.height()) {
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

enum class TAction {
    MovePlanet,
    ResizePlanet,
    ShowArrow,
    HideTelescope,
    StarToFront,
    PlanetToBack,
    TelescopeToFrontInPlace,
    StarToBackInPlace,
    MovePlanetThenHide,
    HideStarMoveShow,
    SwapDiscsOften,
};

} // namespace

Q_DECLARE_METATYPE(TAction)
Q_DECLARE_METATYPE(long double)

class TestScene : public QObject {
    Q_OBJECT
private slots:
    void projection_data();
    void projection();
    void projectionMatchesFormulas();
    void placementAtStartUp();
    void frame_data();
    void frame();
    void orbitPath_data();
    void orbitPath();
    void orderBodies_data();
    void orderBodies();
    void restackingInPlaceRepaintsNothing();
    void barycentreMark_data();
    void barycentreMark();
    void refreshWipesAllDirectDrawing();
    void wipedAreas_data();
    void wipedAreas();
    void frameLayering();
    void planetAtTheBottom();
    void plainRepaintKeepsDirectDrawing();
    void screenShowsWhatRenderShows_data();
    void screenShowsWhatRenderShows();
};

void TestScene::projection_data() {
    QTest::addColumn<int>("inclination");
    QTest::addColumn<double>("view");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("start-up planet")
        << 90 << 0.0 << 181.8181818181818 << 0.0 << 0.0 << QPoint(432, 250);
    QTest::newRow("start-up star")
        << 90 << 0.0 << -18.181818181818183 << 0.0 << 0.0 << QPoint(232, 250);
    QTest::newRow("45 degrees, front")
        << 45 << 0.0 << 0.0 << 181.8181818181818 << 0.0 << QPoint(250, 129);
    QTest::newRow("edge-on, near") << 0 << 0.0 << 100.0 << -150.0 << 0.0 << QPoint(358, 250);
    // The depth is a whole pixel before the perspective division: 10.4 counts as 10.
    QTest::newRow("edge-on, depth rounded") << 0 << 0.0 << 300.0 << 10.4 << 0.0 << QPoint(549, 250);
    // Halves go to the even neighbour, in the offset and on the screen.
    QTest::newRow("half offset to even, right")
        << 0 << 0.0 << 2.5 << 0.0 << 0.0 << QPoint(252, 250);
    QTest::newRow("half offset to even, left")
        << 0 << 0.0 << -2.5 << 0.0 << 0.0 << QPoint(248, 250);
    QTest::newRow("half height to even") << 0 << 0.0 << 0.0 << 0.0 << 1.5 << QPoint(250, 248);
    QTest::newRow("side view, planet")
        << 90 << 1.5707963267948966 << 181.8181818181818 << 0.0 << 0.0 << QPoint(250, 250);
}

void TestScene::projection() {
    QFETCH(int, inclination);
    QFETCH(double, view);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QPoint, expected);
    TOrbitState s = StartedUp();
    ApplyInclination(s, inclination);
    s.ViewAngle = view;
    QCOMPARE(ProjectPoint(s, x, y, z), expected);
    QCOMPARE(TProjection(s).Project(x, y, z), expected);
}

void TestScene::projectionMatchesFormulas() {
    // Every inclination, the two views and the ends of the turn, points up to the frame's reach.
    const double views[] = {
        0.0, 1.5707963267948966, -0.031415926535897934, 1.6022122533307945, 0.3, 0.785398163397448,
        1.2};
    QRandomGenerator random(20240601);
    TOrbitState s = StartedUp();
    int checked = 0;
    for (int inclination = -90; inclination <= 90; inclination += 3) {
        ApplyInclination(s, inclination);
        for (const double view : views) {
            s.ViewAngle = view;
            const TProjection projection(s);
            for (int k = 0; k < 150; ++k) {
                const double x = random.bounded(660.0) - 330;
                const double y = random.bounded(660.0) - 330;
                const double z = k % 3 == 0 ? 0.0 : random.bounded(200.0) - 100;
                const QPoint expected = ExpectedProjection(s.Inclination, view, x, y, z);
                const QPoint actual = ProjectPoint(s, x, y, z);
                if (actual != expected || projection.Project(x, y, z) != expected) {
                    QFAIL(qPrintable(QString("i=%1 v=%2 (%3, %4, %5): (%6,%7) instead of (%8,%9)")
                                         .arg(inclination)
                                         .arg(view, 0, 'g', 17)
                                         .arg(x, 0, 'g', 17)
                                         .arg(y, 0, 'g', 17)
                                         .arg(z, 0, 'g', 17)
                                         .arg(actual.x())
                                         .arg(actual.y())
                                         .arg(expected.x())
                                         .arg(expected.y())));
                }
                if (inclination == 0 && z == 0) {
                    QCOMPARE(actual.y(), 250); // the orbital plane seen edge-on
                }
                ++checked;
            }
        }
    }
    QVERIFY(checked > 50000);
}

void TestScene::placementAtStartUp() {
    TScene scene;
    QCOMPARE(QPoint(scene.state.PlanetScreen.X, scene.state.PlanetScreen.Y), QPoint(432, 250));
    QCOMPARE(QPoint(scene.state.StarScreen.X, scene.state.StarScreen.Y), QPoint(232, 250));
    QCOMPARE(scene.Shape2->Bounds(), QRect(425, 243, 14, 14));
    QCOMPARE(scene.Shape1->Bounds(), QRect(202, 220, 60, 60));
    // The discs are centred on their points.
    const QImage shown = scene.panel.Render();
    QCOMPARE(shown.pixelColor(432, 250), Grey);
    QCOMPARE(shown.pixelColor(232, 250), QColor(Qt::yellow));
    QCOMPARE(shown.pixel(424, 250), 0xff000000u);
    QCOMPARE(shown.pixel(439, 250), 0xff000000u);
}

void TestScene::frame_data() {
    QTest::addColumn<int>("inclination");
    QTest::addColumn<double>("view");
    QTest::addColumn<QList<QPoint>>("corners");
    // Straight runs of the outline that must be silver, and the pixels just past their ends.
    QTest::addColumn<QList<QLine>>("runs");

    QTest::newRow("start-up")
        << 90 << 0.0 << QList<QPoint>{{40, 500}, {40, 0}, {460, 0}, {460, 500}}
        << QList<QLine>{{40, 0, 40, 500}, {460, 0, 460, 500}, {40, 0, 460, 0}, {40, 500, 460, 500}};
    QTest::newRow("edge-on") << 0 << 0.0
                             << QList<QPoint>{{10, 250}, {63, 250}, {437, 250}, {490, 250}}
                             << QList<QLine>{{10, 250, 490, 250}};
    QTest::newRow("side view") << 90 << 1.5707963267948966
                               << QList<QPoint>{{250, 529}, {250, -29}, {250, 24}, {250, 476}}
                               << QList<QLine>{{250, 0, 250, 529}};
}

void TestScene::frame() {
    QFETCH(int, inclination);
    QFETCH(double, view);
    QFETCH(QList<QPoint>, corners);
    QFETCH(QList<QLine>, runs);
    TScene scene;
    ApplyInclination(scene.state, inclination);
    scene.state.ViewAngle = view;
    DrawPlaneFrame(scene.panel, scene.state);

    // The corners before the perspective division, recomputed with every step whole.
    const long double si = std::sin(static_cast<long double>(scene.state.Inclination));
    const long double ci = std::cos(static_cast<long double>(scene.state.Inclination));
    const long double sv = std::sin(static_cast<long double>(view));
    const long double cv = std::cos(static_cast<long double>(view));
    for (int k = 0; k < 4; ++k) {
        const TIntVector3 c = scene.state.FrameCorners[k];
        const int y1 = int(std::nearbyint(ci * c.y - si * c.z));
        const int z1 = int(std::nearbyint(si * c.y + ci * c.z));
        const int h = int(std::nearbyint(cv * c.x - sv * y1));
        const int d = int(std::nearbyint(sv * c.x + cv * y1));
        const TIntVector3 p = scene.state.ProjectedFrame[k];
        QCOMPARE(QList<int>({p.x, p.y, p.z}), QList<int>({h, d, z1}));
        const long double u = d / 2000.0L + 1;
        QCOMPARE(QPoint(int(std::nearbyint(h / u + 250)), int(std::nearbyint(250 - z1 / u))),
                 corners[k]);
    }

    const QImage shown = scene.panel.Render();
    for (const QLine& run : runs) {
        const QPoint step((run.dx() > 0) - (run.dx() < 0), (run.dy() > 0) - (run.dy() < 0));
        for (QPoint p = run.p1();; p += step) {
            QVERIFY2(shown.pixel(p) == Silver,
                     qPrintable(QString("(%1,%2) not silver").arg(p.x()).arg(p.y())));
            if (p == run.p2()) {
                break;
            }
        }
        const QPoint before = run.p1() - step;
        const QPoint after = run.p2() + step;
        if (shown.rect().contains(before)) {
            QVERIFY(shown.pixel(before) != Silver);
        }
        QVERIFY(shown.pixel(after) != Silver);
    }
}

void TestScene::orbitPath_data() {
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<int>("mass");
    QTest::addColumn<int>("eccentricity");
    QTest::addColumn<int>("periastron");
    QTest::addColumn<int>("inclination");
    QTest::addColumn<double>("view");

    QTest::newRow("circle, start-up") << false << 10 << 40 << -314 << 90 << 0.0;
    QTest::newRow("circle, mass 1, tilted") << false << 1 << 40 << -314 << 30 << 0.0;
    QTest::newRow("circle, mass 100, side view")
        << false << 100 << 40 << -314 << 90 << 1.5707963267948966;
    QTest::newRow("circle, mass 50, mid-turn") << false << 50 << 40 << -314 << -60 << 0.7;
    QTest::newRow("ellipse, start-up") << true << 10 << 40 << -314 << 90 << 0.0;
    QTest::newRow("ellipse, e 0.20, w 0") << true << 10 << 20 << 0 << 90 << 0.0;
    QTest::newRow("ellipse, e 0.70, w 1.57, mass 1") << true << 1 << 70 << 157 << 45 << 0.0;
    QTest::newRow("ellipse, e 0.55, w 3.14, side")
        << true << 100 << 55 << 314 << -90 << 1.5707963267948966;
}

void TestScene::orbitPath() {
    QFETCH(bool, ellipse);
    QFETCH(int, mass);
    QFETCH(int, eccentricity);
    QFETCH(int, periastron);
    QFETCH(int, inclination);
    QFETCH(double, view);
    // A bare panel: nothing on it shares the colour of the dots.
    TScenePanel panel;
    panel.resize(500, 680);
    TOrbitState s = StartedUp();
    ApplyPlanetMass(s, mass);
    ApplyEllipseParameters(s, eccentricity, periastron);
    ApplyInclination(s, inclination);
    s.ViewAngle = view;
    const OrbitKind kind = ellipse ? OrbitKind::Ellipse : OrbitKind::Circle;

    int points = 0;
    const QSet<QPoint> expected = ExpectedPath(s, kind, &points);
    QCOMPARE(points, ellipse ? 3142 : 800);
    DrawOrbitPath(panel, s, kind);
    const QSet<QPoint> actual = PixelsOf(panel.Render(), Dot);
    QVERIFY2(actual == expected,
             qPrintable(QString("missing %1, extra %2")
                            .arg(Describe(QSet<QPoint>(expected).subtract(actual)),
                                 Describe(QSet<QPoint>(actual).subtract(expected)))));
}

void TestScene::orderBodies_data() {
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<long double>("x");
    QTest::addColumn<long double>("y");
    QTest::addColumn<QStringList>("order");

    const QStringList starOnTop{"PaintBox1", "Shape2", "Image3", "Image4", "Image2", "Shape1"};
    const QStringList planetOnTop{"Shape1", "PaintBox1", "Image3", "Image4", "Image2", "Shape2"};
    const QStringList planetAtBottom{"Shape2", "PaintBox1", "Image3", "Image4", "Image2", "Shape1"};
    QTest::newRow("front, planet far") << false << 0.0L << 50.0L << starOnTop;
    QTest::newRow("front, y exactly 0") << false << 181.0L << 0.0L << starOnTop;
    QTest::newRow("front, y minus 0") << false << 181.0L << -0.0L << starOnTop;
    QTest::newRow("front, planet near") << false << 0.0L << -50.0L << planetOnTop;
    // Below the smallest double: the comparison is on the extended value.
    QTest::newRow("front, y a hair below 0") << false << 181.0L << -1e-4000L << planetOnTop;
    QTest::newRow("side, planet far") << true << 50.0L << 0.0L << planetAtBottom;
    QTest::newRow("side, x a hair above 0") << true << 1e-4000L << 181.0L << planetAtBottom;
    QTest::newRow("side, x exactly 0") << true << 0.0L << 181.0L << planetOnTop;
    QTest::newRow("side, planet near") << true << -50.0L << 0.0L << planetOnTop;
}

void TestScene::orderBodies() {
    QFETCH(bool, rotated);
    QFETCH(long double, x);
    QFETCH(long double, y);
    QFETCH(QStringList, order);
    TScene scene;
    scene.state.SceneRotated = rotated;
    scene.state.PlanetPos = {x, y};
    OrderBodies(scene.state, *scene.Shape1, *scene.Shape2);
    QCOMPARE(scene.Order(), order);
    // Asked again, nothing moves.
    OrderBodies(scene.state, *scene.Shape1, *scene.Shape2);
    QCOMPARE(scene.Order(), order);
}

void TestScene::restackingInPlaceRepaintsNothing() {
    TScene scene;
    scene.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.panel));
    scene.state.PlanetPos = {0, -50};
    OrderBodies(scene.state, *scene.Shape1, *scene.Shape2); // planet to the top
    QTest::qWait(50);
    const std::vector<QPoint> dots = DrawGrid(scene.panel);
    QTest::qWait(50);

    TPaintCounter counter;
    scene.panel.installEventFilter(&counter);
    OrderBodies(scene.state, *scene.Shape1, *scene.Shape2);
    scene.Shape1->SendToBack();
    scene.Image2->SendToBack(); // Image2 goes under Shape1: a real change, to show the count
    const int before = counter.Paints;
    QTest::qWait(50);
    QVERIFY(counter.Paints > before);
    QCOMPARE(GridMismatch(scene.panel.Render(), dots, {scene.Image2->Bounds()}), QString());

    counter.Paints = 0;
    const std::vector<QPoint> again = DrawGrid(scene.panel);
    QTest::qWait(50);
    counter.Paints = 0;
    OrderBodies(scene.state, *scene.Shape1, *scene.Shape2);
    scene.Image2->SendToBack();
    scene.Shape2->BringToFront();
    QTest::qWait(50);
    QCOMPARE(counter.Paints, 0);
    QCOMPARE(GridMismatch(scene.panel.Render(), again, {}), QString());
    scene.panel.removeEventFilter(&counter);
}

void TestScene::barycentreMark_data() {
    QTest::addColumn<int>("inclination");
    QTest::addColumn<bool>("marked");
    QTest::newRow("90") << 90 << true;
    QTest::newRow("-90") << -90 << true;
    QTest::newRow("89") << 89 << false;
    QTest::newRow("-89") << -89 << false;
    QTest::newRow("0") << 0 << false;
}

void TestScene::barycentreMark() {
    QFETCH(int, inclination);
    QFETCH(bool, marked);
    TScene scene;
    ApplyInclination(scene.state, inclination);
    const QRect markArea(246, 246, 8, 8);
    for (int placement = 0; placement < 3; ++placement) {
        scene.panel.Refresh();
        QVERIFY(PixelsOf(scene.panel.Render(), Blue).isEmpty());
        // Each placement of the planet, wherever it goes, brings the mark back.
        StepCircularOrbit(scene.state);
        PlacePlanet(scene.panel, *scene.Shape2, scene.state, double(scene.state.PlanetPos.x),
                    double(scene.state.PlanetPos.y), 0, inclination);
        const QSet<QPoint> blue = PixelsOf(scene.panel.Render(), Blue);
        QCOMPARE(!blue.isEmpty(), marked);
        for (const QPoint& p : blue) {
            QVERIFY(markArea.contains(p));
        }
        if (marked) {
            // A ring: blue around the centre, on all four sides.
            QVERIFY(blue.contains(QPoint(248, 250)) || blue.contains(QPoint(247, 250)));
            QVERIFY(blue.contains(QPoint(251, 250)) || blue.contains(QPoint(252, 250)));
            QVERIFY(blue.contains(QPoint(250, 248)) || blue.contains(QPoint(250, 247)));
            QVERIFY(blue.contains(QPoint(250, 251)) || blue.contains(QPoint(250, 252)));
        }
    }
}

void TestScene::refreshWipesAllDirectDrawing() {
    TScene scene;
    TScene untouched;
    scene.frameVisible = untouched.frameVisible = true;
    scene.panel.Refresh();
    untouched.panel.Refresh();
    DrawOrbitPath(scene.panel, scene.state, OrbitKind::Ellipse);
    DrawPlaneFrame(scene.panel, scene.state);
    DrawBarycentreMark(scene.panel, 90);
    DrawGrid(scene.panel);
    QVERIFY(scene.panel.Render() != untouched.panel.Render());
    scene.panel.Refresh();
    QCOMPARE(scene.panel.Render(), untouched.panel.Render());
}

void TestScene::wipedAreas_data() {
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QList<QRect>>("wiped");
    const QRect planet(425, 243, 14, 14);
    const QRect star(202, 220, 60, 60);
    const QRect moved(300, 100, 14, 14);
    QTest::newRow("disc moved") << TAction::MovePlanet << QList<QRect>{planet, moved};
    QTest::newRow("disc grown") << TAction::ResizePlanet << QList<QRect>{QRect(425, 243, 30, 30)};
    QTest::newRow("arrow shown") << TAction::ShowArrow << QList<QRect>{{188, 408, 120, 120}};
    QTest::newRow("telescope hidden")
        << TAction::HideTelescope << QList<QRect>{{81, 576, 321, 100}};
    QTest::newRow("star to the top") << TAction::StarToFront << QList<QRect>{star};
    QTest::newRow("planet to the bottom") << TAction::PlanetToBack << QList<QRect>{planet};
    QTest::newRow("telescope already on top") << TAction::TelescopeToFrontInPlace << QList<QRect>{};
    QTest::newRow("star already at the bottom") << TAction::StarToBackInPlace << QList<QRect>{};
    QTest::newRow("disc moved, then hidden")
        << TAction::MovePlanetThenHide << QList<QRect>{planet, moved};
    QTest::newRow("star hidden, moved, shown")
        << TAction::HideStarMoveShow << QList<QRect>{star, QRect(300, 100, 60, 60)};
    // However often the two discs trade places, the space between them is not repainted.
    QTest::newRow("discs swapped 20 times")
        << TAction::SwapDiscsOften << QList<QRect>{star, planet};
}

void TestScene::wipedAreas() {
    QFETCH(TAction, action);
    QFETCH(QList<QRect>, wiped);
    TScene scene;
    std::vector<QPoint> dots = DrawGrid(scene.panel);
    // One handler: the change, and drawing after it into the places it concerns.
    switch (action) {
    case TAction::MovePlanet:
        scene.Shape2->SetLeft(300);
        scene.Shape2->SetTop(100);
        break;
    case TAction::ResizePlanet:
        scene.Shape2->SetWidth(30);
        scene.Shape2->SetHeight(30);
        break;
    case TAction::ShowArrow:
        scene.Image3->SetVisible(true);
        break;
    case TAction::HideTelescope:
        scene.Image2->SetVisible(false);
        break;
    case TAction::StarToFront:
        scene.Shape1->BringToFront();
        break;
    case TAction::PlanetToBack:
        scene.Shape2->SendToBack();
        break;
    case TAction::TelescopeToFrontInPlace:
        scene.Image2->BringToFront();
        break;
    case TAction::StarToBackInPlace:
        scene.Shape1->SendToBack();
        break;
    case TAction::MovePlanetThenHide:
        scene.Shape2->SetLeft(300);
        scene.Shape2->SetTop(100);
        DrawGrid(scene.panel, scene.Shape2->Bounds());
        scene.Shape2->SetVisible(false);
        break;
    case TAction::HideStarMoveShow:
        scene.Shape1->SetVisible(false);
        scene.Shape1->SetLeft(300);
        scene.Shape1->SetTop(100);
        scene.Shape1->SetVisible(true);
        break;
    case TAction::SwapDiscsOften:
        for (int k = 0; k < 20; ++k) {
            scene.Shape1->BringToFront();
            scene.Shape2->BringToFront();
        }
        break;
    }
    for (const QRect& area : wiped) {
        DrawGrid(scene.panel, area);
    }
    QCOMPARE(GridMismatch(scene.panel.Render(), dots, wiped), QString());
}

void TestScene::frameLayering() {
    TScene scene;
    scene.frameVisible = true;
    // The planet on the right edge of the frame, the star on its left edge.
    scene.Shape2->SetLeft(453);
    scene.Shape2->SetTop(243);
    scene.Shape1->SetLeft(10);
    scene.Shape1->SetTop(220);
    scene.panel.Refresh();
    DrawPlaneFrame(scene.panel, scene.state);
    QImage shown = scene.panel.Render();
    QCOMPARE(shown.pixel(460, 250), Silver); // drawn over the planet
    QCOMPARE(shown.pixel(40, 250), Silver);

    // The discs' rectangles repaint: the painted frame lies under the planet, over the star.
    scene.Shape2->SetTop(244);
    scene.Shape1->SetTop(221);
    shown = scene.panel.Render();
    QCOMPARE(shown.pixelColor(460, 250), Grey);
    QCOMPARE(shown.pixel(40, 250), Silver);
    QCOMPARE(shown.pixelColor(35, 250), QColor(Qt::yellow));
    QCOMPARE(shown.pixel(460, 100), Silver);
}

void TestScene::planetAtTheBottom() {
    TScene scene;
    scene.frameVisible = true;
    scene.state.SceneRotated = true;
    scene.state.PlanetPos = {100, 0};
    OrderBodies(scene.state, *scene.Shape1, *scene.Shape2);
    QCOMPARE(scene.panel.StackingOrder().front(), scene.Shape2);
    // On the frame's left edge: the painted frame crosses it.
    scene.Shape2->SetLeft(33);
    scene.Shape2->SetTop(300);
    QImage shown = scene.panel.Render();
    QCOMPARE(shown.pixel(40, 307), Silver);
    QCOMPARE(shown.pixelColor(36, 307), Grey);
    QCOMPARE(shown.pixelColor(44, 307), Grey);

    // Half under the turning arrow: the shown picture hides that half.
    scene.Shape2->SetLeft(181);
    scene.Shape2->SetTop(420);
    shown = scene.panel.Render();
    QCOMPARE(shown.pixelColor(186, 427), Grey);
    scene.Image3->SetVisible(true);
    shown = scene.panel.Render();
    QCOMPARE(shown.pixelColor(186, 427), Grey);
    QCOMPARE(shown.pixelColor(190, 427), ArrowColour);
    QCOMPARE(shown.pixelColor(193, 427), ArrowColour);
}

void TestScene::plainRepaintKeepsDirectDrawing() {
    TScene scene;
    scene.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.panel));
    QTest::qWait(20);
    DrawPlaneFrame(scene.panel, scene.state);
    const std::vector<QPoint> dots = DrawGrid(scene.panel);
    QTest::qWait(20);
    const QImage drawn = scene.panel.Render();
    scene.panel.update();
    QTest::qWait(50);
    scene.panel.repaint();
    QTest::qWait(20);
    QCOMPARE(scene.panel.Render(), drawn);
    QCOMPARE(GridMismatch(OnScreenUnscaled(scene.panel), OnScreenOnly(dots, scene.panel), {}),
             QString());
}

void TestScene::screenShowsWhatRenderShows_data() {
    QTest::addColumn<bool>("rotated");
    QTest::newRow("front view") << false;
    QTest::newRow("side view") << true;
}

void TestScene::screenShowsWhatRenderShows() {
    // Direct drawing, then orbit ticks as the window runs them: once the event loop has run,
    // the screen and Render agree, at every device pixel ratio (CMakeLists.txt runs this at
    // several).
    QFETCH(bool, rotated);
    TScene scene;
    scene.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.panel));
    scene.state.SceneRotated = rotated;
    SnapViewAngle(scene.state);
    QCOMPARE(scene.state.ViewAngle, rotated ? 1.5707963267948966 : 0.0);
    QTest::qWait(50);
    scene.panel.Refresh();
    DrawOrbitPath(scene.panel, scene.state, OrbitKind::Circle);
    DrawPlaneFrame(scene.panel, scene.state);
    QTest::qWait(20);
    QCOMPARE(ScreenMismatch(scene.panel, scene.panel.Render()), QString());
    scene.frameVisible = true;
    scene.panel.Refresh();
    DrawOrbitPath(scene.panel, scene.state, OrbitKind::Circle);
    for (int tick = 0; tick < 30; ++tick) {
        StepCircularOrbit(scene.state);
        scene.PlaceBodies();
        OrderBodies(scene.state, *scene.Shape1, *scene.Shape2);
        QTest::qWait(5);
    }
    QTest::qWait(50);
    QCOMPARE(ScreenMismatch(scene.panel, scene.panel.Render()), QString());
    // "Stop" draws the path once more over what the ticks left.
    DrawOrbitPath(scene.panel, scene.state, OrbitKind::Circle);
    QTest::qWait(50);
    QCOMPARE(ScreenMismatch(scene.panel, scene.panel.Render()), QString());
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
