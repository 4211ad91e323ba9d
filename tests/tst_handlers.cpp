// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter and option handlers and the turn of the scene: what each handler clears,
// snaps, draws, repositions and advances, when the handlers run at all, and the four views.
#include "Unit1.h"
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "scene_draw.h"

#include "toolkit_texts.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <QtTest>

#include <cmath>

using namespace orbit;

namespace {

// The model's constants, written out here so that the expectations do not lean on the code.
constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr long double TurnStepL = 0.0314159265358979323846264338327950288L; // pi/100
constexpr double SideView = 1.5707963267948966;                             // nearest pi/2
const QRgb Silver = qRgb(192, 192, 192);
const QRgb Grey = qRgb(128, 128, 128);

struct TShownForm {
    TForm1 form;
    TShownForm() {
        form.show();
        QVERIFY(QTest::qWaitFor([this] { return form.Activated(); }, 10000));
        // Every tick, orbit or turn, is called by hand.
        for (QTimer* timer : {form.Timer1, form.Timer2, form.Timer3, form.Timer4}) {
            timer->setInterval(1000000);
        }
    }
};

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

enum class Control {
    Inclination,
    Mass,
    Eccentricity,
    Periastron,
    FrameOn,
    FrameOff,
    Circle,
    Ellipse
};

// Changes a scroll bar by one position the way a click on its arrow does, or clicks a radio
// button; the scroll bars that start at an end of their range move inwards.
void Trigger(TForm1& form, Control control) {
    switch (control) {
    case Control::Inclination:
        form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Control::Mass:
        form.ScrollBar2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Control::Eccentricity:
        form.ScrollBar3->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Control::Periastron:
        form.ScrollBar4->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Control::FrameOn:
        form.RadioButton1->click();
        break;
    case Control::FrameOff:
        form.RadioButton2->click();
        break;
    case Control::Circle:
        form.RadioButton3->click();
        break;
    case Control::Ellipse:
        form.RadioButton4->click();
        break;
    }
}

long double PlanetRadiusOf(int mass) {
    return 200.0L * 100 / (mass + 100);
}
long double StarRadiusOf(int mass) {
    return -200.0L * mass / (mass + 100);
}
long double FactorAt(long double e, long double nu) {
    return (1 - e) / (1 + e * std::cos(nu));
}
// One Euler step of Kepler's second law at 0.004 orbits per tick.
long double AnomalyStep(long double e, long double nu) {
    const long double k = 1 + e * std::cos(nu);
    return k * k * 2 * PiL * 0.004L / std::pow(1 - e * e, 1.5L);
}

// Empty when both bodies are where the angle and the radius factor put them.
QString BodiesOff(const TOrbitState& s, long double angle, long double factor, int mass) {
    const long double c = std::cos(angle);
    const long double n = std::sin(angle);
    const long double rp = PlanetRadiusOf(mass) * factor;
    const long double rs = StarRadiusOf(mass) * factor;
    const long double want[4] = {c * rp, n * rp, c * rs, n * rs};
    const long double got[4] = {s.PlanetPos.x, s.PlanetPos.y, s.StarPos.x, s.StarPos.y};
    for (int k = 0; k < 4; ++k) {
        if (std::fabs(want[k] - got[k]) > 1e-9L) {
            return QString("planet (%1, %2) star (%3, %4), expected (%5, %6) (%7, %8)")
                .arg(double(got[0]))
                .arg(double(got[1]))
                .arg(double(got[2]))
                .arg(double(got[3]))
                .arg(double(want[0]))
                .arg(double(want[1]))
                .arg(double(want[2]))
                .arg(double(want[3]));
        }
    }
    return {};
}

// Empty when both discs are centred on the bodies as seen at the given view angle.
QString DiscsOff(const TForm1& form, double viewAngle) {
    TOrbitState view = form.State;
    view.ViewAngle = viewAngle;
    const QPoint p = scene::ProjectPoint(view, double(view.PlanetPos.x), double(view.PlanetPos.y),
                                         double(view.BodyZ));
    const QPoint s = scene::ProjectPoint(view, double(view.StarPos.x), double(view.StarPos.y),
                                         double(view.BodyZ));
    const int r = view.PlanetRadius;
    const QRect planet(p - QPoint(r, r), QSize(2 * r, 2 * r));
    const QRect star(s - QPoint(30, 30), QSize(60, 60));
    const auto text = [](QRect b) {
        return QString("(%1,%2 %3x%4)").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
    };
    if (form.Shape2->Bounds() != planet || form.Shape1->Bounds() != star) {
        return QString("planet %1 star %2, expected %3 %4")
            .arg(text(form.Shape2->Bounds()), text(form.Shape1->Bounds()), text(planet),
                 text(star));
    }
    return {};
}

// The scene as shown, except that the paint handler draws no frame for this one picture
// ("sichtbar" is taken back without running its handler): what is silver then was drawn
// directly.
QImage SceneWithoutPaintedFrame(TForm1& form) {
    const bool visible = form.RadioButton1->isChecked();
    const QSignalBlocker on(form.RadioButton1);
    const QSignalBlocker off(form.RadioButton2);
    form.RadioButton2->setChecked(true);
    QImage scene = form.Panel1->Render();
    if (visible) {
        form.RadioButton1->setChecked(true);
    }
    return scene;
}

struct TFrameMatch {
    int matched = 0;  // silver where the frame of the current view lies
    int stray = 0;    // silver anywhere else
    int expected = 0; // pixels of the frame of the current view
};

TFrameMatch DirectFrame(TForm1& form) {
    const QImage scene = SceneWithoutPaintedFrame(form);
    QImage alone(scene.size(), QImage::Format_RGB32);
    alone.fill(Qt::black);
    {
        QPainter painter(&alone);
        TOrbitState copy = form.State;
        scene::DrawPlaneFrame(painter, copy);
    }
    // The telescope's lettering is silver too.
    const QRect telescope = form.Image2->Bounds();
    TFrameMatch match;
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            if (telescope.contains(x, y)) {
                continue;
            }
            const bool shown = scene.pixel(x, y) == Silver;
            const bool frame = alone.pixel(x, y) == Silver;
            match.expected += frame ? 1 : 0;
            match.matched += shown && frame ? 1 : 0;
            match.stray += shown && !frame ? 1 : 0;
        }
    }
    return match;
}

struct TPathCount {
    int shown = 0;
    int considered = 0;
};

// The dots of the whole orbit path of the given kind that the scene shows, among those no
// disc covers or covered before the handler (a moved disc wipes its old and new place).
TPathCount PathDots(TForm1& form, OrbitKind kind, const QList<QRect>& covered) {
    const QImage scene = form.Panel1->Render();
    const TOrbitState& s = form.State;
    const scene::TProjection projection(s);
    const long double radius = s.PlanetOrbitRadius;
    const long double e = s.Eccentricity;
    TPathCount count;
    double t = 0;
    do {
        double x;
        double y;
        if (kind == OrbitKind::Circle) {
            x = double(std::cos(static_cast<long double>(t)) * radius);
            y = double(std::sin(static_cast<long double>(t)) * radius);
            t = double(t + PiL / 400);
        } else {
            const double r =
                double((1 / (e + 1)) * (1 - e * e) / (std::cos((long double)t) * e + 1));
            const long double a = (long double)t + s.PeriastronAngle;
            x = double(std::cos(a) * (radius * r));
            y = double(std::sin(a) * (radius * r));
            t = double(t + 0.002L);
        }
        const QPoint p = projection.Project(x, y, 0);
        bool hidden = !scene.rect().contains(p);
        for (const QRect& r : covered) {
            hidden = hidden || r.contains(p);
        }
        if (!hidden) {
            ++count.considered;
            count.shown += scene.pixel(p) == Grey ? 1 : 0;
        }
    } while (!(t > 6.283L));
    return count;
}

enum class OwnFrame { Never, FrontViewOnly, Always };

struct THandler {
    const char* name;
    bool clears;
    bool snaps;
    OwnFrame frame;
    bool advancesPhase;  // by pi/600 on the circle, pi/200 on the ellipse
    bool stepsOnEllipse; // one step of true anomaly
    bool newFactor;      // radius factor recomputed on the ellipse
};

// Indexed by Control.
const THandler Handlers[] = {
    {"ScrollBar1Change", true, true, OwnFrame::FrontViewOnly, false, false, false},
    {"ScrollBar2Change", true, true, OwnFrame::FrontViewOnly, true, false, false},
    {"ScrollBar3Change", true, false, OwnFrame::Never, false, false, true},
    {"ScrollBar4Change", true, false, OwnFrame::Never, false, false, true},
    {"RadioButton1Click", false, false, OwnFrame::Always, false, true, true},
    {"RadioButton2Click", false, false, OwnFrame::Never, false, true, true},
    {"RadioButton3Click", true, false, OwnFrame::Never, false, false, false},
    {"RadioButton4Click", true, false, OwnFrame::Never, false, false, true},
};

QString LongText(long double v) {
    return QString::number(double(v), 'g', 17);
}

// Which view the turn controls show: the flag, the running turn timer, the arrow picture and
// the two buttons.
QString ViewLook(const TForm1& form) {
    const auto button = [](const QPushButton* b) {
        return b->isHidden() ? QString("hidden") : b->isEnabled() ? QString("on") : QString("off");
    };
    const QString timer = form.Timer2->isActive()   ? QString(form.Timer3->isActive() ? "2+3" : "2")
                          : form.Timer3->isActive() ? QString("3")
                                                    : QString("-");
    const QString arrow = form.Image3->Visible()   ? QString(form.Image4->Visible() ? "3+4" : "3")
                          : form.Image4->Visible() ? QString("4")
                                                   : QString("-");
    return QString("rotated=%1 timer=%2 arrow=%3 Drehen=%4 Zurueck=%5")
        .arg(int(form.State.SceneRotated))
        .arg(timer, arrow, button(form.Button10), button(form.Button11));
}

} // namespace

Q_DECLARE_METATYPE(Control)

class TestHandlers : public QObject {
    Q_OBJECT
private slots:
    void handlersSideBySide_data();
    void handlersSideBySide();
    void massBarRunsOncePerPositionPassed_data();
    void massBarRunsOncePerPositionPassed();
    void massBarJumpIsOneChange_data();
    void massBarJumpIsOneChange();
    void choosingTheCheckedOptionRunsNothing_data();
    void choosingTheCheckedOptionRunsNothing();
    void frameToggleCarriesTheAnomalyPastTwoPi();
    void massChangeOnTheEllipseKeepsTheRadiusFactor();
    void orbitKindStopsTheRunAndKeepsTheButtons_data();
    void orbitKindStopsTheRunAndKeepsTheButtons();
    void turnToTheSideAndBack();
    void snapDuringATurnEndsIt_data();
    void snapDuringATurnEndsIt();
    void turnTicksLeaveTheDiagramAlone_data();
    void turnTicksLeaveTheDiagramAlone();
};

void TestHandlers::handlersSideBySide_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<bool>("rotated");
    for (int c = 0; c < 8; ++c) {
        const auto control = Control(c);
        for (const bool ellipse : {false, true}) {
            // The orbit-kind handlers see only the kind they switch to.
            if ((control == Control::Circle && ellipse) ||
                (control == Control::Ellipse && !ellipse)) {
                continue;
            }
            for (const bool rotated : {false, true}) {
                QTest::addRow("%s %s %s", Handlers[c].name, ellipse ? "ellipse" : "circle",
                              rotated ? "side" : "front")
                    << control << ellipse << rotated;
            }
        }
    }
}

void TestHandlers::handlersSideBySide() {
    QFETCH(Control, control);
    QFETCH(bool, ellipse);
    QFETCH(bool, rotated);
    const THandler& handler = Handlers[int(control)];
    TShownForm shown;
    TForm1& form = shown.form;
    const QImage clean = form.Image1->Picture();

    // Every row leaves a true anomaly behind, so that a reset of it would show.
    form.RadioButton4->click();
    for (int tick = 0; tick < 7; ++tick) {
        form.Timer4Timer();
    }
    const bool ellipseBefore =
        control == Control::Circle || (control != Control::Ellipse && ellipse);
    if (!ellipseBefore) {
        form.RadioButton3->click();
    }
    if (control != Control::FrameOn) {
        form.RadioButton1->click();
    }
    for (int tick = 0; tick < 9; ++tick) {
        ellipseBefore ? form.Timer4Timer() : form.Timer1Timer();
    }
    const QImage curve = form.Image1->Picture();
    QVERIFY(curve != clean);
    form.State.SceneRotated = rotated;
    form.State.ViewAngle = 0.3;
    form.State.RadialVelocity = -777;
    // A factor left over from an earlier state (as after "Start" or an eccentricity change on
    // the circle), so that whether a handler recomputes it shows.
    form.State.RadiusFactor = 0.5;
    const TOrbitState before = form.State;
    const QPoint pen = form.Image1->Pen;
    const QList<QRect> discsBefore{form.Shape1->Bounds(), form.Shape2->Bounds()};

    Trigger(form, control);
    const TOrbitState& after = form.State;
    QCOMPARE(form.RadioButton4->isChecked(), ellipse);

    QCOMPARE(form.Image1->Picture(), handler.clears ? clean : curve);
    QCOMPARE(form.Image1->Pen, pen);
    QCOMPARE(after.ViewAngle, handler.snaps ? (rotated ? SideView : 0.0) : 0.3);
    QCOMPARE(after.RadialVelocity, -777.0);

    const long double phaseStep = handler.advancesPhase ? (ellipse ? PiL / 200 : PiL / 600) : 0.0L;
    QVERIFY2(
        std::fabs(after.Phase - (before.Phase + phaseStep)) <= 1e-18L,
        qPrintable(QString("Phase %1, was %2").arg(LongText(after.Phase), LongText(before.Phase))));

    const long double e = form.ScrollBar3->value() / 100.0L;
    const long double w = form.ScrollBar4->value() / 100.0L;
    const long double nu =
        before.TrueAnomaly +
        (handler.stepsOnEllipse && ellipse ? AnomalyStep(e, before.TrueAnomaly) : 0.0L);
    QVERIFY2(
        std::fabs(after.TrueAnomaly - nu) <= 1e-12L,
        qPrintable(QString("TrueAnomaly %1, expected %2").arg(after.TrueAnomaly).arg(double(nu))));
    const long double factor =
        handler.newFactor && ellipse ? FactorAt(e, nu) : (long double)before.RadiusFactor;
    QVERIFY2(
        std::fabs(after.RadiusFactor - factor) <= 1e-12L,
        qPrintable(
            QString("RadiusFactor %1, expected %2").arg(after.RadiusFactor).arg(double(factor))));

    if (control == Control::Inclination) {
        // Only projected anew.
        QVERIFY(after.PlanetPos.x == before.PlanetPos.x && after.PlanetPos.y == before.PlanetPos.y);
        QVERIFY(after.StarPos.x == before.StarPos.x && after.StarPos.y == before.StarPos.y);
    } else {
        const QString off = ellipse ? BodiesOff(after, nu + w, factor, form.ScrollBar2->value())
                                    : BodiesOff(after, before.Phase, 1, form.ScrollBar2->value());
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
    const QString discs = DiscsOff(form, after.ViewAngle);
    QVERIFY2(discs.isEmpty(), qPrintable(discs));

    const TPathCount path =
        PathDots(form, ellipse ? OrbitKind::Ellipse : OrbitKind::Circle,
                 discsBefore + QList<QRect>{form.Shape1->Bounds(), form.Shape2->Bounds()});
    // Seen from the side, the face-on circle folds onto a line and many dots coincide.
    QVERIFY2(path.considered > 300 && path.shown == path.considered,
             qPrintable(QString("%1 of %2 path dots").arg(path.shown).arg(path.considered)));

    const bool ownFrame =
        handler.frame == OwnFrame::Always || (handler.frame == OwnFrame::FrontViewOnly && !rotated);
    const TFrameMatch frame = DirectFrame(form);
    if (ownFrame) {
        // Moved discs wipe some of it and the path dots lie over it.
        QVERIFY2(frame.stray == 0 && frame.matched * 2 > frame.expected,
                 qPrintable(QString("direct frame: %1 of %2 pixels, %3 elsewhere")
                                .arg(frame.matched)
                                .arg(frame.expected)
                                .arg(frame.stray)));
    } else {
        QVERIFY2(frame.matched + frame.stray == 0,
                 qPrintable(
                     QString("%1 silver pixels drawn directly").arg(frame.matched + frame.stray)));
    }

    switch (control) {
    case Control::Inclination:
        QCOMPARE(form.Edit1->text(), QString::number(form.ScrollBar1->value()));
        break;
    case Control::Mass:
        QCOMPARE(form.Edit2->text(), QString::number(form.ScrollBar2->value()));
        break;
    case Control::Eccentricity:
        QCOMPARE(form.Edit3->text(),
                 QString::number(double(e)).replace('.', QLocale().decimalPoint()));
        break;
    case Control::Periastron:
        QCOMPARE(form.Edit4->text(),
                 QString::number(qRound(double(w * 180 / PiL + 180))) + QString::fromUtf8("°"));
        break;
    default:
        break;
    }
}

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
    TShownForm shown;
    TForm1& form = shown.form;
    // Not run while the window was loaded.
    QVERIFY(form.State.Phase == 0);
    for (int tick = 0; tick < 5; ++tick) {
        form.Timer1Timer();
    }
    const long double phase0 = form.State.Phase;
    QScrollBar* bar = form.ScrollBar2;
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
        const int runs = bar->value() - start;
        const long double phase = phase0 + runs * (PiL / 600);
        if (std::fabs(form.State.Phase - phase) > 1e-17L) {
            return QString("at %1: Phase %2 after %3 positions")
                .arg(bar->value())
                .arg(LongText(form.State.Phase))
                .arg(runs);
        }
        if (runs > 0) {
            const QString off = BodiesOff(form.State, phase - PiL / 600, 1, bar->value());
            if (!off.isEmpty()) {
                return QString("at %1: %2").arg(bar->value()).arg(off);
            }
            return DiscsOff(form, 0);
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
    QCOMPARE(form.Edit2->text(), QString::number(bar->value()));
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
    TShownForm shown;
    TForm1& form = shown.form;
    for (int tick = 0; tick < 5; ++tick) {
        form.Timer1Timer();
    }
    const long double phase0 = form.State.Phase;
    TScrollBar* bar = form.ScrollBar2;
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
    QVERIFY2(std::fabs(form.State.Phase - (phase0 + PiL / 600)) <= 1e-17L,
             qPrintable(LongText(form.State.Phase)));
    const QString off = BodiesOff(form.State, phase0, 1, expected);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QCOMPARE(form.Edit2->text(), QString::number(expected));
}

void TestHandlers::choosingTheCheckedOptionRunsNothing_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<bool>("running");
    QTest::newRow("Kreisbahn while the circle runs") << Control::Circle << false << true;
    QTest::newRow("Ellipsenbahn while the ellipse runs") << Control::Ellipse << true << true;
    QTest::newRow("unsichtbar again on the ellipse") << Control::FrameOff << true << false;
    QTest::newRow("sichtbar again on the ellipse") << Control::FrameOn << true << false;
}

void TestHandlers::choosingTheCheckedOptionRunsNothing() {
    QFETCH(Control, control);
    QFETCH(bool, ellipse);
    QFETCH(bool, running);
    TShownForm shown;
    TForm1& form = shown.form;
    if (ellipse) {
        form.RadioButton4->click();
    }
    if (control == Control::FrameOn) {
        form.RadioButton1->click();
    }
    if (running) {
        form.Button1->click();
    }
    for (int tick = 0; tick < 9; ++tick) {
        ellipse ? form.Timer4Timer() : form.Timer1Timer();
    }
    const QImage curve = form.Image1->Picture();
    const TOrbitState before = form.State;
    const bool circleRuns = form.Timer1->isActive();
    const bool ellipseRuns = form.Timer4->isActive();
    QCOMPARE(circleRuns || ellipseRuns, running);

    Trigger(form, control);
    QCOMPARE(form.Timer1->isActive(), circleRuns);
    QCOMPARE(form.Timer4->isActive(), ellipseRuns);
    QCOMPARE(form.Image1->Picture(), curve);
    QCOMPARE(form.State.TrueAnomaly, before.TrueAnomaly);
    QVERIFY(form.State.PlanetPos.x == before.PlanetPos.x &&
            form.State.PlanetPos.y == before.PlanetPos.y);
}

// The toggles step the ellipse without wrapping; only the next tick wraps, to exactly 0.
void TestHandlers::frameToggleCarriesTheAnomalyPastTwoPi() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.RadioButton4->click();
    form.Button1->click();
    while (form.State.TrueAnomaly + AnomalyStep(0.4L, form.State.TrueAnomaly) <= 2 * PiL) {
        form.Timer4Timer();
    }
    const long double phase = form.State.Phase;
    form.RadioButton1->click();
    QVERIFY(form.State.TrueAnomaly > 2 * PiL);
    const double past = form.State.TrueAnomaly;
    form.RadioButton2->click();
    QVERIFY(form.State.TrueAnomaly > past);
    QVERIFY(form.State.Phase == phase);
    form.Timer4Timer();
    QCOMPARE(form.State.TrueAnomaly, 0.0);
}

// After "Start" the true anomaly is 0 again while the radius factor is still the one of the
// last tick; a mass change uses that factor as it is.
void TestHandlers::massChangeOnTheEllipseKeepsTheRadiusFactor() {
    TShownForm shown;
    TForm1& form = shown.form;
    form.RadioButton4->click();
    form.Button1->click();
    for (int tick = 0; tick < 60; ++tick) {
        form.Timer4Timer();
    }
    form.Button1->click();
    const double factor = form.State.RadiusFactor;
    QVERIFY(std::fabs(factor - FactorAt(0.4L, 0)) > 0.1L);
    form.ScrollBar2->setValue(form.ScrollBar2->value() + 1);
    QCOMPARE(form.State.TrueAnomaly, 0.0);
    QCOMPARE(form.State.RadiusFactor, factor);
    const QString off =
        BodiesOff(form.State, form.ScrollBar4->value() / 100.0L, factor, form.ScrollBar2->value());
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QVERIFY(std::fabs(form.State.Phase - PiL / 200) <= 1e-18L);
}

void TestHandlers::orbitKindStopsTheRunAndKeepsTheButtons_data() {
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<QString>("run");
    for (const bool ellipse : {false, true}) {
        for (const char* run : {"ready", "running", "paused"}) {
            QTest::addRow("%s %s, switched", ellipse ? "ellipse" : "circle", run)
                << ellipse << QString(run);
        }
    }
}

void TestHandlers::orbitKindStopsTheRunAndKeepsTheButtons() {
    QFETCH(bool, ellipse);
    QFETCH(QString, run);
    TShownForm shown;
    TForm1& form = shown.form;
    QVERIFY(form.Panel5->isHidden());
    if (ellipse) {
        form.RadioButton4->click();
    }
    QCOMPARE(form.Panel5->isHidden(), !ellipse);
    if (run != "ready") {
        form.Button1->click();
        for (int tick = 0; tick < 20; ++tick) {
            ellipse ? form.Timer4Timer() : form.Timer1Timer();
        }
    }
    if (run == "paused") {
        form.Button3->click();
    }
    QCOMPARE(form.Timer1->isActive() || form.Timer4->isActive(), run == "running");
    const bool stopShown = !form.Button3->isHidden();
    const bool weiterShown = !form.Button7->isHidden();

    (ellipse ? form.RadioButton3 : form.RadioButton4)->click();
    QVERIFY(!form.Timer1->isActive());
    QVERIFY(!form.Timer4->isActive());
    QCOMPARE(!form.Button3->isHidden(), stopShown);
    QCOMPARE(!form.Button7->isHidden(), weiterShown);
    QCOMPARE(form.Panel5->isHidden(), ellipse);
    // No position is carried over: the circle takes the angle Phase, the ellipse its own
    // true anomaly.
    const long double nu = form.State.TrueAnomaly;
    const QString off =
        ellipse
            ? BodiesOff(form.State, form.State.Phase, 1, form.ScrollBar2->value())
            : BodiesOff(form.State, nu + form.ScrollBar4->value() / 100.0L,
                        FactorAt(form.ScrollBar3->value() / 100.0L, nu), form.ScrollBar2->value());
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

void TestHandlers::turnToTheSideAndBack() {
    TShownForm shown;
    TForm1& form = shown.form;
    const QString front = "rotated=0 timer=- arrow=- Drehen=on Zurueck=hidden";
    const QString turning = "rotated=1 timer=2 arrow=3 Drehen=hidden Zurueck=off";
    const QString side = "rotated=1 timer=- arrow=- Drehen=hidden Zurueck=on";
    const QString turningBack = "rotated=0 timer=3 arrow=4 Drehen=off Zurueck=hidden";
    QCOMPARE(ViewLook(form), front);
    // A planet off the x axis, so that every step of the view moves it.
    for (int tick = 0; tick < 30; ++tick) {
        form.Timer1Timer();
    }

    form.Button10->click();
    QCOMPARE(form.State.ViewAngle, 0.0);
    double view = 0; // as the turn accumulates it
    int ticks = 0;
    while (form.Timer2->isActive() && ticks < 60) {
        QCOMPARE(ViewLook(form), turning);
        form.Timer2Timer();
        ++ticks;
        // Each tick places the discs at the view before its own step.
        const QString discs = DiscsOff(form, view);
        QVERIFY2(discs.isEmpty(), qPrintable(QString("tick %1: %2").arg(ticks).arg(discs)));
        view = double(view + TurnStepL);
    }
    QCOMPARE(ticks, 50);
    QCOMPARE(ViewLook(form), side);
    // Accumulated in extended precision, each sum stored as a double.
    QVERIFY2(form.State.ViewAngle == view, qPrintable(LongText(form.State.ViewAngle)));
    QVERIFY(std::fabs(form.State.ViewAngle - 1.570796326794898) < 1e-15);
    QVERIFY((long double)form.State.ViewAngle > orbit::HalfPi);
    // The discs stay where the 49-step view put them.
    QVERIFY(!DiscsOff(form, form.State.ViewAngle).isEmpty());

    form.Button11->click();
    QCOMPARE(form.State.ViewAngle, SideView);
    view = SideView;
    ticks = 0;
    while (form.Timer3->isActive() && ticks < 60) {
        QCOMPARE(ViewLook(form), turningBack);
        form.Timer3Timer();
        ++ticks;
        const QString discs = DiscsOff(form, view);
        QVERIFY2(discs.isEmpty(), qPrintable(QString("tick %1: %2").arg(ticks).arg(discs)));
        view = double(view - TurnStepL);
    }
    QCOMPARE(ticks, 51);
    QCOMPARE(ViewLook(form), front);
    // Accumulated in extended precision, each sum stored as a double.
    QVERIFY2(form.State.ViewAngle == view, qPrintable(LongText(form.State.ViewAngle)));
    QVERIFY(std::fabs(form.State.ViewAngle - -0.03141592653589932) < 1e-15);
    QVERIFY((long double)form.State.ViewAngle < -TurnStepL);
}

void TestHandlers::snapDuringATurnEndsIt_data() {
    QTest::addColumn<bool>("forward");
    QTest::addColumn<Control>("control");
    QTest::newRow("inclination, turning to the side") << true << Control::Inclination;
    QTest::newRow("mass, turning to the side") << true << Control::Mass;
    QTest::newRow("inclination, turning back") << false << Control::Inclination;
    QTest::newRow("mass, turning back") << false << Control::Mass;
}

void TestHandlers::snapDuringATurnEndsIt() {
    QFETCH(bool, forward);
    QFETCH(Control, control);
    TShownForm shown;
    TForm1& form = shown.form;
    for (int tick = 0; tick < 30; ++tick) {
        form.Timer1Timer();
    }
    form.Button10->click();
    if (!forward) {
        while (form.Timer2->isActive()) {
            form.Timer2Timer();
        }
        form.Button11->click();
    }
    QTimer* turn = forward ? form.Timer2 : form.Timer3;
    for (int tick = 0; tick < 10; ++tick) {
        forward ? form.Timer2Timer() : form.Timer3Timer();
    }
    QVERIFY(turn->isActive());

    Trigger(form, control);
    const double target = forward ? SideView : 0.0;
    QCOMPARE(form.State.ViewAngle, target);
    forward ? form.Timer2Timer() : form.Timer3Timer();
    QVERIFY(!turn->isActive());
    const QString discs = DiscsOff(form, target);
    QVERIFY2(discs.isEmpty(), qPrintable(discs));
    QCOMPARE(form.State.ViewAngle, double(target + (forward ? TurnStepL : -TurnStepL)));
    QVERIFY((forward ? form.Button11 : form.Button10)->isEnabled());
}

void TestHandlers::turnTicksLeaveTheDiagramAlone_data() {
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<bool>("running");
    QTest::newRow("circle stopped") << false << false;
    QTest::newRow("circle running") << false << true;
    QTest::newRow("ellipse running") << true << true;
}

void TestHandlers::turnTicksLeaveTheDiagramAlone() {
    QFETCH(bool, ellipse);
    QFETCH(bool, running);
    TShownForm shown;
    TForm1& form = shown.form;
    if (ellipse) {
        form.RadioButton4->click();
    }
    form.Button1->click();
    const auto orbitTick = [&] { ellipse ? form.Timer4Timer() : form.Timer1Timer(); };
    for (int tick = 0; tick < 5; ++tick) {
        orbitTick();
    }
    if (!running) {
        form.Button3->click();
    }
    form.Button10->click();
    int ticks = 0;
    while (form.Timer2->isActive() && ticks < 60) {
        if (running) {
            orbitTick();
        }
        // A cleared curve would show even a segment of no length, drawn at the pen.
        if (ticks % 3 == 1) {
            form.ScrollBar3->setValue(form.ScrollBar3->value() + 1);
        }
        const QImage picture = form.Image1->Picture();
        const QPoint pen = form.Image1->Pen;
        const long double phase = form.State.Phase;
        const double velocity = form.State.RadialVelocity;
        form.Timer2Timer();
        ++ticks;
        QCOMPARE(form.Image1->Picture(), picture);
        QCOMPARE(form.Image1->Pen, pen);
        QVERIFY(form.State.Phase == phase);
        QCOMPARE(form.State.RadialVelocity, velocity);
    }
    QCOMPARE(ticks, 50);
    QCOMPARE(ellipse ? form.Timer4->isActive() : form.Timer1->isActive(), running);
}

QTEST_MAIN(TestHandlers)
#include "tst_handlers.moc"
