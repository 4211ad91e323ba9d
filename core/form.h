// SPDX-License-Identifier: GPL-3.0-or-later
// TForm1 without a toolkit: the window's controls as data, built from the layout table, the
// scene and the diagram as pixel surfaces, the timers as flags, the handlers of their events
// and the table that binds them. A front end forwards its input and applies what changed, by
// the protocol of protocol.h; the core calls it only through TFrontEnd.
#pragma once

#include "diagram.h"
#include "layout.h"
#include "orbit_state.h"
#include "protocol.h"
#include "scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What only a front end can do.
class TFrontEnd {
public:
    virtual ~TFrontEnd() = default;
    // Lets the pending events run (repaints among them) before the handler goes on.
    virtual void ProcessPendingEvents() = 0;
    // Puts the picture on the system clipboard; false when the clipboard could not be taken.
    virtual bool PutPictureOnClipboard(const TSurface& picture) = 0;
    // Tells the user that the clipboard could not be opened.
    virtual void ShowClipboardError(std::string_view text) = 0;
    // Closes the window, which ends the program.
    virtual void CloseWindow() = 0;
    // The system's decimal separator.
    virtual std::string DecimalSeparator() const { return ","; }
};

// A control's state as the handlers see and change it. The layout row gives its initial state.
struct TControl {
    explicit TControl(const TLayoutRow& entry);

    const TLayoutRow& Row;
    bool Visible;
    bool Enabled = true;
    std::string Text; // the caption, or an edit field's text
    int Position;     // scroll bars and the track bar
    bool Checked;     // radio buttons

    // A handler writes an edit field's text; each write counts, so that a front end shows it
    // even where it equals the text the field had, over whatever the user typed there.
    void SetText(std::string text) {
        Text = std::move(text);
        ++TextWrites;
    }
    unsigned TextWrites = 0;

    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    void SetEnabled(bool enabled) { Enabled = enabled; }

    // Timers: Enabled is whether it ticks. Enabling a running timer does not restart it; each
    // start counts, so that a front end sees a stop and start within one handler.
    void Enable() {
        if (!Enabled) {
            Enabled = true;
            ++Starts;
        }
    }
    void Disable() { Enabled = false; }
    int Interval() const { return Row.Interval; }
    unsigned Starts = 0;
};

} // namespace core

namespace core::inline STERNPENDEL_EXTENDED_ABI {

class TForm1 {
public:
    // Builds every control from the layout table and runs the create step.
    explicit TForm1(TFrontEnd& frontEnd);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    orbit::TOrbitState State;

    // The controls, in their order of declaration. The scene's children live in the scene,
    // the diagram's picture in the diagram; every other control is a TControl.
    TScene* Panel1;
    TSceneChild* Shape2;
    TSceneChild* Shape1;
    TSceneChild* PaintBox1;
    TControl* Timer1;
    TDiagram* Image1;
    TControl* Panel2;
    TControl* Button1;
    TControl* Button3;
    TControl* Button2;
    TControl* ScrollBar2;
    TControl* ScrollBar1;
    TControl* Edit1;
    TControl* Edit2;
    TSceneChild* Image2;
    TControl* Label1;
    TControl* Label2;
    TControl* Label3;
    TControl* Label4;
    TControl* Button7;
    TControl* Button8;
    TControl* Panel3;
    TControl* Button9;
    TControl* Button10;
    TControl* Button11;
    TControl* Timer2;
    TControl* Timer3;
    TControl* Label5;
    TSceneChild* Image3;
    TSceneChild* Image4;
    TControl* Image5;
    TControl* Label6;
    TControl* RadioButton1;
    TControl* RadioButton2;
    TControl* Label7;
    TControl* Shape3;
    TControl* Shape4;
    TControl* Timer4;
    TControl* Panel4;
    TControl* RadioButton3;
    TControl* RadioButton4;
    TControl* Panel5;
    TControl* ScrollBar3;
    TControl* ScrollBar4;
    TControl* Label8;
    TControl* Label9;
    TControl* Edit3;
    TControl* Edit4;
    TControl* Panel6;
    TControl* TrackBar1;
    TControl* Button4;
    TControl* Label10;

    // Every control that is a TControl, in the layout table's order (the window's row too).
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return ControlList; }
    // The control of that name, or nullptr (also for the scene's children and the diagram).
    TControl* Control(std::string_view name) const;
    // The control of a row of Layout(), or nullptr (the scene, its children, the diagram).
    TControl* ControlAt(int row) const;

    // --- the protocol of every front end (protocol.h) ---
    // Input on the control of a row of Layout(): each runs the handler the event table binds
    // to it and says whether one ran. A hidden or disabled button takes no click, a stopped
    // timer no tick. A radio button's click checks it, and runs its handler only when it
    // became checked; a move sets the position, which the front end shows already, and runs
    // the handler also where the bar is hidden, as setting a position in code does.
    bool Click(int control);
    bool Move(int control, int position);
    bool Tick(int timer);
    // The front end's focus went to that control (-1: to none of the window's controls). Every
    // move is reported, also the front end's own on the core's word, which changes nothing.
    void Focus(int control);
    int Focused() const { return FocusedRow; }
    // What changed since the last call, the scene repainted first. Valid until the next call.
    const TChanges& TakeChanges();

    // The activation step, once: the first call runs FormActivate, later ones nothing.
    void Activate();
    bool Activated() const { return ActivationDone; }

    // The event handlers. A front end sets a control's new state (position, checked) first.
    void FormCreate();
    void FormActivate();
    void Button1Click();
    void Button3Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button2Click();
    void Button10Click();
    void Button11Click();
    void Button4Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void TrackBar1Change();
    TRect PaintBox1Paint(TSurface& canvas, const TRect& clip);
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();

    // Checks one radio button of a pair and clears the other, as a click on it does; returns
    // whether it became checked (a click on the checked one raises nothing).
    bool CheckRadio(TControl& radio);

    static constexpr std::string_view ClipboardErrorText =
        "Zwischenablage kann nicht geöffnet werden";

private:
    // What the front end shows of a control, as the changes handed over so far left it.
    struct TShown {
        bool Visible = false;
        bool Enabled = false;
        bool Checked = false;
        int Position = 0;
        unsigned TextWrites = 0;
        unsigned Starts = 0;
    };
    struct TWiring {
        TInput Input = TInput::Click;
        void (TForm1::*Handler)() = nullptr;
    };
    void WireEvents();
    bool Run(int row, TInput input);
    bool IsShown(int row) const;
    bool TakesFocus(int row) const;
    bool Holds(int ancestor, int row) const;
    bool Covers(int panel, int row) const;
    int FirstStopIn(int panel) const;
    int FocusSuccessor(int row);
    int FocusAfterChanges(int row);

    orbit::OrbitKind SelectedOrbitKind() const;
    void RefreshScene();
    void PlacePlanet();
    void PlaceStar();
    void DrawOrbitPath();
    void DrawPlaneFrame();
    void SizePlanetDisc();
    void SnapViewAngleAndDrawFrame();
    void OrderBodies();
    void TurnStepCommon();

    TFrontEnd& FrontEnd;
    std::vector<std::unique_ptr<TControl>> ControlList;
    std::vector<TControl*> RowControls; // by row of Layout(); nullptr where none
    std::vector<TShown> Shown;          // by row
    std::vector<TWiring> Wiring;        // by row; no handler where none is bound
    std::vector<int> ParentRows;        // by row; -1 for the window
    std::vector<int> ShownNow;          // rows shown by the changes being taken
    std::vector<TControlChange> Hidden; // the hidden ones of the changes being taken
    TChanges Changes;
    int FocusedRow = -1;
    // A panel shown over the focused control took the focus; the control gets it back when
    // the panel goes.
    int CoveringPanel = -1;
    int CoveredFocus = -1;
    // The partner that took a hidden control's place came up disabled, so the focus went on
    // to WaitingHolder; the partner gets it once enabled, unless the focus has moved on.
    int WaitingPartner = -1;
    int WaitingHolder = -1;
    std::unique_ptr<TScene> Scene;
    std::unique_ptr<TDiagram> Diagram;
    bool ActivationDone = false;
};

using THandler = void (TForm1::*)();

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
