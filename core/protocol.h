// SPDX-License-Identifier: GPL-3.0-or-later
// The one protocol between the core and every front end. A front end owns the event loop and
// the toolkit's widgets. For each input it tells the form what happened to a control, named by
// its row in the layout table (TForm1::Click, Move, Tick), and where the focus is whenever it
// moves (TForm1::Focus); then it takes the list of what changed (TForm1::TakeChanges) and
// applies it, in its order. The form's event table says which handler an input runs; a front
// end names no handler and decides nothing of the window's behaviour.
#pragma once

#include "pixels.h"
#include "scene.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

// Which fields of a control a change sets.
enum TChangeBits : std::uint32_t {
    ChangeVisible = 1u << 0,  // shown or hidden: Visible
    ChangeEnabled = 1u << 1,  // Enabled
    ChangeText = 1u << 2,     // a handler wrote the text (also the text it had): Text
    ChangePosition = 1u << 3, // a scroll bar's or the track bar's Position
    ChangeChecked = 1u << 4,  // a radio button's Checked
    TimerStarted = 1u << 5,   // the timer starts afresh: its interval counts from now
    TimerStopped = 1u << 6,
};

// What changed of one control since the front end last took the changes.
struct TControlChange {
    int Control = -1; // its row in Layout()
    std::uint32_t What = 0;
    bool Visible = false;
    bool Enabled = false;
    bool Checked = false;
    int Position = 0;
    std::string_view Text; // valid until the next TakeChanges
};

// Everything a front end applies after an input, in this order: the controls' changes (the
// hidden ones first, so that a control that takes the place of a hidden one is still hidden
// when the hidden one gives up the focus), the areas of the scene and the diagram to repaint
// from their surfaces, and last where the focus goes.
struct TChanges {
    std::vector<TControlChange> Controls;
    TScene::TDirtyAreas SceneDirty;
    TRect DiagramDirty;
    // The control that takes the focus, -1 where the focus stays: the focused one was hidden or
    // disabled, or a panel was shown over it (the panel's first control takes it, and hands it
    // back when the panel goes), or the partner it had to pass by because it came up disabled is
    // enabled now while the focus is still where it went instead.
    int Focus = -1;
};

// The kinds of input a control's event table row answers.
enum class TInput : std::uint8_t {
    Click, // a button pressed, a radio button clicked
    Move,  // a scroll bar or the track bar moved to a position, or notified at one
    Tick,  // a timer's interval passed
};

} // namespace core
