// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity diagram: where each tick's point lands, that the curve is continuous and
// clipped, how a sweep ends and starts again, the clean copy and the clipboard snapshot.
#include "diagram.h"
#include "orbit_motion.h"
#include "orbit_parameters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace orbit;
using namespace diagram;

namespace {

constexpr QRgb Black = 0xff000000;
const QColor Background(195, 195, 195);

// The diagram background: grey, with the two black axes where the picture has them.
QImage CleanPicture(bool axes) {
    QImage picture(488, 408, QImage::Format_RGB32);
    picture.fill(Background);
    if (axes) {
        for (int y = 8; y <= 395; ++y) {
            picture.setPixel(27, y, Black);
            picture.setPixel(28, y, Black);
        }
        for (int x = 22; x <= 474; ++x) {
            picture.setPixel(x, 202, Black);
            picture.setPixel(x, 203, Black);
        }
    }
    return picture;
}

TOrbitState StartedUp(int scalePosition = 3, int mass = 10) {
    TOrbitState s;
    ApplyDiagramScale(s, scalePosition);
    ApplyEllipseParameters(s, 40, -314);
    s.AngularRate = 0.004;
    ApplyPlanetMass(s, mass);
    UpdatePlanetRadius(s);
    ComputeCircularPositions(s);
    SetFrameCorners(s);
    ApplyInclination(s, 90);
    return s;
}

// The point a tick must reach, from the state the tick left.
QPoint ExpectedPoint(const TOrbitState& s) {
    const long double y = std::nearbyint((-2 * static_cast<long double>(s.DiagramScale)) *
                                         static_cast<long double>(s.RadialVelocity));
    return {static_cast<int>(std::nearbyint(s.Phase * 35)) + 27, static_cast<int>(y) + 202};
}

struct TDiagram {
    TDiagramImage image;
    TOrbitState state;
    QImage clean;

    explicit TDiagram(bool axes, int scalePosition = 3, int mass = 10)
        : state(StartedUp(scalePosition, mass)), clean(CleanPicture(axes)) {
        image.resize(488, 409);
        image.SetPicture(clean);
        ResetDiagramPen(image);
        SaveDiagram(state, image);
    }

    // A circular orbit tick as far as the diagram is concerned; true when the sweep ended.
    bool Tick() {
        StepCircularOrbit(state);
        PlotVelocity(state, image);
        if (WrapPhase(state)) {
            RestoreDiagram(state, image);
            ResetDiagramPen(image);
            return true;
        }
        return false;
    }
};

// Checks the curve through `points` (the pen's start first) against the picture: inside the
// picture every row a segment spans has a black pixel within the segment's box, every point
// is black, and nothing is black outside the boxes. Returns what went wrong.
QString CurveMismatch(const QImage& picture, const std::vector<QPoint>& points) {
    std::vector<bool> covered(std::size_t(picture.width()) * picture.height());
    for (std::size_t k = 1; k < points.size(); ++k) {
        const QPoint a = points[k - 1];
        const QPoint b = points[k];
        const QRect box = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))) &
                          picture.rect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            bool black = false;
            for (int x = box.left(); x <= box.right(); ++x) {
                black = black || picture.pixel(x, y) == Black;
                covered[std::size_t(y) * picture.width() + x] = true;
            }
            if (!black) {
                return QString("segment %1 (%2,%3)-(%4,%5) has a gap in row %6")
                    .arg(k)
                    .arg(points[k - 1].x())
                    .arg(points[k - 1].y())
                    .arg(points[k].x())
                    .arg(points[k].y())
                    .arg(y);
            }
        }
    }
    for (const QPoint& p : points) {
        if (picture.rect().contains(p) && picture.pixel(p) != Black) {
            return QString("point (%1,%2) not black").arg(p.x()).arg(p.y());
        }
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == Black && !covered[std::size_t(y) * picture.width() + x]) {
                return QString("stray black pixel (%1,%2)").arg(x).arg(y);
            }
        }
    }
    return {};
}

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT
private slots:
    void firstSegment();
    void wholeSweep();
    void clippedCurve();
    void restoreLeavesPen();
    void savedCopy();
    void clipboardSnapshot();
    void screenShowsPicture();
};

void TestDiagram::firstSegment() {
    // Without axes, so that the near-vertical first segment is visible.
    TDiagram diagram(false);
    QCOMPARE(diagram.image.Pen, QPoint(27, 202));
    diagram.Tick();
    QCOMPARE(ExpectedPoint(diagram.state), QPoint(28, 166));
    QCOMPARE(diagram.image.Pen, QPoint(28, 166));
    QCOMPARE(CurveMismatch(diagram.image.Picture(), {{27, 202}, {28, 166}}), QString());
    QCOMPARE(diagram.image.Picture().pixel(27, 202), Black);
}

void TestDiagram::wholeSweep() {
    TDiagram diagram(false);
    std::vector<QPoint> points{diagram.image.Pen};
    for (int tick = 1; tick <= 801; ++tick) {
        StepCircularOrbit(diagram.state);
        PlotVelocity(diagram.state, diagram.image);
        const QPoint expected = ExpectedPoint(diagram.state);
        QCOMPARE(diagram.image.Pen, expected);
        points.push_back(expected);
        if (tick < 801) {
            QVERIFY2(!WrapPhase(diagram.state), qPrintable(QString("wrapped at %1").arg(tick)));
        }
    }
    // The last point of the sweep, drawn before the wrap cleans the picture.
    QCOMPARE(points.back().x(), 467);
    const std::vector<int> firstX{points[1].x(), points[2].x(), points[3].x(), points[4].x(),
                                  points[5].x()};
    QCOMPARE(firstX, (std::vector<int>{28, 28, 29, 29, 30}));
    QCOMPARE(points[799].x(), 466);
    QCOMPARE(points[800].x(), 467);
    const auto [low, high] = std::minmax_element(points.begin() + 1, points.end(),
                                                 [](QPoint a, QPoint b) { return a.y() < b.y(); });
    QCOMPARE(low->y(), 166);
    QCOMPARE(high->y(), 238);
    QCOMPARE(CurveMismatch(diagram.image.Picture(), points), QString());

    QVERIFY(WrapPhase(diagram.state));
    RestoreDiagram(diagram.state, diagram.image);
    ResetDiagramPen(diagram.image);
    QCOMPARE(diagram.image.Picture(), diagram.clean);
    QCOMPARE(diagram.image.Pen, QPoint(27, 202));

    // Tick 802 starts the next sweep at the origin.
    QVERIFY(!diagram.Tick());
    QCOMPARE(diagram.image.Pen, ExpectedPoint(diagram.state));
    QCOMPARE(diagram.image.Pen.x(), 28);
    QCOMPARE(CurveMismatch(diagram.image.Picture(), {{27, 202}, diagram.image.Pen}), QString());
}

void TestDiagram::clippedCurve() {
    // Mass 100 at the largest scale: the curve runs 600 pixels either way off the axis.
    TDiagram diagram(false, 1, 100);
    QCOMPARE(diagram.state.DiagramScale, 3.0);
    std::vector<QPoint> points{diagram.image.Pen};
    bool above = false;
    bool below = false;
    int inside = 0;
    for (int tick = 1; tick <= 801; ++tick) {
        StepCircularOrbit(diagram.state);
        PlotVelocity(diagram.state, diagram.image);
        QCOMPARE(diagram.image.Pen, ExpectedPoint(diagram.state));
        points.push_back(diagram.image.Pen);
        above = above || diagram.image.Pen.y() < 0;
        below = below || diagram.image.Pen.y() >= 408;
        inside += diagram.image.Picture().rect().contains(diagram.image.Pen);
    }
    QVERIFY(above);
    QVERIFY(below);
    QVERIFY(inside > 0);
    QCOMPARE(CurveMismatch(diagram.image.Picture(), points), QString());
    // It crosses the top and bottom edges, where it leaves and where it comes back.
    int topCrossings = 0;
    for (int x = 0; x < 488; ++x) {
        topCrossings += diagram.image.Picture().pixel(x, 0) == Black &&
                        (x == 0 || diagram.image.Picture().pixel(x - 1, 0) != Black);
    }
    QVERIFY(topCrossings >= 4);
}

void TestDiagram::restoreLeavesPen() {
    TDiagram diagram(false);
    for (int tick = 0; tick < 300; ++tick) {
        diagram.Tick();
    }
    QVERIFY(diagram.image.Picture() != diagram.clean);
    const QPoint pen = diagram.image.Pen;
    RestoreDiagram(diagram.state, diagram.image);
    QCOMPARE(diagram.image.Picture(), diagram.clean);
    QCOMPARE(diagram.image.Pen, pen);
    // The curve goes on from where it was, on the clean picture.
    diagram.Tick();
    QCOMPARE(CurveMismatch(diagram.image.Picture(), {pen, diagram.image.Pen}), QString());
}

void TestDiagram::savedCopy() {
    TDiagram diagram(true);
    const TBitmap& saved = diagram.state.SavedDiagram;
    QCOMPARE(saved.Width, 488);
    QCOMPARE(saved.Height, 409);
    QCOMPARE(saved.Pixels.size(), std::size_t(488 * 409));
    for (int y = 0; y < 408; ++y) {
        for (int x = 0; x < 488; ++x) {
            if ((saved.Pixels[std::size_t(y) * 488 + x] | Black) != diagram.clean.pixel(x, y)) {
                QFAIL(qPrintable(QString("saved pixel (%1,%2) differs").arg(x).arg(y)));
            }
        }
    }
    // Drawing on the picture leaves the copy clean.
    for (int tick = 0; tick < 50; ++tick) {
        diagram.Tick();
    }
    RestoreDiagram(diagram.state, diagram.image);
    QCOMPARE(diagram.image.Picture(), diagram.clean);
}

void TestDiagram::clipboardSnapshot() {
    TDiagram diagram(true);
    for (int tick = 0; tick < 200; ++tick) {
        diagram.Tick();
    }
    const QImage copied = diagram.image.Picture().copy();
    QVERIFY(copied != diagram.clean);
    QVERIFY(PutImageOnClipboard(diagram.image.Picture()));
    const QImage onClipboard = QGuiApplication::clipboard()->image();
    QCOMPARE(onClipboard.size(), QSize(488, 408));
    QCOMPARE(onClipboard.convertToFormat(QImage::Format_RGB32), copied);

    for (int tick = 0; tick < 100; ++tick) {
        diagram.Tick();
    }
    RestoreDiagram(diagram.state, diagram.image);
    diagram.Tick();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), copied);
}

void TestDiagram::screenShowsPicture() {
    // What the control shows follows every segment and every cleaning.
    TDiagram diagram(true, 1, 100);
    diagram.image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diagram.image));
    const auto shown = [&] {
        return diagram.image.screen()
            ->grabWindow(diagram.image.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(0, 0, 488, 408);
    };
    for (int tick = 0; tick < 120; ++tick) {
        diagram.Tick();
        QTest::qWait(1);
    }
    QTest::qWait(30);
    QCOMPARE(shown(), diagram.image.Picture());
    RestoreDiagram(diagram.state, diagram.image);
    QTest::qWait(30);
    QCOMPARE(shown(), diagram.clean);
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
