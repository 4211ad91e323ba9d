// SPDX-License-Identifier: GPL-3.0-or-later
// The velocity diagram on the desktop: the clipboard takes a snapshot of the core's picture,
// and the control shows the picture after every segment and every cleaning.
#include "controls.h"
#include "diagram_fixture.h"
#include "diagram_view.h"
#include "picture_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

// What the window of `widget` shows on screen, as the screen has it.
QImage OnScreen(const QWidget& widget) {
    return widget.screen()
        ->grabWindow(widget.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT
private slots:
    void clipboardSnapshot();
    void screenShowsPicture();
    void stripBelowShowsParent();
    void segmentGoesOutWithTheNextRepaint();
};

void TestDiagram::clipboardSnapshot() {
    support::TDiagramFixture fixture(true);
    desktop::TDiagramView view(fixture.Diagram, nullptr);
    for (int tick = 0; tick < 200; ++tick) {
        fixture.Tick();
    }
    const QImage copied = view.Picture();
    QVERIFY(copied != PictureImage(fixture.Clean));
    QVERIFY(desktop::PutImageOnClipboard(view.Picture()));
    const QImage onClipboard = QGuiApplication::clipboard()->image();
    QCOMPARE(onClipboard.size(), QSize(488, 408));
    QCOMPARE(onClipboard.convertToFormat(QImage::Format_RGB32), copied);

    // Drawing and cleaning afterwards leave the copy as it was taken.
    for (int tick = 0; tick < 100; ++tick) {
        fixture.Tick();
    }
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    fixture.Tick();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), copied);
}

void TestDiagram::screenShowsPicture() {
    // What the control shows follows every segment and every cleaning; the curve leaves the
    // picture at the top and the bottom.
    support::TDiagramFixture fixture(true, 1, 100);
    desktop::TDiagramView view(fixture.Diagram, nullptr);
    view.resize(fixture.Diagram.Width(), fixture.Diagram.Height());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto shown = [&] { return OnScreen(view).copy(0, 0, 488, 408); };
    for (int tick = 0; tick < 120; ++tick) {
        fixture.Tick();
        view.ShowDirty();
        QTest::qWait(1);
    }
    QTest::qWait(30);
    QCOMPARE(shown(), view.Picture());
    core::RestoreDiagram(fixture.State, fixture.Diagram);
    view.ShowDirty();
    QTest::qWait(30);
    QCOMPARE(shown(), PictureImage(fixture.Clean));
}

void TestDiagram::stripBelowShowsParent() {
    // The control is a row taller than its picture; that row shows the panel beneath, whether
    // the view paints it itself (a flat panel) or the panel does (a raised one).
    const struct {
        const char* Name;
        TPanel::TBevel Bevel;
        QColor Colour;
    } rows[] = {
        {"flat panel", TPanel::TBevel::None, QColor(90, 60, 200)},
        {"raised panel", TPanel::TBevel::Raised, QColor(20, 160, 70)},
    };
    for (const auto& row : rows) {
        support::TDiagramFixture fixture(true);
        TPanel panel(nullptr, row.Colour, row.Bevel);
        panel.resize(520, 440);
        desktop::TDiagramView view(fixture.Diagram, &panel);
        view.setGeometry(10, 10, 488, 409);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (int tick = 0; tick < 60; ++tick) {
            fixture.Tick();
            view.ShowDirty();
            QTest::qWait(1);
        }
        // A repaint over the picture's last rows and the strip together.
        view.update(0, 400, 488, 9);
        QTest::qWait(30);
        const QImage shown = OnScreen(panel);
        QCOMPARE(shown.copy(10, 10, 488, 408), view.Picture());
        for (int x = 10; x < 10 + 488; ++x) {
            QVERIFY2(shown.pixelColor(x, 10 + 408) == row.Colour,
                     qPrintable(QStringLiteral("%1: column %2").arg(row.Name).arg(x)));
        }
    }
}

namespace {

// A widget beside the diagram that Qt repaints at once, as the scene is at a tick.
class TNeighbour : public QWidget {
public:
    explicit TNeighbour(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++Paints;
        QPainter(this).fillRect(rect(), QColor(200, 30, 30));
    }
};

} // namespace

void TestDiagram::segmentGoesOutWithTheNextRepaint() {
    // A tick's segment waits for the window's next repaint of another widget and is on screen
    // when that returns, before the event loop runs; where no such repaint comes, ShowWaiting
    // shows it. Either way the picture is on screen before the handler returns.
    for (const bool neighbourRepaints : {true, false}) {
        support::TDiagramFixture fixture(true, 1, 100);
        TPanel panel(nullptr, QColor(90, 60, 200), TPanel::TBevel::None);
        panel.resize(760, 440);
        desktop::TDiagramView view(fixture.Diagram, &panel);
        view.setGeometry(10, 10, 488, 409);
        TNeighbour neighbour(&panel);
        neighbour.setGeometry(520, 10, 200, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::qWait(30);
        const auto shown = [&] { return OnScreen(panel).copy(10, 10, 488, 408); };
        for (int tick = 0; tick < 40; ++tick) {
            fixture.Tick();
            view.Repaint(fixture.Diagram.TakeDirty(), true);
            if (neighbourRepaints) {
                const int paints = neighbour.Paints;
                neighbour.repaint(0, 0, 10, 10);
                QCOMPARE(neighbour.Paints, paints + 1);
                QCOMPARE(shown(), view.Picture());
            }
            view.ShowWaiting();
            QCOMPARE(shown(), view.Picture());
        }
    }
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
