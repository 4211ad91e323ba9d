// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout table (layout.table, compiled in): every control's kind, parent, place,
// caption, font, colours, initial state, tab number and range, read by every front end.
#pragma once

#include "pixels.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class TControlKind {
    Form,
    Panel,
    Button,
    ScrollBar,
    Edit,
    Label,
    Radio,
    Shape, // a disc of the scene
    Frame, // a hollow rectangle
    PaintBox,
    Image,
    TrackBar,
    Timer,
    Scene,   // the panel whose children are drawn into the scene's surface
    Diagram, // the image that shows the velocity diagram's surface
};

enum class TFontKind { None, Window, Regular13, Bold13 };

struct TFontSize {
    int PixelHeight = 0; // 0 for none
    bool Bold = false;
};
TFontSize FontOf(TFontKind font);

struct TLayoutRow {
    std::string Name;
    TControlKind Kind = TControlKind::Panel;
    std::string Parent; // empty for the window
    TRect Bounds;
    std::optional<std::string> Caption;
    TFontKind Font = TFontKind::None;
    std::optional<TColour> Fill; // none: the parent shows through, or the kind's own look
    bool FillIsButtonFace = false;
    std::optional<TColour> Ink; // text colour, or the outline of a disc or frame
    bool Hidden = false;
    bool Checked = false;
    bool ReadOnly = false;
    bool Flat = false;
    bool FitText = false;
    int Tab = -1; // -1: takes no focus
    int Minimum = 0;
    int Maximum = 0;
    int Position = 0;
    int Interval = 0; // timers, in milliseconds
    std::string Picture;
};

// All rows, in the table's order (the window first, then each parent's children in their
// order of creation). Parsed once; a malformed table stops the program at its first use.
const std::vector<TLayoutRow>& Layout();
// The row of that name; the name must be in the table.
const TLayoutRow& LayoutOf(std::string_view name);
// Its index in Layout(), by which front ends name a control; -1 for a name not in the table.
int LayoutIndex(std::string_view name);
// The one row of that kind (the scene, the diagram); throws where there is not exactly one.
const TLayoutRow& OnlyRowOf(TControlKind kind);
// The table's text as compiled in.
std::string_view LayoutText();
// Parses a table's text; throws std::runtime_error naming the line at fault.
std::vector<TLayoutRow> ParseLayout(std::string_view text);

// The controls that take the focus, in the order Tab visits them: depth first, each parent's
// children by their tab numbers.
std::vector<const TLayoutRow*> TabChain();

// Where the control lies in window coordinates (the sum of its parents' places).
TRect WindowBounds(std::string_view name);

// The rectangle the controls occupy in window coordinates: the client area is never smaller.
TRect ControlsExtent();

} // namespace core
