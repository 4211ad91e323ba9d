// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the main window. Each is a fixed sequence of calls into the model, the
// scene and the diagram; its only branches test the radio buttons and SceneRotated.
#include "Unit1.h"

#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "scene_draw.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>

using namespace orbit;

namespace {

// A turn step of the scene: 1.8 degrees.
constexpr Extended TurnStep = 0.0314159265358979323846264338327950288L; // pi/100

// The length is passed explicitly, so the conversion neither relies on a terminating null nor
// stops at one inside the text.
QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The order is fixed: CreateControls makes the controls that FormCreate reads, and the events are
// bound last so that start-up runs none of the change handlers.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent), PutImageOnClipboard(diagram::PutImageOnClipboard) {
    CreateControls();
    FormCreate();
    BindEvents();
    // A bare X server never activates the window unless it is clicked; then the activation
    // step follows the first paint of the scene instead.
    Panel1->installEventFilter(this);
}

TForm1::~TForm1() = default;

// Activation can be reported many times while the window lives; RunActivationOnce lets only the
// first through. The event still goes on to QWidget.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        RunActivationOnce();
    }
    return QWidget::event(event);
}

// A filter sees the paint before the panel does. The zero timer therefore puts the activation step
// after the current paint, and several paints may queue several calls, of which ActivationDone
// lets one act.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Paint && !ActivationDone) {
        QTimer::singleShot(0, this, [this] { RunActivationOnce(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::RunActivationOnce() {
    if (ActivationDone) {
        return;
    }
    // Set before the call, because FormActivate runs processEvents, which can deliver another
    // activation or a queued call and would otherwise enter it again.
    ActivationDone = true;
    FormActivate();
}

// --- small steps shared by the handlers ---

// Exactly one of "Kreisbahn" and "Ellipsenbahn" is checked at any time.
orbit::OrbitKind TForm1::SelectedOrbitKind() const {
    return RadioButton3->isChecked() ? OrbitKind::Circle : OrbitKind::Ellipse;
}

std::string TForm1::DecimalSeparator() const {
    return QLocale().decimalPoint().toStdString();
}

void TForm1::RefreshScene() {
    Panel1->Refresh();
}

// Besides the state, the planet's placement takes the inclination directly from ScrollBar1; the
// star's does not.
void TForm1::PlacePlanet() {
    scene::PlacePlanet(*Panel1, *Shape2, State, double(State.PlanetPos.x),
                       double(State.PlanetPos.y), double(State.BodyZ), ScrollBar1->Position());
}

void TForm1::PlaceStar() {
    scene::PlaceStar(*Shape1, State, double(State.StarPos.x), double(State.StarPos.y),
                     double(State.BodyZ));
}

void TForm1::DrawOrbitPath() {
    scene::DrawOrbitPath(*Panel1, State, SelectedOrbitKind());
}

// The disc is a square of twice the radius: a radius of 15 gives 30 by 30. Call it after
// UpdatePlanetRadius; both callers place the planet afterwards.
void TForm1::SizePlanetDisc() {
    Shape2->SetWidth(2 * State.PlanetRadius);
    Shape2->SetHeight(2 * State.PlanetRadius);
}

// The inclination and mass handlers snap the view; the frame is drawn anew only in the
// front view.
void TForm1::SnapViewAngleAndDrawFrame() {
    scene::SnapViewAngle(State);
    // SceneRotated changes when a turn starts, not when it ends, so the frame is already skipped
    // here during a forward turn.
    if (!State.SceneRotated && RadioButton1->isChecked()) {
        DrawPlaneFrame();
    }
}

void TForm1::DrawPlaneFrame() {
    scene::DrawPlaneFrame(*Panel1, State);
}

void TForm1::OrderBodies() {
    scene::OrderBodies(State, *Shape1, *Shape2);
}

// --- start-up ---

void TForm1::FormCreate() {
    ApplyDiagramScale(State, TrackBar1->value());
    ApplyEllipseParameters(State, ScrollBar3->Position(), ScrollBar4->Position());
    // Both texts are made from State, so the ellipse parameters must be applied first.
    Edit3->setText(Text(EccentricityText(State, DecimalSeparator())));
    Edit4->setText(Text(PeriastronText(State)));
    State.AngularRate = 0.004;
    State.TrueAnomaly = 0;
    State.SceneRotated = false;
    diagram::ResetDiagramPen(*Image1);
    ApplyPlanetMass(State, ScrollBar2->Position());
    UpdatePlanetRadius(State);
    // Qt paints every widget through its backing store: the window and the scene are
    // double-buffered already.
    SizePlanetDisc();
    ComputeCircularPositions(State);
    PlacePlanet();
    PlaceStar();
    SetFrameCorners(State);
    // The start-up save is made before any velocity is plotted; the later RestoreDiagram calls
    // depend on it.
    diagram::SaveDiagram(State, *Image1);
}

void TForm1::FormActivate() {
    ApplyInclination(State, ScrollBar1->Position());
    Edit1->setText(Text(InclinationText(ScrollBar1->Position())));
    Edit2->setText(Text(PlanetMassText(ScrollBar2->Position())));
    ApplyPlanetMass(State, ScrollBar2->Position());
    // Pending events, paints among them, are handled before the path is drawn onto the panel.
    QApplication::processEvents();
    DrawOrbitPath();
    Timer1->stop();
}

// --- run control ---

void TForm1::Button1Click() {
    // Start and resume share these drawing steps; only here are the diagram restored and the phase
    // and true anomaly set back to zero.
    scene::SnapViewAngle(State);
    RefreshScene();
    if (RadioButton1->isChecked()) {
        DrawPlaneFrame();
    }
    DrawOrbitPath();
    Button7->hide();
    Button3->show();
    diagram::ResetDiagramPen(*Image1);
    diagram::RestoreDiagram(State, *Image1);
    State.Phase = 0;
    State.TrueAnomaly = 0;
    // Starting a running timer again must not restart its interval.
    if (RadioButton3->isChecked() && !Timer1->isActive()) {
        Timer1->start();
    }
    if (RadioButton4->isChecked() && !Timer4->isActive()) {
        Timer4->start();
    }
}

void TForm1::Button3Click() {
    Timer1->stop();
    Timer4->stop();
    DrawOrbitPath();
    // Hide before show: both buttons occupy the same rectangle, and TFocusSuccessor notes the
    // partner on the hide event and focuses it on the show event that follows. In the reverse
    // order the focus would go elsewhere.
    Button3->hide();
    Button7->show();
}

void TForm1::Button7Click() {
    // Phase and TrueAnomaly are left alone, so the motion goes on from where it stopped.
    scene::SnapViewAngle(State);
    RefreshScene();
    if (RadioButton1->isChecked()) {
        DrawPlaneFrame();
    }
    DrawOrbitPath();
    if (RadioButton3->isChecked() && !Timer1->isActive()) {
        Timer1->start();
    }
    if (RadioButton4->isChecked() && !Timer4->isActive()) {
        Timer4->start();
    }
    Button7->hide();
    Button3->show();
}

void TForm1::Button8Click() {
    Panel3->show();
    Timer1->stop();
}

void TForm1::Button9Click() {
    Panel3->hide();
}

void TForm1::Button2Click() {
    Timer1->stop();
    close();
}

// The step comes first, so the bodies and the plotted point show the same new state. When
// WrapPhase reports a wrap, the diagram is restored and the pen reset, so the next pass starts
// without the old curve.
void TForm1::Timer1Timer() {
    StepCircularOrbit(State);
    PlacePlanet();
    PlaceStar();
    diagram::PlotVelocity(State, *Image1);
    OrderBodies();
    if (WrapPhase(State)) {
        diagram::RestoreDiagram(State, *Image1);
        diagram::ResetDiagramPen(*Image1);
    }
}

// Works like Timer1Timer, but the true anomaly is a second running value and is wrapped separately
// from the phase.
void TForm1::Timer4Timer() {
    StepEllipticOrbit(State);
    PlacePlanet();
    PlaceStar();
    diagram::PlotVelocity(State, *Image1);
    OrderBodies();
    WrapTrueAnomaly(State);
    if (WrapPhase(State)) {
        diagram::RestoreDiagram(State, *Image1);
        diagram::ResetDiagramPen(*Image1);
    }
}

// --- the diagram's own controls ---

void TForm1::TrackBar1Change() {
    // The plotted curve belongs to the old scale, so it is removed before the new one is applied.
    diagram::RestoreDiagram(State, *Image1);
    ApplyDiagramScale(State, TrackBar1->value());
}

void TForm1::Button4Click() {
    if (!PutImageOnClipboard(Image1->Picture())) {
        QMessageBox::critical(this, QStringLiteral("Sternpendel"),
                              QStringLiteral("Zwischenablage kann nicht geöffnet werden"));
    }
}

// This runs inside the panel's painting and therefore draws through the painter it is given,
// whereas the handlers draw the frame on Panel1 itself.
void TForm1::PaintBox1Paint(QPainter& canvas) {
    if (RadioButton1->isChecked()) {
        scene::DrawPlaneFrame(canvas, State);
    }
}

// --- parameters and options ---

void TForm1::ScrollBar1Change() {
    diagram::RestoreDiagram(State, *Image1);
    Edit1->setText(Text(InclinationText(ScrollBar1->Position())));
    ApplyInclination(State, ScrollBar1->Position());
    RefreshScene();
    SnapViewAngleAndDrawFrame();
    DrawOrbitPath();
    PlacePlanet();
    PlaceStar();
}

void TForm1::ScrollBar2Change() {
    diagram::RestoreDiagram(State, *Image1);
    Edit2->setText(Text(PlanetMassText(ScrollBar2->Position())));
    // Each step feeds the next: mass, then radius, then disc size, then positions. The bar's range
    // of 1 to 100 keeps a mass of zero out.
    ApplyPlanetMass(State, ScrollBar2->Position());
    UpdatePlanetRadius(State);
    SizePlanetDisc();
    RepositionAfterMassChange(State, SelectedOrbitKind());
    RefreshScene();
    SnapViewAngleAndDrawFrame();
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::ScrollBar3Change() {
    diagram::RestoreDiagram(State, *Image1);
    // Both bars are read, although only one moved, because the two parameters are applied
    // together.
    ApplyEllipseParameters(State, ScrollBar3->Position(), ScrollBar4->Position());
    Edit3->setText(Text(EccentricityText(State, DecimalSeparator())));
    RefreshScene();
    RepositionBodies(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::ScrollBar4Change() {
    diagram::RestoreDiagram(State, *Image1);
    ApplyEllipseParameters(State, ScrollBar3->Position(), ScrollBar4->Position());
    Edit4->setText(Text(PeriastronText(State)));
    RefreshScene();
    RepositionBodies(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton1Click() {
    RefreshScene();
    DrawPlaneFrame();
    RepositionAfterFrameToggle(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton2Click() {
    // RadioButton1 is already unchecked when this runs, so PaintBox1Paint leaves the frame out of
    // the repainted scene.
    RefreshScene();
    RepositionAfterFrameToggle(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton3Click() {
    diagram::RestoreDiagram(State, *Image1);
    Panel5->hide();
    // Changing the orbit kind stops the motion whichever timer drove it; it stays stopped until
    // Button1 or Button7 starts the timer of the new kind.
    Timer1->stop();
    Timer4->stop();
    ApplyEllipseParameters(State, ScrollBar3->Position(), ScrollBar4->Position());
    RefreshScene();
    ComputeCircularPositions(State);
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton4Click() {
    diagram::RestoreDiagram(State, *Image1);
    Panel5->show();
    Timer1->stop();
    Timer4->stop();
    ApplyEllipseParameters(State, ScrollBar3->Position(), ScrollBar4->Position());
    RefreshScene();
    RepositionBodies(State, OrbitKind::Ellipse);
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

// --- the turn of the scene ---

void TForm1::Button10Click() {
    State.ViewAngle = 0;
    State.SceneRotated = true;
    Image3->SetVisible(true);
    Image4->SetVisible(false);
    Button10->hide();
    Button11->show();
    // Disabled until Timer2 has finished, so that the two turn timers cannot change ViewAngle
    // against each other.
    Button11->setEnabled(false);
    Timer2->start();
}

void TForm1::Button11Click() {
    // Starting from the exact limit drops the small overshoot that the forward turn leaves in
    // ViewAngle.
    State.ViewAngle = double(HalfPi);
    State.SceneRotated = false;
    Image4->SetVisible(true);
    Image3->SetVisible(false);
    Button11->hide();
    Button10->show();
    Button10->setEnabled(false);
    Timer3->start();
}

// Draws the angle left by the previous tick; the calling timer changes it afterwards. The first
// tick thus shows the starting angle.
void TForm1::TurnStepCommon() {
    ApplyInclination(State, ScrollBar1->Position());
    RefreshScene();
    if (RadioButton1->isChecked()) {
        DrawPlaneFrame();
    }
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
    OrderBodies();
}

void TForm1::Timer2Timer() {
    TurnStepCommon();
    // The angle accumulates step by step; it is never recomputed from a tick count.
    State.ViewAngle = double(Extended(State.ViewAngle) + TurnStep);
    // From 0, steps of pi/100 pass the limit after about 50 ticks, or some 2.5 seconds at 50 ms.
    // The angle just reached has not been drawn yet, hence the refresh and path below.
    if (Extended(State.ViewAngle) > HalfPi) {
        Image3->SetVisible(false);
        Image4->SetVisible(false);
        Timer2->stop();
        // Clicks already waiting for Button11 are delivered while it is still disabled, and so
        // have no effect.
        QApplication::processEvents();
        Button11->setEnabled(true);
        RefreshScene();
        DrawOrbitPath();
    }
}

void TForm1::Timer3Timer() {
    TurnStepCommon();
    State.ViewAngle = double(Extended(State.ViewAngle) - TurnStep);
    // The limit lies one step below zero because drawing precedes the subtraction. After 50 ticks
    // the angle is about 0, and tick 51 draws it; a limit of 0 could, through rounding, end the
    // turn one tick earlier, with pi/100 as the last angle drawn.
    if (Extended(State.ViewAngle) < -TurnStep) {
        Image3->SetVisible(false);
        Image4->SetVisible(false);
        Timer3->stop();
        Button10->setEnabled(true);
    }
}
