// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter and option handlers and the turn through the desktop's widgets: a scroll bar
// runs its handler for every position a drag passes and once for a jump, a radio button
// clicked when already checked runs nothing, and what the handlers change shows in the
// widgets, the turn driven by its real timers. The handlers' steps are the core suites'.
#include "main_window.h"
#include "oracle.h"
#include "picture_image.h"
#include "shown_window.h"
#include "toolkit_texts.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QtTest>

#include <cmath>

using core::TForm1;
using support::TShownWindow;

namespace {

constexpr long double Pi = oracle::Pi;
const QRgb Silver = qRgb(192, 192, 192);

// The style's view of a scroll bar with its thumb at the position given.
QStyleOptionSlider BarOption(const QScrollBar* bar, int position) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = position;
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return option;
}

QString LongText(long double v) {
    return QString::number(double(v), 'g', 17);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

class TestHandlers : public QObject {
    Q_OBJECT
private slots:
    void massBarRunsOncePerPositionPassed_data();
    void massBarRunsOncePerPositionPassed();
    void massBarJumpIsOneChange_data();
    void massBarJumpIsOneChange();
    void choosingTheCheckedOptionRunsNothing_data();
    void choosingTheCheckedOptionRunsNothing();
    void optionsAndParametersShowInTheWidgets();
    void turnRunsOnItsTimers();
    void typedTextStaysUntilTheFieldIsWritten();
};

void TestHandlers::massBarRunsOncePerPositionPassed_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("arrow") << "arrow";
    QTest::newRow("beside the thumb") << "page";
    QTest::newRow("dragging the thumb") << "drag";
    QTest::newRow("dragging the thumb in jumps") << "jump";
}

// On the circle every run of the mass handler places the discs at the current Phase and then
// advances it by pi/600, so Phase counts the runs and the planet trails one run behind.
void TestHandlers::massBarRunsOncePerPositionPassed() {
    QFETCH(QString, gesture);
    TShownWindow shown;
    TMainWindow& form = shown.form;
    for (int tick = 0; tick < 5; ++tick) {
        form.Run(&TForm1::Timer1Timer);
    }
    const long double phase0 = oracle::L(form.Core.State.Phase);
    TScrollBar* bar = form.Find<TScrollBar>("ScrollBar2");
    const int start = bar->value();

    const QStyleOptionSlider option = BarOption(bar, bar->value());
    const auto place = [&](QStyle::SubControl part) {
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
    };
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };

    const auto checkRuns = [&]() -> QString {
        if (form.Core.ScrollBar2->Position != bar->value()) {
            return QString("the core's position %1, the bar's %2")
                .arg(form.Core.ScrollBar2->Position)
                .arg(bar->value());
        }
        const int runs = bar->value() - start;
        const long double phase = phase0 + runs * (Pi / 600);
        if (std::fabs(oracle::L(form.Core.State.Phase) - phase) > 1e-17L) {
            return QString("at %1: Phase %2 after %3 positions")
                .arg(bar->value())
                .arg(LongText(oracle::L(form.Core.State.Phase)))
                .arg(runs);
        }
        if (runs > 0) {
            const std::string off =
                oracle::BodiesOff(form.Core.State, phase - Pi / 600, 1, bar->value());
            if (!off.empty()) {
                return QString("at %1: %2").arg(bar->value()).arg(Q(off));
            }
            return Q(oracle::DiscsOff(form.Core, 0));
        }
        return {};
    };

    if (gesture == "drag" || gesture == "jump") {
        // A fast drag jumps over positions; each one passed still runs the handler once.
        const int stride = gesture == "jump" ? 20 : 1;
        QPoint at = place(QStyle::SC_ScrollBarSlider);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (int step = 0; step < 40 / stride; ++step) {
            const int before = bar->value();
            at += QPoint(stride, 0);
            mouse(QEvent::MouseMove, at, Qt::LeftButton);
            QVERIFY(stride == 1 || bar->value() - before > 1);
            const QString off = checkRuns();
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        QVERIFY(bar->value() - start > 5);
    } else {
        const QPoint at =
            place(gesture == "arrow" ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarAddPage);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        QCOMPARE(bar->value(), start + 1);
    }
    const QString off = checkRuns();
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QCOMPARE(form.Find<QLineEdit>("Edit2")->text(), QString::number(bar->value()));
}

void TestHandlers::massBarJumpIsOneChange_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("expected");
    QTest::newRow("End") << "End" << 100;
    QTest::newRow("Home") << "Home" << 1;
    QTest::newRow("Rechter Rand") << "Rechter Rand" << 100;
    QTest::newRow("Linker Rand") << "Linker Rand" << 1;
    QTest::newRow("Hierher scrollen") << "Hierher scrollen" << 60; // about, see below
}

// A key or a menu entry that moves the position in one go is one change: the mass handler
// runs once, Phase gains pi/600 once, and the planet does not leap along its orbit.
void TestHandlers::massBarJumpIsOneChange() {
    QFETCH(QString, gesture);
    QFETCH(int, expected);
    QVERIFY2(InstallGermanToolkitTexts(), "Qt's German translation is not installed");
    TShownWindow shown;
    TMainWindow& form = shown.form;
    for (int tick = 0; tick < 5; ++tick) {
        form.Run(&TForm1::Timer1Timer);
    }
    const long double phase0 = oracle::L(form.Core.State.Phase);
    TScrollBar* bar = form.Find<TScrollBar>("ScrollBar2");
    int runs = 0;
    connect(bar, &TScrollBar::Change, this, [&] { ++runs; });

    if (gesture == "End" || gesture == "Home") {
        QTest::keyClick(bar, gesture == "End" ? Qt::Key_End : Qt::Key_Home);
    } else {
        // The scroll bar's own context menu, with the entry chosen as a user would.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text() == gesture) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
            QFAIL(qPrintable("no entry " + gesture));
        });
        // "Hierher scrollen" goes to where the menu was opened: the thumb's middle there.
        const QStyleOptionSlider option = BarOption(bar, expected);
        const QPoint at =
            bar->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                .center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
    }
    if (gesture == "Hierher scrollen") {
        // Where the thumb lands depends on the style's geometry; far from where it was.
        QVERIFY2(std::abs(bar->value() - expected) <= 10,
                 qPrintable(QString::number(bar->value())));
        expected = bar->value();
    }
    QCOMPARE(bar->value(), expected);
    QCOMPARE(runs, 1);
    QCOMPARE(bar->Position(), expected);
    QCOMPARE(form.Core.ScrollBar2->Position, expected);
    QVERIFY2(std::fabs(oracle::L(form.Core.State.Phase) - (phase0 + Pi / 600)) <= 1e-17L,
             qPrintable(LongText(oracle::L(form.Core.State.Phase))));
    const std::string off = oracle::BodiesOff(form.Core.State, phase0, 1, expected);
    QVERIFY2(off.empty(), off.c_str());
    QCOMPARE(form.Find<QLineEdit>("Edit2")->text(), QString::number(expected));
}

void TestHandlers::choosingTheCheckedOptionRunsNothing_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<bool>("running");
    QTest::newRow("Kreisbahn while the circle runs") << "Kreisbahn" << false << true;
    QTest::newRow("Ellipsenbahn while the ellipse runs") << "Ellipsenbahn" << true << true;
    QTest::newRow("unsichtbar again on the ellipse") << "unsichtbar" << true << false;
    QTest::newRow("sichtbar again on the ellipse") << "sichtbar" << true << false;
}

// A radio button raises its click also when it was checked already; the window passes on only
// the one that becomes checked.
void TestHandlers::choosingTheCheckedOptionRunsNothing() {
    QFETCH(QString, option);
    QFETCH(bool, ellipse);
    QFETCH(bool, running);
    TShownWindow shown;
    TMainWindow& form = shown.form;
    QRadioButton* radio = option == "Kreisbahn"      ? form.Find<QRadioButton>("RadioButton3")
                          : option == "Ellipsenbahn" ? form.Find<QRadioButton>("RadioButton4")
                          : option == "sichtbar"     ? form.Find<QRadioButton>("RadioButton1")
                                                     : form.Find<QRadioButton>("RadioButton2");
    if (ellipse) {
        form.Find<QRadioButton>("RadioButton4")->click();
    }
    if (option == "sichtbar") {
        form.Find<QRadioButton>("RadioButton1")->click();
    }
    if (running) {
        form.Find<QPushButton>("Button1")->click();
    }
    for (int tick = 0; tick < 9; ++tick) {
        form.Run(ellipse ? &TForm1::Timer4Timer : &TForm1::Timer1Timer);
    }
    const QImage curve = form.Diagram()->Picture();
    const orbit::TOrbitState before = form.Core.State;
    const bool circleRuns = form.Find<QTimer>("Timer1")->isActive();
    const bool ellipseRuns = form.Find<QTimer>("Timer4")->isActive();
    QCOMPARE(circleRuns || ellipseRuns, running);
    QVERIFY(radio->isChecked());

    radio->click();
    QVERIFY(radio->isChecked());
    QCOMPARE(form.Find<QTimer>("Timer1")->isActive(), circleRuns);
    QCOMPARE(form.Find<QTimer>("Timer4")->isActive(), ellipseRuns);
    QCOMPARE(form.Diagram()->Picture(), curve);
    QCOMPARE(form.Core.State.TrueAnomaly, before.TrueAnomaly);
    QVERIFY(form.Core.State.PlanetPos.x == before.PlanetPos.x &&
            form.Core.State.PlanetPos.y == before.PlanetPos.y);
}

// The radio buttons and scroll bars set the core's controls, and the widgets show what the
// handlers changed: the ellipse panel, the stopped timer, the cleared curve, the frame, the
// texts.
// Text typed into an edit field changes nothing, and stays there while the run goes on, until a
// handler writes the field again (also with the text it had before the typing).
void TestHandlers::typedTextStaysUntilTheFieldIsWritten() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    QCOMPARE(form.Find<QLineEdit>("Edit1")->text(), QString("90"));
    form.Find<QPushButton>("Button1")->click();
    const orbit::TOrbitState before = form.Core.State;
    form.Find<QLineEdit>("Edit1")->setFocus(Qt::TabFocusReason);
    form.Find<QLineEdit>("Edit1")->selectAll();
    QTest::keyClicks(form.Find<QLineEdit>("Edit1"), QStringLiteral("Unsinn"));
    QTest::keyClick(form.Find<QLineEdit>("Edit2"), Qt::Key_End);
    QTest::keyClicks(form.Find<QLineEdit>("Edit2"), QStringLiteral("0"));
    QCOMPARE(form.Find<QLineEdit>("Edit1")->text(), QString("Unsinn"));
    QCOMPARE(form.Find<QLineEdit>("Edit2")->text(), QString("100"));
    for (int tick = 0; tick < 20; ++tick) {
        form.Run(&TForm1::Timer1Timer);
    }
    form.Find<QPushButton>("Button3")->click();
    QCOMPARE(form.Find<QLineEdit>("Edit1")->text(), QString("Unsinn"));
    QCOMPARE(form.Find<QLineEdit>("Edit2")->text(), QString("100"));
    QCOMPARE(form.Core.Edit1->Text, std::string("90"));
    QCOMPARE(form.Core.ScrollBar2->Position, 10);
    QCOMPARE(form.Core.State.PlanetMass, before.PlanetMass);
    QCOMPARE(form.Core.State.Inclination, before.Inclination);
    // The mass handler writes its own field only; the inclination's keeps the typed text until
    // its handler writes "90" again, the text it had.
    form.Find<TScrollBar>("ScrollBar2")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(form.Find<QLineEdit>("Edit2")->text(), QString("11"));
    QCOMPARE(form.Find<QLineEdit>("Edit1")->text(), QString("Unsinn"));
    form.Find<TScrollBar>("ScrollBar1")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    form.Find<TScrollBar>("ScrollBar1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(form.Find<QLineEdit>("Edit1")->text(), QString("90"));
}

void TestHandlers::optionsAndParametersShowInTheWidgets() {
    TShownWindow shown;
    TMainWindow& form = shown.form;
    const QImage clean = form.Diagram()->Picture();
    form.Find<QPushButton>("Button1")->click();
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
    for (int tick = 0; tick < 10; ++tick) {
        form.Run(&TForm1::Timer1Timer);
    }
    QVERIFY(form.Diagram()->Picture() != clean);
    QVERIFY(form.Find<TPanel>("Panel5")->isHidden());

    form.Find<QRadioButton>("RadioButton4")->click();
    QVERIFY(form.Core.RadioButton4->Checked && !form.Core.RadioButton3->Checked);
    QVERIFY(!form.Find<QRadioButton>("RadioButton3")->isChecked());
    QVERIFY(!form.Find<TPanel>("Panel5")->isHidden());
    QVERIFY(!form.Find<QTimer>("Timer1")->isActive() && !form.Find<QTimer>("Timer4")->isActive());
    QCOMPARE(form.Diagram()->Picture(), clean);

    form.Find<TScrollBar>("ScrollBar4")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(form.Core.ScrollBar4->Position, -313);
    QCOMPARE(form.Find<QLineEdit>("Edit4")->text(),
             QString::number(qRound(-3.13 * 180 / double(Pi) + 180)) + QString::fromUtf8("°"));
    form.Find<TScrollBar>("ScrollBar3")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(form.Core.ScrollBar3->Position, 41);
    QCOMPARE(form.Find<QLineEdit>("Edit3")->text(), QString("0.41").replace('.', QLocale().decimalPoint()));
    form.Find<TScrollBar>("ScrollBar1")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(form.Core.ScrollBar1->Position, 89);
    QCOMPARE(form.Find<QLineEdit>("Edit1")->text(), QString("89"));

    // The frame the paint box draws shows where it lies in the core's scene.
    const auto silver = [&] {
        const QImage scene = form.Scene()->Render();
        const core::TRect telescope = form.Core.Image2->Bounds();
        int count = 0;
        for (int y = 0; y < telescope.Top; ++y) {
            for (int x = 0; x < scene.width(); ++x) {
                count += scene.pixel(x, y) == Silver ? 1 : 0;
            }
        }
        return count;
    };
    QCOMPARE(silver(), 0);
    form.Find<QRadioButton>("RadioButton1")->click();
    QVERIFY(form.Core.RadioButton1->Checked && !form.Core.RadioButton2->Checked);
    QVERIFY(silver() > 200);
    QCOMPARE(form.Scene()->Render().convertToFormat(QImage::Format_RGB32),
             PictureImage(form.Core.Panel1->Surface()).convertToFormat(QImage::Format_RGB32));
    form.Find<QRadioButton>("RadioButton2")->click();
    QVERIFY(!form.Core.RadioButton1->Checked);
    QCOMPARE(silver(), 0);
}

// "Drehen" and "Zurückdrehen" through the buttons, the turn run by its own 50 ms timers.
void TestHandlers::turnRunsOnItsTimers() {
    TShownWindow shown(false);
    TMainWindow& form = shown.form;
    QCOMPARE(form.Find<QTimer>("Timer2")->interval(), 50);
    QCOMPARE(form.Find<QTimer>("Timer3")->interval(), 50);
    QCOMPARE(form.Find<QTimer>("Timer2")->interval(), form.Core.Timer2->Interval());
    QCOMPARE(form.Find<QTimer>("Timer3")->interval(), form.Core.Timer3->Interval());

    QElapsedTimer clock;
    clock.start();
    form.Find<QPushButton>("Button10")->click();
    QVERIFY(form.Find<QTimer>("Timer2")->isActive());
    QVERIFY(form.Find<QPushButton>("Button10")->isHidden());
    QVERIFY(!form.Find<QPushButton>("Button11")->isHidden() && !form.Find<QPushButton>("Button11")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(form.Find<QPushButton>("Button11")->isEnabled(), 30000);
    // 50 ticks, the first a full interval after the click.
    QVERIFY2(clock.elapsed() >= 49 * 50, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!form.Find<QTimer>("Timer2")->isActive());
    QVERIFY(form.Core.State.SceneRotated);
    QVERIFY((long double)form.Core.State.ViewAngle > Pi / 2);
    QVERIFY(std::fabs(form.Core.State.ViewAngle - 1.570796326794898) < 1e-15);

    form.Find<QPushButton>("Button11")->click();
    QVERIFY(form.Find<QTimer>("Timer3")->isActive());
    QVERIFY(form.Find<QPushButton>("Button11")->isHidden());
    QVERIFY(!form.Find<QPushButton>("Button10")->isHidden() && !form.Find<QPushButton>("Button10")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(form.Find<QPushButton>("Button10")->isEnabled(), 30000);
    QVERIFY(!form.Find<QTimer>("Timer3")->isActive());
    QVERIFY(!form.Core.State.SceneRotated);
    QVERIFY(std::fabs(form.Core.State.ViewAngle - -0.03141592653589932) < 1e-15);
}

QTEST_MAIN(TestHandlers)
#include "tst_handlers.moc"
