// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the main window. Each is a fixed sequence of calls into the model, the
// scene and the diagram; its only branches test the radio buttons and SceneRotated.
#include "form.h"

#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "pictures.h"
#include "scene_draw.h"

#include <stdexcept>
#include <utility>

namespace core {

// Row is a reference into the layout table, so the table must outlive the control. A timer starts
// disabled, that is, not ticking, until a handler calls Enable; a control of another kind starts
// enabled. A row without a caption gives an empty text.
TControl::TControl(const TLayoutRow& entry)
    : Row(entry), Visible(!entry.Hidden), Enabled(entry.Kind != TControlKind::Timer),
      Text(entry.Caption.value_or(std::string())), Position(entry.Position),
      Checked(entry.Checked) {}

} // namespace core

namespace core::inline STERNPENDEL_EXTENDED_ABI {

using namespace orbit;

namespace {

// A turn step of the scene: 1.8 degrees.
constexpr Extended TurnStep = 0.0314159265358979323846264338327950288L; // pi/100

// A missing picture throws with the control's and the picture's names, so callers need no null
// test. The result refers to the shared picture and must not be drawn on.
const TSurface& PictureOf(const TLayoutRow& entry) {
    const TSurface* picture = PictureNamed(entry.Picture);
    if (picture == nullptr) {
        throw std::runtime_error("no picture for " + entry.Name + ": " + entry.Picture);
    }
    return *picture;
}

// Picks the rows whose parent is the scene panel, in table order. A kind the scene cannot draw
// throws, so a wrong layout table stops the program at start-up.
std::unique_ptr<TScene> MakeScene() {
    const TLayoutRow& panel = OnlyRowOf(TControlKind::Scene);
    auto scene = std::make_unique<TScene>(panel.Bounds.Width, panel.Bounds.Height);
    for (const TLayoutRow& entry : Layout()) {
        if (entry.Parent != panel.Name) {
            continue;
        }
        // Set by each case that breaks; the default case throws, so the pointer is not null when
        // its visibility is set below.
        TSceneChild* child = nullptr;
        switch (entry.Kind) {
        case TControlKind::Shape:
            // A shape without colours of its own gets a white fill and black ink.
            child =
                &scene->AddShape(entry.Name, entry.Bounds, entry.Fill.value_or(Rgb(255, 255, 255)),
                                 entry.Ink.value_or(Rgb(0, 0, 0)));
            break;
        case TControlKind::PaintBox:
            child = &scene->AddPaintBox(entry.Name, entry.Bounds);
            break;
        case TControlKind::Image:
            child = &scene->AddImage(entry.Name, entry.Bounds, PictureOf(entry));
            break;
        default:
            throw std::runtime_error("the scene cannot hold " + entry.Name);
        }
        child->SetVisible(!entry.Hidden);
    }
    return scene;
}

// The size comes from the layout row and not from the picture, so the two may differ; the picture
// is moved in and belongs to the diagram from then on.
std::unique_ptr<TDiagram> MakeDiagram() {
    const TLayoutRow& entry = OnlyRowOf(TControlKind::Diagram);
    // The diagram draws on a copy of its own; the shared picture need not be kept beside it.
    TSurface picture = FreshPictureNamed(entry.Picture);
    if (picture.IsNull()) {
        throw std::runtime_error("no picture for " + entry.Name + ": " + entry.Picture);
    }
    return std::make_unique<TDiagram>(entry.Bounds.Width, entry.Bounds.Height, std::move(picture));
}

} // namespace

// The order matters: the controls and surfaces must exist before the named pointers are looked up,
// and the pointers before FormCreate, which works through them.
TForm1::TForm1(TFrontEnd& frontEnd) : FrontEnd(frontEnd) {
    const std::string& sceneName = OnlyRowOf(TControlKind::Scene).Name;
    for (const TLayoutRow& entry : Layout()) {
        const bool drawn = entry.Kind == TControlKind::Scene || entry.Parent == sceneName ||
                           entry.Kind == TControlKind::Diagram;
        // Each row gets an entry, null for what is drawn as pixels, so that the index here stays
        // the row's index in Layout().
        RowControls.push_back(nullptr);
        if (!drawn) {
            // The list owns the controls through pointers, so their addresses hold while it grows,
            // and the raw pointers in RowControls and the named members stay valid.
            ControlList.push_back(std::make_unique<TControl>(entry));
            RowControls.back() = ControlList.back().get();
        }
    }
    WireEvents();
    Scene = MakeScene();
    Diagram = MakeDiagram();
    // At load the scene shows its children only: hiding the hidden ones was part of building.
    Scene->Refresh();
    // Both lookups throw on an unknown name, so the handlers can use the named members without
    // testing for null.
    const auto child = [this](std::string_view name) {
        TSceneChild* found = Scene->Child(name);
        if (found == nullptr) {
            throw std::runtime_error("no scene child " + std::string(name));
        }
        return found;
    };
    const auto control = [this](std::string_view name) {
        TControl* found = Control(name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + std::string(name));
        }
        return found;
    };
    Panel1 = Scene.get();
    Shape2 = child("Shape2");
    Shape1 = child("Shape1");
    PaintBox1 = child("PaintBox1");
    Timer1 = control("Timer1");
    Image1 = Diagram.get();
    Panel2 = control("Panel2");
    Button1 = control("Button1");
    Button3 = control("Button3");
    Button2 = control("Button2");
    ScrollBar2 = control("ScrollBar2");
    ScrollBar1 = control("ScrollBar1");
    Edit1 = control("Edit1");
    Edit2 = control("Edit2");
    Image2 = child("Image2");
    Label1 = control("Label1");
    Label2 = control("Label2");
    Label3 = control("Label3");
    Label4 = control("Label4");
    Button7 = control("Button7");
    Button8 = control("Button8");
    Panel3 = control("Panel3");
    Button9 = control("Button9");
    Button10 = control("Button10");
    Button11 = control("Button11");
    Timer2 = control("Timer2");
    Timer3 = control("Timer3");
    Label5 = control("Label5");
    Image3 = child("Image3");
    Image4 = child("Image4");
    Image5 = control("Image5");
    Label6 = control("Label6");
    RadioButton1 = control("RadioButton1");
    RadioButton2 = control("RadioButton2");
    Label7 = control("Label7");
    Shape3 = control("Shape3");
    Shape4 = control("Shape4");
    Timer4 = control("Timer4");
    Panel4 = control("Panel4");
    RadioButton3 = control("RadioButton3");
    RadioButton4 = control("RadioButton4");
    Panel5 = control("Panel5");
    ScrollBar3 = control("ScrollBar3");
    ScrollBar4 = control("ScrollBar4");
    Label8 = control("Label8");
    Label9 = control("Label9");
    Edit3 = control("Edit3");
    Edit4 = control("Edit4");
    Panel6 = control("Panel6");
    TrackBar1 = control("TrackBar1");
    Button4 = control("Button4");
    Label10 = control("Label10");
    // Capturing this is sound because the form cannot be copied and owns the scene that holds the
    // callback.
    PaintBox1->OnPaint = [this](TSurface& canvas, const TRect& clip) {
        return PaintBox1Paint(canvas, clip);
    };
    // The front end builds its widgets from the layout table: that is what it shows at first.
    for (std::size_t row = 0; row < RowControls.size(); ++row) {
        if (const TControl* control = RowControls[row]) {
            // Both counters start at 0, as in a fresh control. FormCreate then writes Edit3 once,
            // which makes its TextWrites 1 against the 0 kept here, and so the write counts as a
            // change.
            Shown.push_back({control->Visible, control->Enabled, control->Checked,
                             control->Position, 0, 0});
        } else {
            // A placeholder for a row without a TControl keeps Shown indexed by row.
            Shown.emplace_back();
        }
    }
    // Comes after Shown is filled, so that what this step changes still differs from what the
    // front end shows.
    FormCreate();
}

TForm1::~TForm1() = default;

TControl* TForm1::Control(std::string_view name) const {
    for (const auto& control : ControlList) {
        if (control->Row.Name == name) {
            return control.get();
        }
    }
    return nullptr;
}

void TForm1::Activate() {
    if (ActivationDone) {
        return;
    }
    // Set before the call: FormActivate lets pending events run, and a second activation among
    // them must find the step already taken.
    ActivationDone = true;
    FormActivate();
}

// Changes only the checked flags; running the click handler is left to the caller, who learns from
// the result whether there is a change to handle.
bool TForm1::CheckRadio(TControl& radio) {
    if (radio.Checked) {
        return false;
    }
    // The buttons of one parent form one group.
    for (const auto& control : ControlList) {
        if (control->Row.Kind == TControlKind::Radio && control->Row.Parent == radio.Row.Parent) {
            // One pass sets the clicked button and clears its partners, so the group ends with
            // exactly one checked.
            control->Checked = control.get() == &radio;
        }
    }
    return true;
}

// --- small steps shared by the handlers ---

// Exactly one of "Kreisbahn" and "Ellipsenbahn" is checked at any time.
OrbitKind TForm1::SelectedOrbitKind() const {
    return RadioButton3->Checked ? OrbitKind::Circle : OrbitKind::Ellipse;
}

// Handlers that also draw the frame or the path refresh first and draw on the result afterwards.
void TForm1::RefreshScene() {
    Panel1->Refresh();
}

// Moves the disc to the position already in State, so a handler must step or recompute the
// positions first. The core:: is needed in these helpers: without it the name would find the
// member itself.
void TForm1::PlacePlanet() {
    core::PlacePlanet(*Panel1, *Shape2, State, double(State.PlanetPos.x), double(State.PlanetPos.y),
                      double(State.BodyZ), ScrollBar1->Position);
}

void TForm1::PlaceStar() {
    core::PlaceStar(*Shape1, State, double(State.StarPos.x), double(State.StarPos.y),
                    double(State.BodyZ));
}

void TForm1::DrawOrbitPath() {
    core::DrawOrbitPath(*Panel1, State, SelectedOrbitKind());
}

// The disc's box is the diameter: a radius of 7 gives 14 by 14. UpdatePlanetRadius must have run
// before.
void TForm1::SizePlanetDisc() {
    Shape2->SetWidth(2 * State.PlanetRadius);
    Shape2->SetHeight(2 * State.PlanetRadius);
}

// The inclination and mass handlers snap the view; the frame is drawn anew only in the
// front view.
void TForm1::SnapViewAngleAndDrawFrame() {
    core::SnapViewAngle(State);
    if (!State.SceneRotated && RadioButton1->Checked) {
        DrawPlaneFrame();
    }
}

// Draws on the scene at once, whatever the radio buttons say; the callers decide whether a frame
// is wanted. PaintBox1Paint uses the overload that takes a canvas and a clip.
void TForm1::DrawPlaneFrame() {
    core::DrawPlaneFrame(*Panel1, State);
}

void TForm1::OrderBodies() {
    core::OrderBodies(State, *Shape1, *Shape2);
}

// --- start-up ---

void TForm1::FormCreate() {
    // The parameters are applied before the texts that are made from them, and the mass before the
    // radius, the disc and the positions.
    ApplyDiagramScale(State, TrackBar1->Position);
    ApplyEllipseParameters(State, ScrollBar3->Position, ScrollBar4->Position);
    Edit3->SetText(EccentricityText(State, FrontEnd.DecimalSeparator()));
    Edit4->SetText(PeriastronText(State));
    State.AngularRate = 0.004;
    State.TrueAnomaly = 0;
    State.SceneRotated = false;
    ResetDiagramPen(*Image1);
    ApplyPlanetMass(State, ScrollBar2->Position);
    UpdatePlanetRadius(State);
    // Every surface is composed off screen and shown whole: the scene is double-buffered.
    SizePlanetDisc();
    ComputeCircularPositions(State);
    PlacePlanet();
    PlaceStar();
    SetFrameCorners(State);
    // Taken before any curve is plotted, so that each later restore brings back the bare axes.
    SaveDiagram(State, *Image1);
}

void TForm1::FormActivate() {
    ApplyInclination(State, ScrollBar1->Position);
    Edit1->SetText(InclinationText(ScrollBar1->Position));
    Edit2->SetText(PlanetMassText(ScrollBar2->Position));
    ApplyPlanetMass(State, ScrollBar2->Position);
    // Pending repaints run first, so that the path is drawn after them.
    FrontEnd.ProcessPendingEvents();
    DrawOrbitPath();
    Timer1->Disable();
}

// --- run control ---

void TForm1::Button1Click() {
    // Starts a run from the beginning, unlike Button7Click, which goes on where the last one
    // stopped.
    SnapViewAngle(State);
    RefreshScene();
    if (RadioButton1->Checked) {
        DrawPlaneFrame();
    }
    DrawOrbitPath();
    Button7->Hide();
    Button3->Show();
    ResetDiagramPen(*Image1);
    RestoreDiagram(State, *Image1);
    // Belongs with the pen's reset: phase 0 plots at x = 27, where the pen now stands, and phase 1
    // at 35 + 27 = 62. With an old phase the first segment would cut across the diagram.
    State.Phase = 0;
    State.TrueAnomaly = 0;
    // Each orbit kind has its own timer: Timer1 steps the circle, Timer4 the ellipse. The pair has
    // one button checked, so one of them is started.
    if (RadioButton3->Checked) {
        Timer1->Enable();
    }
    if (RadioButton4->Checked) {
        Timer4->Enable();
    }
}

// Stops both timers, whichever is running. Phase, anomaly, pen and curve stay as they are, which
// is what lets Button7Click continue them.
void TForm1::Button3Click() {
    Timer1->Disable();
    Timer4->Disable();
    DrawOrbitPath();
    Button3->Hide();
    Button7->Show();
}

void TForm1::Button7Click() {
    SnapViewAngle(State);
    RefreshScene();
    if (RadioButton1->Checked) {
        DrawPlaneFrame();
    }
    DrawOrbitPath();
    if (RadioButton3->Checked) {
        Timer1->Enable();
    }
    if (RadioButton4->Checked) {
        Timer4->Enable();
    }
    Button7->Hide();
    Button3->Show();
}

void TForm1::Button8Click() {
    Panel3->Show();
    Timer1->Disable();
}

void TForm1::Button9Click() {
    Panel3->Hide();
}

void TForm1::Button2Click() {
    Timer1->Disable();
    // Comes last, since closing the window ends the program.
    FrontEnd.CloseWindow();
}

// The step comes first because placing and plotting read the state it leaves.
void TForm1::Timer1Timer() {
    StepCircularOrbit(State);
    PlacePlanet();
    PlaceStar();
    PlotVelocity(State, *Image1);
    OrderBodies();
    // Tested after plotting, so that the last segment is drawn with the unwrapped phase. The pen
    // must then go back to the origin, or the next segment would run across the whole picture from
    // right to left.
    if (WrapPhase(State)) {
        RestoreDiagram(State, *Image1);
        ResetDiagramPen(*Image1);
    }
}

void TForm1::Timer4Timer() {
    StepEllipticOrbit(State);
    PlacePlanet();
    PlaceStar();
    PlotVelocity(State, *Image1);
    OrderBodies();
    // The anomaly wraps on its own and its result is not used; only a wrap of the phase clears the
    // diagram.
    WrapTrueAnomaly(State);
    if (WrapPhase(State)) {
        RestoreDiagram(State, *Image1);
        ResetDiagramPen(*Image1);
    }
}

// --- the diagram's own controls ---

void TForm1::TrackBar1Change() {
    // Removes the curve drawn at the old scale. At a radial velocity of 10, scale 1 plots at y =
    // 202 - 20 = 182 and scale 2 at 162, so the two would not fit together. The pen stays where it
    // was.
    RestoreDiagram(State, *Image1);
    ApplyDiagramScale(State, TrackBar1->Position);
}

void TForm1::Button4Click() {
    // Hands over the picture at its own size, including the curve drawn so far, not the area of
    // the control.
    if (!FrontEnd.PutPictureOnClipboard(Image1->Picture())) {
        FrontEnd.ShowClipboardError(ClipboardErrorText);
    }
}

// Draws the frame as part of the scene's own painting, within the clip. The empty rectangle says
// that nothing was drawn.
TRect TForm1::PaintBox1Paint(TSurface& canvas, const TRect& clip) {
    if (RadioButton1->Checked) {
        return core::DrawPlaneFrame(canvas, clip, State);
    }
    return {};
}

// --- parameters and options ---

void TForm1::ScrollBar1Change() {
    // The curve belongs to the old inclination and is cleared; phase and pen are kept, so a
    // running orbit goes on plotting from where it is.
    RestoreDiagram(State, *Image1);
    Edit1->SetText(InclinationText(ScrollBar1->Position));
    ApplyInclination(State, ScrollBar1->Position);
    RefreshScene();
    SnapViewAngleAndDrawFrame();
    DrawOrbitPath();
    PlacePlanet();
    PlaceStar();
}

void TForm1::ScrollBar2Change() {
    RestoreDiagram(State, *Image1);
    Edit2->SetText(PlanetMassText(ScrollBar2->Position));
    ApplyPlanetMass(State, ScrollBar2->Position);
    // The radius follows from the mass and the disc from the radius, so these calls keep this
    // order.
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
    RestoreDiagram(State, *Image1);
    // Both bars' positions go in together, although only one moved; only the moved bar's edit
    // field is rewritten.
    ApplyEllipseParameters(State, ScrollBar3->Position, ScrollBar4->Position);
    Edit3->SetText(EccentricityText(State, FrontEnd.DecimalSeparator()));
    RefreshScene();
    RepositionBodies(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::ScrollBar4Change() {
    RestoreDiagram(State, *Image1);
    ApplyEllipseParameters(State, ScrollBar3->Position, ScrollBar4->Position);
    Edit4->SetText(PeriastronText(State));
    RefreshScene();
    RepositionBodies(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton1Click() {
    RefreshScene();
    // Needs no test of the radio button, which is checked before its handler runs.
    DrawPlaneFrame();
    RepositionAfterFrameToggle(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton2Click() {
    // RadioButton1 is already cleared here, so PaintBox1Paint adds no frame to this refresh.
    RefreshScene();
    RepositionAfterFrameToggle(State, SelectedOrbitKind());
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton3Click() {
    RestoreDiagram(State, *Image1);
    Panel5->Hide();
    // Both timers stop, so that no tick of the other orbit kind moves the bodies after the switch;
    // a new run has to be started by a button.
    Timer1->Disable();
    Timer4->Disable();
    ApplyEllipseParameters(State, ScrollBar3->Position, ScrollBar4->Position);
    RefreshScene();
    ComputeCircularPositions(State);
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

void TForm1::RadioButton4Click() {
    RestoreDiagram(State, *Image1);
    Panel5->Show();
    Timer1->Disable();
    Timer4->Disable();
    ApplyEllipseParameters(State, ScrollBar3->Position, ScrollBar4->Position);
    RefreshScene();
    // RadioButton4 is checked by now, so this is the kind SelectedOrbitKind would return.
    RepositionBodies(State, OrbitKind::Ellipse);
    PlacePlanet();
    PlaceStar();
    DrawOrbitPath();
}

// --- the turn of the scene ---

void TForm1::Button10Click() {
    // The turn runs from 0 up to HalfPi in Timer2Timer. SceneRotated is set at its start, not at
    // its end.
    State.ViewAngle = 0;
    State.SceneRotated = true;
    Image3->SetVisible(true);
    Image4->SetVisible(false);
    Button10->Hide();
    Button11->Show();
    // Stays disabled until Timer2Timer ends the turn, so that the turn back cannot start while
    // this one is running.
    Button11->SetEnabled(false);
    Timer2->Enable();
}

// The mirror of Button10Click: from HalfPi down to 0 by Timer3, with Button10 disabled until the
// end.
void TForm1::Button11Click() {
    State.ViewAngle = double(HalfPi);
    State.SceneRotated = false;
    Image4->SetVisible(true);
    Image3->SetVisible(false);
    Button11->Hide();
    Button10->Show();
    Button10->SetEnabled(false);
    Timer3->Enable();
}

// Draws the scene for the current angle; the timers change the angle only afterwards, so the first
// tick shows the starting view.
void TForm1::TurnStepCommon() {
    ApplyInclination(State, ScrollBar1->Position);
    RefreshScene();
    if (RadioButton1->Checked) {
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
    // Fifty steps of pi/100 make up the quarter turn, so rounding in the running sum decides
    // whether the 50th or the 51st tick ends it.
    if (Extended(State.ViewAngle) > HalfPi) {
        Image3->SetVisible(false);
        Image4->SetVisible(false);
        Timer2->Disable();
        // Timer2 is stopped and Button11 still disabled here, so no event let in now can step the
        // turn again or start the turn back.
        FrontEnd.ProcessPendingEvents();
        Button11->SetEnabled(true);
        RefreshScene();
        DrawOrbitPath();
    }
}

void TForm1::Timer3Timer() {
    TurnStepCommon();
    State.ViewAngle = double(Extended(State.ViewAngle) - TurnStep);
    // The limit lies one step below 0: after 50 steps the angle is about 0, perhaps a rounding
    // error under it, and the turn must still go on for one tick to draw that view.
    if (Extended(State.ViewAngle) < -TurnStep) {
        Image3->SetVisible(false);
        Image4->SetVisible(false);
        Timer3->Disable();
        Button10->SetEnabled(true);
    }
}

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
