// SPDX-License-Identifier: GPL-3.0-or-later
// The form's side of the protocol with its front ends: the event table, the input that runs
// the handlers it binds, and the list of changes a front end applies afterwards.
#include "form.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace core::inline STERNPENDEL_EXTENDED_ABI {

namespace {

// The form's event wiring: which handler each control's event runs.
struct TBinding {
    std::string_view Control;
    TInput Input;
    THandler Handler;
};
constexpr TBinding EventTable[] = {
    {"Button1", TInput::Click, &TForm1::Button1Click},
    {"Button2", TInput::Click, &TForm1::Button2Click},
    {"Button3", TInput::Click, &TForm1::Button3Click},
    {"Button4", TInput::Click, &TForm1::Button4Click},
    {"Button7", TInput::Click, &TForm1::Button7Click},
    {"Button8", TInput::Click, &TForm1::Button8Click},
    {"Button9", TInput::Click, &TForm1::Button9Click},
    {"Button10", TInput::Click, &TForm1::Button10Click},
    {"Button11", TInput::Click, &TForm1::Button11Click},
    {"ScrollBar1", TInput::Move, &TForm1::ScrollBar1Change},
    {"ScrollBar2", TInput::Move, &TForm1::ScrollBar2Change},
    {"ScrollBar3", TInput::Move, &TForm1::ScrollBar3Change},
    {"ScrollBar4", TInput::Move, &TForm1::ScrollBar4Change},
    {"RadioButton1", TInput::Click, &TForm1::RadioButton1Click},
    {"RadioButton2", TInput::Click, &TForm1::RadioButton2Click},
    {"RadioButton3", TInput::Click, &TForm1::RadioButton3Click},
    {"RadioButton4", TInput::Click, &TForm1::RadioButton4Click},
    {"TrackBar1", TInput::Move, &TForm1::TrackBar1Change},
    {"Timer1", TInput::Tick, &TForm1::Timer1Timer},
    {"Timer2", TInput::Tick, &TForm1::Timer2Timer},
    {"Timer3", TInput::Tick, &TForm1::Timer3Timer},
    {"Timer4", TInput::Tick, &TForm1::Timer4Timer},
};

bool TakesTabFocus(TControlKind kind) {
    switch (kind) {
    case TControlKind::Button:
    case TControlKind::ScrollBar:
    case TControlKind::Edit:
    case TControlKind::Radio:
    case TControlKind::TrackBar:
        return true;
    default:
        return false;
    }
}

} // namespace

void TForm1::WireEvents() {
    ParentRows.clear();
    for (const TLayoutRow& entry : Layout()) {
        ParentRows.push_back(LayoutIndex(entry.Parent));
    }
    Wiring.assign(RowControls.size(), {});
    for (const TBinding& binding : EventTable) {
        const int row = LayoutIndex(binding.Control);
        if (row < 0 || RowControls[std::size_t(row)] == nullptr) {
            throw std::runtime_error("the event table names no control of the window: " +
                                     std::string(binding.Control));
        }
        Wiring[std::size_t(row)] = {binding.Input, binding.Handler};
    }
}

TControl* TForm1::ControlAt(int row) const {
    return row >= 0 && std::size_t(row) < RowControls.size() ? RowControls[std::size_t(row)]
                                                             : nullptr;
}

bool TForm1::Run(int row, TInput input) {
    if (ControlAt(row) == nullptr) {
        return false;
    }
    const TWiring& wiring = Wiring[std::size_t(row)];
    if (wiring.Handler == nullptr || wiring.Input != input) {
        return false;
    }
    (this->*wiring.Handler)();
    return true;
}

bool TForm1::Click(int control) {
    TControl* clicked = ControlAt(control);
    if (clicked == nullptr || !IsShown(control) || !clicked->Enabled) {
        return false;
    }
    if (clicked->Row.Kind == TControlKind::Radio) {
        const bool bound = Wiring[std::size_t(control)].Handler != nullptr;
        if (!bound || !CheckRadio(*clicked)) {
            return false;
        }
    }
    return Run(control, TInput::Click);
}

bool TForm1::Move(int control, int position) {
    TControl* moved = ControlAt(control);
    if (moved == nullptr || Wiring[std::size_t(control)].Input != TInput::Move) {
        return false;
    }
    moved->Position = position;
    Shown[std::size_t(control)].Position = position;
    return Run(control, TInput::Move);
}

bool TForm1::Tick(int timer) {
    const TControl* ticked = ControlAt(timer);
    return ticked != nullptr && ticked->Enabled && Run(timer, TInput::Tick);
}

void TForm1::Focus(int control) {
    const int row = ControlAt(control) != nullptr ? control : -1;
    // The pupil moved it: the focus is no longer where the core put it to wait.
    if (row != FocusedRow) {
        WaitingPartner = -1;
    }
    FocusedRow = row;
}

// On screen: itself and every parent shown. The scene and the window are always shown.
bool TForm1::IsShown(int row) const {
    for (const TControl* control = ControlAt(row); control != nullptr;) {
        if (!control->Visible) {
            return false;
        }
        if (control->Row.Kind == TControlKind::Form) {
            break;
        }
        row = ParentRows[std::size_t(row)];
        control = ControlAt(row);
    }
    return true;
}

// Whether Tab may stop on it now; of a pair of radio buttons only the checked one is a stop.
bool TForm1::TakesFocus(int row) const {
    const TControl* control = ControlAt(row);
    return control != nullptr && TakesTabFocus(control->Row.Kind) && IsShown(row) &&
           control->Enabled && (control->Row.Kind != TControlKind::Radio || control->Checked);
}

// Whether the row is the ancestor's or lies in it.
bool TForm1::Holds(int ancestor, int row) const {
    for (; row >= 0; row = ParentRows[std::size_t(row)]) {
        if (row == ancestor) {
            return true;
        }
    }
    return false;
}

// Whether the panel lies over the control: the panel, or its ancestor that is a sibling of
// one of the control's ancestors, comes later in the table (a later control lies above), and
// their places on the window overlap.
bool TForm1::Covers(int panel, int row) const {
    for (int above = panel; above >= 0; above = ParentRows[std::size_t(above)]) {
        for (int below = row; below >= 0; below = ParentRows[std::size_t(below)]) {
            if (below == above) {
                return false;
            }
            if (ParentRows[std::size_t(below)] == ParentRows[std::size_t(above)]) {
                const TLayoutRow& over = Layout()[std::size_t(panel)];
                const TLayoutRow& under = Layout()[std::size_t(row)];
                return above > below &&
                       !WindowBounds(over.Name).Intersected(WindowBounds(under.Name)).IsEmpty();
            }
        }
    }
    return false;
}

int TForm1::FirstStopIn(int panel) const {
    for (const TLayoutRow* entry : TabChain()) {
        const int row = LayoutIndex(entry->Name);
        if (Holds(panel, row) && TakesFocus(row)) {
            return row;
        }
    }
    return -1;
}

// Where the focus goes from a control that was hidden or disabled: to the control that took
// its place, shown by the same changes (Stop and Weiter, Drehen and Zurückdrehen), where that
// one can take it; otherwise on to the next control of the tab chain that can. A partner that
// came up disabled is remembered, to be handed the focus once it is enabled.
int TForm1::FocusSuccessor(int row) {
    const TLayoutRow& lost = Layout()[std::size_t(row)];
    int partner = -1;
    for (const int candidate : ShownNow) {
        const TLayoutRow& entry = Layout()[std::size_t(candidate)];
        if (entry.Kind == lost.Kind && entry.Parent == lost.Parent && entry.Bounds == lost.Bounds &&
            IsShown(candidate)) {
            if (TakesFocus(candidate)) {
                return candidate;
            }
            partner = candidate;
        }
    }
    const std::vector<const TLayoutRow*> chain = TabChain();
    const auto at = std::find_if(chain.begin(), chain.end(),
                                 [&](const TLayoutRow* entry) { return entry == &lost; });
    if (at == chain.end()) {
        return -1;
    }
    const std::size_t start = std::size_t(at - chain.begin());
    for (std::size_t step = 1; step < chain.size(); ++step) {
        const int candidate = LayoutIndex(chain[(start + step) % chain.size()]->Name);
        if (TakesFocus(candidate)) {
            WaitingPartner = partner;
            WaitingHolder = candidate;
            return candidate;
        }
    }
    return -1;
}

// Where the focus is after the changes, from the focused row: on from a control hidden or
// disabled, back to the control a closed panel had covered, into a panel shown over it, or
// to a partner that has waited for it.
int TForm1::FocusAfterChanges(int row) {
    if (!IsShown(row) || !RowControls[std::size_t(row)]->Enabled) {
        if (CoveringPanel >= 0 && Holds(CoveringPanel, row) && !IsShown(CoveringPanel) &&
            TakesFocus(CoveredFocus)) {
            return CoveredFocus;
        }
        return FocusSuccessor(row);
    }
    for (const int shown : ShownNow) {
        if (RowControls[std::size_t(shown)]->Row.Kind == TControlKind::Panel && IsShown(shown) &&
            Covers(shown, row)) {
            const int inside = FirstStopIn(shown);
            if (inside >= 0) {
                CoveringPanel = shown;
                CoveredFocus = row;
                return inside;
            }
            return FocusSuccessor(row);
        }
    }
    if (WaitingPartner >= 0 && row == WaitingHolder && TakesFocus(WaitingPartner)) {
        return WaitingPartner;
    }
    return row;
}

const TChanges& TForm1::TakeChanges() {
    Changes.Controls.clear();
    Hidden.clear();
    ShownNow.clear();
    const auto record = [](std::vector<TControlChange>& into, const TControl& control, int row,
                           std::uint32_t what) {
        into.push_back({row, what, control.Visible, control.Enabled, control.Checked,
                        control.Position, control.Text});
    };
    // One pass over the rows, which runs after every input. Hidden first: a control that takes
    // a hidden one's place is still hidden meanwhile.
    for (std::size_t row = 0; row < RowControls.size(); ++row) {
        const TControl* control = RowControls[row];
        if (control == nullptr) {
            continue;
        }
        TShown& shown = Shown[row];
        std::uint32_t what = 0;
        if (control->Row.Kind == TControlKind::Timer) {
            // A running timer enabled again keeps its interval; one stopped and started within
            // the handler starts afresh.
            if (!control->Enabled && shown.Enabled) {
                what |= TimerStopped;
            } else if (control->Enabled && (!shown.Enabled || control->Starts != shown.Starts)) {
                what |= TimerStarted;
            }
            shown.Enabled = control->Enabled;
            shown.Starts = control->Starts;
        } else {
            if (shown.Visible && !control->Visible) {
                record(Hidden, *control, int(row), ChangeVisible);
            } else if (!shown.Visible && control->Visible) {
                what |= ChangeVisible;
                ShownNow.push_back(int(row));
            }
            if (shown.Enabled != control->Enabled) {
                what |= ChangeEnabled;
            }
            if (shown.TextWrites != control->TextWrites) {
                what |= ChangeText;
            }
            if (shown.Position != control->Position) {
                what |= ChangePosition;
            }
            if (shown.Checked != control->Checked) {
                what |= ChangeChecked;
            }
            shown = {control->Visible,  control->Enabled,    control->Checked,
                     control->Position, control->TextWrites, control->Starts};
        }
        if (what != 0) {
            record(Changes.Controls, *control, int(row), what);
        }
    }
    if (!Hidden.empty()) {
        Changes.Controls.insert(Changes.Controls.begin(), Hidden.begin(), Hidden.end());
    }
    Scene->Flush();
    Changes.SceneDirty = Scene->TakeDirty();
    Changes.DiagramDirty = Diagram->TakeDirty();
    Changes.Focus = -1;
    if (FocusedRow >= 0) {
        const int focus = FocusAfterChanges(FocusedRow);
        if (focus != FocusedRow) {
            FocusedRow = focus;
            Changes.Focus = focus;
        }
    }
    if (WaitingPartner >= 0 &&
        (FocusedRow != WaitingHolder || FocusedRow == WaitingPartner || !IsShown(WaitingPartner))) {
        WaitingPartner = -1;
    }
    if (CoveringPanel >= 0 && !IsShown(CoveringPanel)) {
        CoveringPanel = -1;
        CoveredFocus = -1;
    }
    return Changes;
}

} // namespace core::inline STERNPENDEL_EXTENDED_ABI
