// SPDX-License-Identifier: GPL-3.0-or-later
// Run control through the desktop's widgets: the buttons forward to the handlers and show the
// run state, the timers run as real timers at their intervals, the window's activation runs
// the activation step once, "ENDE" closes the window, the real clipboard, the locale's
// decimal separator. The run control's steps are the core suites'.
#include "main_window.h"
#include "shown_window.h"

#include <QClipboard>
#include <QMessageBox>
#include <QtTest>

using core::TForm1;
using support::TShownWindow;

namespace {

// qRgb() yields a fully opaque colour, and pixel() returns alpha as well, so a transparent black
// pixel does not count as black.
bool IsBlack(const QImage& picture, int x, int y) {
    return picture.pixel(x, y) == qRgb(0, 0, 0);
}

// What the run control's widgets show, and whether the core's controls say the same.
QString RunLook(const TMainWindow& form) {
    // isHidden() tells whether the widget itself is hidden, whatever its parents' state, so it can
    // be set against the core's own Visible flag; isVisible() would also depend on the window
    // being shown.
    const core::TForm1& core = form.Core;
    const bool agree = core.Timer1->Enabled == form.Find<QTimer>("Timer1")->isActive() &&
                       core.Timer4->Enabled == form.Find<QTimer>("Timer4")->isActive() &&
                       core.Button3->Visible == !form.Find<QPushButton>("Button3")->isHidden() &&
                       core.Button7->Visible == !form.Find<QPushButton>("Button7")->isHidden() &&
                       core.Panel3->Visible == !form.Find<TPanel>("Panel3")->isHidden() &&
                       core.Panel5->Visible == !form.Find<TPanel>("Panel5")->isHidden();
    // Both timers running gives "1+4", which no expected look contains, so a timer left on when
    // the other starts makes the comparison fail.
    const QString timer = form.Find<QTimer>("Timer1")->isActive()   ? QString(form.Find<QTimer>("Timer4")->isActive() ? "1+4" : "1")
                          : form.Find<QTimer>("Timer4")->isActive() ? QString("4")
                                                    : QString("-");
    // The sixth place stays empty while widgets and core agree. A plain expected string therefore
    // checks the agreement too, and a mismatch adds its remark to the text that the failed
    // comparison prints.
    return QString("timer=%1 Stop=%2 Weiter=%3 Info=%4 Ellipse=%5%6")
        .arg(timer)
        .arg(form.Find<QPushButton>("Button3")->isHidden() ? "hidden" : "shown")
        .arg(form.Find<QPushButton>("Button7")->isHidden() ? "hidden" : "shown")
        .arg(form.Find<TPanel>("Panel3")->isHidden() ? "hidden" : "shown")
        .arg(form.Find<TPanel>("Panel5")->isHidden() ? "hidden" : "shown")
        .arg(agree ? "" : " (the core says otherwise)");
}

} // namespace

// Qt Test runs the private slots one after another in this order. Each test builds its own window,
// but the default locale and the clipboard belong to the whole process and outlive a test.
class TestRunControl : public QObject {
    Q_OBJECT
private slots:
    void eccentricityUsesTheUsersDecimalSeparator();
    void buttonsLeadThroughTheRunStates();
    void startDuringARunRestartsWithoutRestartingTheTimer();
    void orbitTimersRunAtTheirIntervals();
    void activationRunsOnce();
    void endeClosesTheWindow_data();
    void endeClosesTheWindow();
    void clipboardGetsTheWholePicture();
    void refusedClipboardIsReportedAndChangesNothing();
};

void TestRunControl::eccentricityUsesTheUsersDecimalSeparator() {
    // A default-constructed QLocale takes the current default, so it has to be made before
    // setDefault() replaces that.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        // Each window is built after its locale is set and is gone before the next one is, so no
        // window lives through a change of locale.
        TMainWindow german;
        QCOMPARE(german.Find<QLineEdit>("Edit3")->text(), QStringLiteral("0,4"));
        // The second value checks the separator on the path a moved scroll bar takes, not only at
        // start-up. The bar counts hundredths: 45 gives "0,45".
        german.Find<TScrollBar>("ScrollBar3")->setValue(45);
        QCOMPARE(german.Find<QLineEdit>("Edit3")->text(), QStringLiteral("0,45"));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    {
        TMainWindow english;
        QCOMPARE(english.Find<QLineEdit>("Edit3")->text(), QStringLiteral("0.4"));
    }
    QLocale::setDefault(before);
}

// Each button click runs its handler; the widgets then show the core's run state.
void TestRunControl::buttonsLeadThroughTheRunStates() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    // The rows form one sequence on one window: each starts from the state the row before it left,
    // so their order matters. The row without a button checks the state at start. Opening the info
    // panel stops the circle's timer, and closing it does not start it again, whereas the
    // ellipse's timer runs on through both.
    const struct {
        QAbstractButton* button;
        const char* look;
    } steps[] = {
        {nullptr, "timer=- Stop=shown Weiter=hidden Info=hidden Ellipse=hidden"},
        {form.Find<QPushButton>("Button1"), "timer=1 Stop=shown Weiter=hidden Info=hidden Ellipse=hidden"},
        {form.Find<QPushButton>("Button3"), "timer=- Stop=hidden Weiter=shown Info=hidden Ellipse=hidden"},
        {form.Find<QPushButton>("Button7"), "timer=1 Stop=shown Weiter=hidden Info=hidden Ellipse=hidden"},
        {form.Find<QPushButton>("Button8"), "timer=- Stop=shown Weiter=hidden Info=shown Ellipse=hidden"},
        {form.Find<QPushButton>("Button9"), "timer=- Stop=shown Weiter=hidden Info=hidden Ellipse=hidden"},
        {form.Find<QRadioButton>("RadioButton4"), "timer=- Stop=shown Weiter=hidden Info=hidden Ellipse=shown"},
        {form.Find<QPushButton>("Button1"), "timer=4 Stop=shown Weiter=hidden Info=hidden Ellipse=shown"},
        {form.Find<QPushButton>("Button8"), "timer=4 Stop=shown Weiter=hidden Info=shown Ellipse=shown"},
        {form.Find<QPushButton>("Button9"), "timer=4 Stop=shown Weiter=hidden Info=hidden Ellipse=shown"},
        {form.Find<QRadioButton>("RadioButton3"), "timer=- Stop=shown Weiter=hidden Info=hidden Ellipse=hidden"},
    };
    for (const auto& step : steps) {
        if (step.button != nullptr) {
            step.button->click();
        }
        QCOMPARE(RunLook(form), QString(step.look));
    }
}

// Tells a restarted run from a restarted timer: phase, pen and picture must go back to the start
// while the timer's current interval goes on counting.
void TestRunControl::startDuringARunRestartsWithoutRestartingTheTimer() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    // The interval is longer than the wait below, which leaves roughly 80 of the 200 ms. A timer
    // started anew by the second click would show about 200 ms again and exceed the remembered
    // rest.
    form.Find<QTimer>("Timer1")->setInterval(200);
    form.Find<QPushButton>("Button1")->click();
    // The ticks are called directly, so their number does not depend on the real timer.
    for (int i = 0; i < 30; ++i) {
        form.Run(&TForm1::Timer1Timer);
    }
    QTest::qWait(120);
    const int remaining = form.Find<QTimer>("Timer1")->remainingTime();
    form.Find<QPushButton>("Button1")->click();
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
    QVERIFY(form.Find<QTimer>("Timer1")->remainingTime() <= remaining);
    QCOMPARE(form.Core.State.Phase, 0.0L);
    QVERIFY(form.Core.Image1->Pen == core::DiagramOrigin);
    QCOMPARE(form.Diagram()->Picture().pixel(40, 170), qRgb(195, 195, 195));
    // The first tick after the restart must draw at the curve's beginning: (28,166) is also where
    // the pen stands after the first tick of a fresh run.
    form.Run(&TForm1::Timer1Timer);
    QVERIFY(IsBlack(form.Diagram()->Picture(), 28, 166));
}

// "Start" runs the selected orbit on its own 10 ms timer until "Stop".
void TestRunControl::orbitTimersRunAtTheirIntervals() {
    TShownWindow shown(false);
    TMainWindow& form = shown.form;
    QCOMPARE(form.Find<QTimer>("Timer1")->interval(), 10);
    QCOMPARE(form.Find<QTimer>("Timer4")->interval(), 10);
    QCOMPARE(form.Find<QTimer>("Timer1")->interval(), form.Core.Timer1->Interval());
    QCOMPARE(form.Find<QTimer>("Timer4")->interval(), form.Core.Timer4->Interval());

    form.Find<QPushButton>("Button1")->click();
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
    // The wait ends as soon as the pen has moved 20 pixels; the ten seconds are only an upper
    // limit for a slow machine. The phase is then held against 19 steps, one fewer than the
    // pixels.
    QTRY_VERIFY_WITH_TIMEOUT(form.Core.Image1->Pen.X >= core::DiagramOrigin.X + 20, 10000);
    QVERIFY(form.Core.State.Phase > 19 * orbit::PhaseStep);
    form.Find<QPushButton>("Button3")->click();
    QVERIFY(!form.Find<QTimer>("Timer1")->isActive());
    // The wait covers ten timer intervals. The phase is compared for equality, since a single
    // further tick would change it.
    const long double phase = form.Core.State.Phase;
    QTest::qWait(100);
    QCOMPARE(form.Core.State.Phase, phase);

    form.Find<QRadioButton>("RadioButton4")->click();
    form.Find<QPushButton>("Button1")->click();
    // After the change of orbit the same start button must run the other timer, and that one
    // alone.
    QVERIFY(form.Find<QTimer>("Timer4")->isActive() && !form.Find<QTimer>("Timer1")->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(form.Core.State.TrueAnomaly > 1, 10000);
    form.Find<QPushButton>("Button3")->click();
    QVERIFY(!form.Find<QTimer>("Timer4")->isActive());
}

// The running circle is the probe: a second activation step would stop Timer1, so the timer still
// being active shows that the step did not run again.
void TestRunControl::activationRunsOnce() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    form.Find<QPushButton>("Button1")->click();
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
    // Coming back to the window must not run the activation step (which stops the circle).
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    // sendEvent() delivers at once, without the window system. The repaint and the wait after it
    // give a step hung on painting or on queued events the chance to run as well.
    QApplication::sendEvent(&form, &deactivate);
    QApplication::sendEvent(&form, &activate);
    form.Scene()->repaint();
    QTest::qWait(50);
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
    QVERIFY(form.Activated());
}

// Qt Test pairs this with the test of the same name and runs that once for each row, here each
// time with a new window.
void TestRunControl::endeClosesTheWindow_data() {
    QTest::addColumn<bool>("ellipse");
    QTest::newRow("circle running") << false;
    QTest::newRow("ellipse running") << true;
}

void TestRunControl::endeClosesTheWindow() {
    QFETCH(bool, ellipse);
    TShownWindow shown;
    TMainWindow& form = shown.form;
    if (ellipse) {
        form.Find<QRadioButton>("RadioButton4")->click();
    }
    form.Find<QPushButton>("Button1")->click();
    QVERIFY(form.Find<QTimer>("Timer1")->isActive() || form.Find<QTimer>("Timer4")->isActive());
    // Closing only hides the window; the object lives until the end of the test, so its state can
    // still be asked for.
    form.Find<QPushButton>("Button2")->click();
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Find<QTimer>("Timer1")->isActive());
}

void TestRunControl::clipboardGetsTheWholePicture() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    // Inclination -90 at scale 3: the curve starts 109 pixels below the axis, behind the
    // track-bar panel.
    form.Find<TScrollBar>("ScrollBar1")->setValue(-90);
    form.Find<TTrackBar>("TrackBar1")->setValue(1);
    // The test emits the signal itself after setting the value; the check that follows makes sure
    // that the new position has reached the core before the run starts.
    emit form.Find<TTrackBar>("TrackBar1")->Change();
    QCOMPARE(form.Core.TrackBar1->Position, 1);
    form.Find<QPushButton>("Button1")->click();
    for (int tick = 0; tick < 120; ++tick) {
        form.Run(&TForm1::Timer1Timer);
    }
    form.Find<QPushButton>("Button3")->click();
    form.Find<QPushButton>("Button4")->click();
    // QImage compares unequal when the formats differ, so both sides are brought to the same one
    // before they are compared.
    const QImage copy = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copy.size(), QSize(488, 408));
    QCOMPARE(copy, form.Diagram()->Picture().convertToFormat(QImage::Format_RGB32));
    // Under the track-bar panel (picture x 32..56, y 304..400) the copy holds the curve.
    int curveUnderPanel = 0;
    for (int y = 304; y <= 400; ++y) {
        for (int x = 32; x <= 56; ++x) {
            curveUnderPanel += copy.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
    }
    QVERIFY(curveUnderPanel > 0);
    // A snapshot: the curve drawn afterwards is not in it.
    form.Find<QPushButton>("Button7")->click();
    form.Run(&TForm1::Timer1Timer);
    // The picture must have changed first, otherwise an unchanged clipboard would prove nothing.
    QVERIFY(form.Diagram()->Picture().convertToFormat(QImage::Format_RGB32) != copy);
    QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == copy);
}

void TestRunControl::refusedClipboardIsReportedAndChangesNothing() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    // A known text goes in first, so that anything written to the clipboard during the refusal
    // would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    form.Find<QPushButton>("Button1")->click();
    form.Run(&TForm1::Timer1Timer);
    const QImage picture = form.Diagram()->Picture();
    int attempts = 0;
    // Stands in for the real clipboard access: it counts the calls and refuses each. The count
    // must end at one, so a refusal is not followed by another try.
    form.PutImageOnClipboard = [&attempts](const QImage&) {
        ++attempts;
        return false;
    };
    QString reported;
    // Has to be queued before the click: the modal message box runs its own event loop inside
    // click(), which returns only once the box is closed. The timer fires in that loop, reads the
    // text and accepts the box. With no box there, the text stays empty and the comparison fails.
    QTimer::singleShot(0, [&reported] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reported = box->text();
            box->accept();
        }
    });
    form.Find<QPushButton>("Button4")->click();
    QCOMPARE(attempts, 1);
    QCOMPARE(reported, QString::fromUtf8("Zwischenablage kann nicht geöffnet werden"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    QCOMPARE(form.Diagram()->Picture(), picture);
    // The pen still stands where the one tick left it and the run goes on, so the refusal touched
    // neither the curve nor the timer.
    QVERIFY(form.Core.Image1->Pen == (core::TPoint{28, 166}));
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
}

QTEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
