// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and run control of the main window: the states "Start", "Stop", "Weiter", "Info"
// and "Zurück" lead through, the order within a tick, and the one-time activation step.
#include "Unit1.h"
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "scene_draw.h"

#include <QClipboard>
#include <QMessageBox>
#include <QtTest>

using namespace orbit;

namespace {

enum class RunState { Ready, RunningCircle, RunningEllipse, Paused };

RunState StateOf(const TForm1& form) {
    const bool circle = form.Timer1->isActive();
    const bool ellipse = form.Timer4->isActive();
    const bool stop = !form.Button3->isHidden();
    const bool weiter = !form.Button7->isHidden();
    // Exactly one of the two buttons is offered at any time, and at most one timer runs.
    if (stop == weiter || (circle && ellipse)) {
        return RunState(-1);
    }
    if (circle) {
        return stop ? RunState::RunningCircle : RunState(-1);
    }
    if (ellipse) {
        return stop ? RunState::RunningEllipse : RunState(-1);
    }
    return stop ? RunState::Ready : RunState::Paused;
}

struct TShownForm {
    TForm1 form;
    TShownForm() {
        form.show();
        QVERIFY(QTest::qWaitFor([this] { return form.Activated(); }, 10000));
        // Keep the animation under the test's control: ticks are called by hand.
        form.Timer1->setInterval(1000000);
        form.Timer4->setInterval(1000000);
    }
};

bool IsBlack(const QImage& picture, int x, int y) {
    return picture.pixel(x, y) == qRgb(0, 0, 0);
}

} // namespace

Q_DECLARE_METATYPE(RunState)

class TestRunControl : public QObject {
    Q_OBJECT
private slots:
    void startUpState();
    void eccentricityUsesTheUsersDecimalSeparator();
    void transitions_data();
    void transitions();
    void startDuringARunRestartsWithoutRestartingTheTimer();
    void circularTickPlacesBeforeAdvancing();
    void ellipticalTickAdvancesBeforePlacing();
    void sweepWrapsOn801stTickAndStartsAgainAtTheOrigin();
    void activationRunsOnce();
    void endeClosesTheWindow();
    void clipboardGetsTheWholePicture();
    void refusedClipboardIsReportedAndChangesNothing();
};

void TestRunControl::startUpState() {
    TShownForm shown;
    TForm1& form = shown.form;
    QCOMPARE(StateOf(form), RunState::Ready);
    QVERIFY(form.Button7->isHidden());
    QVERIFY(!form.Timer2->isActive() && !form.Timer3->isActive());
    QCOMPARE(form.Shape2->Bounds(), QRect(425, 243, 14, 14));
    QCOMPARE(form.Shape1->Bounds(), QRect(202, 220, 60, 60));
    QCOMPARE(form.Image1->Pen, QPoint(27, 202));
    QCOMPARE(form.State.Inclination, 1.5707963267948966);
    QCOMPARE(form.Edit1->text(), QString("90"));
    QCOMPARE(form.Edit2->text(), QString("10"));
    QCOMPARE(form.Edit4->text(), QString::fromUtf8("0°"));

    // The dotted circle is there wherever no disc covers it; no frame, no barycentre mark.
    const QImage scene = form.Panel1->Render();
    TOrbitState probe = form.State;
    const scene::TProjection projection(probe);
    int dots = 0;
    int covered = 0;
    for (int k = 0; k < 800; ++k) {
        const long double t = k * 0.00785398163397448309615660845819875721L;
        const QPoint p = projection.Project(double(std::cos(t) * probe.PlanetOrbitRadius),
                                            double(std::sin(t) * probe.PlanetOrbitRadius), 0);
        if (form.Shape1->Bounds().contains(p) || form.Shape2->Bounds().contains(p)) {
            ++covered;
            continue;
        }
        dots += scene.pixel(p) == qRgb(128, 128, 128) ? 1 : 0;
    }
    QCOMPARE(dots, 800 - covered);
    QVERIFY(covered > 0);
    // Above the telescope picture, whose lettering is silver too.
    for (int y = 1; y < 576; ++y) {
        for (int x = 1; x < 499; ++x) {
            const QRgb c = scene.pixel(x, y);
            QVERIFY2(c != qRgb(192, 192, 192) && c != qRgb(0, 0, 255),
                     qPrintable(QString("frame or mark at %1,%2").arg(x).arg(y)));
        }
    }
    QCOMPARE(form.Image1->Picture().pixel(100, 100), qRgb(195, 195, 195));
}

void TestRunControl::eccentricityUsesTheUsersDecimalSeparator() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        TForm1 german;
        QCOMPARE(german.Edit3->text(), QStringLiteral("0,4"));
        german.ScrollBar3->setValue(45);
        QCOMPARE(german.Edit3->text(), QStringLiteral("0,45"));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    {
        TForm1 english;
        QCOMPARE(english.Edit3->text(), QStringLiteral("0.4"));
    }
    QLocale::setDefault(before);
}

void TestRunControl::transitions_data() {
    QTest::addColumn<RunState>("from");
    QTest::addColumn<QString>("event");
    QTest::addColumn<RunState>("to");
    using R = RunState;
    const struct {
        R from;
        const char* event;
        R to;
    } table[] = {
        {R::Ready, "Start", R::RunningCircle},
        {R::RunningCircle, "Start", R::RunningCircle},
        {R::RunningEllipse, "Start", R::RunningEllipse},
        {R::Paused, "Start", R::RunningCircle},
        {R::Ready, "Stop", R::Paused},
        {R::RunningCircle, "Stop", R::Paused},
        {R::RunningEllipse, "Stop", R::Paused},
        {R::Paused, "Weiter", R::RunningCircle},
        {R::Ready, "Info", R::Ready},
        {R::RunningCircle, "Info", R::Ready},
        {R::RunningEllipse, "Info", R::RunningEllipse},
        {R::Paused, "Info", R::Paused},
        {R::Ready, "Zurück", R::Ready},
        {R::RunningCircle, "Zurück", R::RunningCircle},
        {R::RunningEllipse, "Zurück", R::RunningEllipse},
        {R::Paused, "Zurück", R::Paused},
        {R::Ready, "Kind", R::Ready},
        {R::RunningCircle, "Kind", R::Ready},
        {R::RunningEllipse, "Kind", R::Ready},
        {R::Paused, "Kind", R::Paused},
    };
    const char* names[] = {"Ready", "RunningCircle", "RunningEllipse", "Paused"};
    for (const auto& row : table) {
        QTest::addRow("%s %s", names[int(row.from)], row.event)
            << row.from << QString(row.event) << row.to;
    }
}

void TestRunControl::transitions() {
    QFETCH(RunState, from);
    QFETCH(QString, event);
    TShownForm shown;
    TForm1& form = shown.form;
    if (from == RunState::RunningEllipse) {
        form.RadioButton4->click();
        form.Button1->click();
    } else if (from == RunState::RunningCircle) {
        form.Button1->click();
    } else if (from == RunState::Paused) {
        form.Button3->click();
    }
    QCOMPARE(StateOf(form), from);
    const bool ellipse = form.RadioButton4->isChecked();

    if (event == "Start") {
        form.Button1->click();
    } else if (event == "Stop") {
        form.Button3->click();
    } else if (event == "Weiter") {
        form.Button7->click();
    } else if (event == "Info") {
        form.Button8->click();
        QVERIFY(!form.Panel3->isHidden());
    } else if (event == "Zurück") {
        form.Button8->click();
        const bool ellipseRan = form.Timer4->isActive();
        form.Button9->click();
        QVERIFY(form.Panel3->isHidden());
        // "Zurück" resumes nothing that "Info" stopped.
        if (from == RunState::RunningCircle) {
            QCOMPARE(StateOf(form), RunState::Ready);
            return;
        }
        QCOMPARE(form.Timer4->isActive(), ellipseRan);
    } else if (event == "Kind") {
        (ellipse ? form.RadioButton3 : form.RadioButton4)->click();
    }
    QTEST(StateOf(form), "to");
}

void TestRunControl::startDuringARunRestartsWithoutRestartingTheTimer() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.Timer1->setInterval(200);
    form.Button1->click();
    for (int i = 0; i < 30; ++i) {
        form.Timer1Timer();
    }
    QTest::qWait(120);
    const int remaining = form.Timer1->remainingTime();
    form.Button1->click();
    QVERIFY(form.Timer1->remainingTime() <= remaining);
    QCOMPARE(form.State.Phase, 0.0L);
    QCOMPARE(form.State.TrueAnomaly, 0.0);
    QCOMPARE(form.Image1->Pen, QPoint(27, 202));
    QCOMPARE(form.Image1->Picture().pixel(40, 170), qRgb(195, 195, 195));
    form.Timer1Timer();
    QVERIFY(IsBlack(form.Image1->Picture(), 28, 166));
}

void TestRunControl::circularTickPlacesBeforeAdvancing() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.Button1->click();
    form.Timer1Timer();
    // The first tick shows the planet at phase 0 and the velocity of phase 0 at x = 28.
    QCOMPARE(form.Shape2->Bounds().topLeft(), QPoint(425, 243));
    QCOMPARE(double(form.State.Phase), 0.015707963267948966);
    QCOMPARE(form.Image1->Pen, QPoint(28, 166));
    QVERIFY(IsBlack(form.Image1->Picture(), 28, 166));
    QVERIFY(IsBlack(form.Image1->Picture(), 27, 190) || IsBlack(form.Image1->Picture(), 28, 190));
    form.Timer1Timer();
    TOrbitState expected = form.State;
    expected.Phase = PhaseStep;
    ComputeCircularPositions(expected);
    const QPoint planet = scene::ProjectPoint(expected, double(expected.PlanetPos.x),
                                              double(expected.PlanetPos.y), 0);
    QCOMPARE(form.Shape2->Bounds().center() + QPoint(1, 1), planet);
}

void TestRunControl::ellipticalTickAdvancesBeforePlacing() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.RadioButton4->click();
    form.Button1->click();
    form.Timer4Timer();
    QCOMPARE(form.State.TrueAnomaly, 0.0639848272790774);
    TOrbitState expected = form.State;
    ComputeEllipticPositions(expected);
    const QPoint planet = scene::ProjectPoint(expected, double(expected.PlanetPos.x),
                                              double(expected.PlanetPos.y), 0);
    QCOMPARE(QPoint(form.State.PlanetScreen.X, form.State.PlanetScreen.Y), planet);
    QCOMPARE(form.Shape2->Bounds().topLeft(), planet - QPoint(7, 7));
    // Velocity -15.25 at scale 1: 31 pixels below the axis.
    QCOMPARE(form.Image1->Pen, QPoint(28, 233));
}

void TestRunControl::sweepWrapsOn801stTickAndStartsAgainAtTheOrigin() {
    TShownForm shown;
    TForm1& form = shown.form;
    const QImage clean = form.Image1->Picture();
    form.Button1->click();
    for (int tick = 1; tick <= 800; ++tick) {
        form.Timer1Timer();
    }
    QCOMPARE(form.Image1->Pen.x(), 467);
    QVERIFY(form.Image1->Picture() != clean);
    form.Timer1Timer();
    QCOMPARE(form.State.Phase, 0.0L);
    QCOMPARE(form.Image1->Pen, QPoint(27, 202));
    QCOMPARE(form.Image1->Picture(), clean);
    form.Timer1Timer();
    QCOMPARE(form.Image1->Pen, QPoint(28, 166));
    QVERIFY(IsBlack(form.Image1->Picture(), 28, 166));
}

void TestRunControl::activationRunsOnce() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.Button1->click();
    QVERIFY(form.Timer1->isActive());
    // Coming back to the window must not run the activation step (which stops the circle).
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &deactivate);
    QApplication::sendEvent(&form, &activate);
    form.Panel1->repaint();
    QTest::qWait(50);
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.Activated());
}

void TestRunControl::endeClosesTheWindow() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.RadioButton4->click();
    form.Button1->click();
    form.Button2->click();
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
}

void TestRunControl::clipboardGetsTheWholePicture() {
    TShownForm shown;
    TForm1& form = shown.form;
    // Inclination -90 at scale 3: the curve starts 109 pixels below the axis, behind the
    // track-bar panel.
    form.ScrollBar1->setValue(-90);
    form.TrackBar1->setValue(1);
    form.TrackBar1Change();
    form.Button1->click();
    for (int tick = 0; tick < 120; ++tick) {
        form.Timer1Timer();
    }
    form.Button3->click();
    form.Button4->click();
    const QImage copy = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copy.size(), QSize(488, 408));
    QCOMPARE(copy, form.Image1->Picture());
    // Under the track-bar panel (picture x 32..56, y 304..400) the copy holds the curve.
    int curveUnderPanel = 0;
    for (int y = 304; y <= 400; ++y) {
        for (int x = 32; x <= 56; ++x) {
            curveUnderPanel += copy.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
    }
    QVERIFY(curveUnderPanel > 0);
    // A snapshot: the curve drawn afterwards is not in it.
    form.Button7->click();
    form.Timer1Timer();
    QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == copy);
}

void TestRunControl::refusedClipboardIsReportedAndChangesNothing() {
    TShownForm shown;
    TForm1& form = shown.form;
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    form.Button1->click();
    form.Timer1Timer();
    const QImage picture = form.Image1->Picture();
    int attempts = 0;
    form.PutImageOnClipboard = [&attempts](const QImage&) {
        ++attempts;
        return false;
    };
    QString reported;
    QTimer::singleShot(0, [&reported] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reported = box->text();
            box->accept();
        }
    });
    form.Button4->click();
    QCOMPARE(attempts, 1);
    QCOMPARE(reported, QString::fromUtf8("Zwischenablage kann nicht geöffnet werden"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    QCOMPARE(form.Image1->Picture(), picture);
    QCOMPARE(form.Image1->Pen, QPoint(28, 166));
    QVERIFY(form.Timer1->isActive());
}

QTEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
