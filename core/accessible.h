// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the window's controls, decided once for both front ends:
// the names of the controls that carry no caption of their own, the edit field that shows a
// scroll bar's value, and the name of each pair of radio buttons.
#pragma once

#include "layout.h"

#include <string>
#include <vector>

namespace core {

// The text labels that name a control: those standing just above it in its parent that
// overlap it sideways, top to bottom.
std::vector<const TLayoutRow*> NamingLabels(const TLayoutRow& control);

// The edit field beside a scroll bar in its row, which shows the bar's value; nullptr for none.
const TLayoutRow* FieldOf(const TLayoutRow& bar);

// The name of a control for assistive technology: its labels' texts; an edit field that shows
// a scroll bar's value takes the bar's name; the surfaces, the track bar and the info picture
// have names of their own. Empty where the control's caption names it, or nothing does.
std::string AccessibleName(const TLayoutRow& control);

// The name of the radio pair a radio button belongs to: the labels within the frame that
// encloses the pair, or the pair's own name where no frame does.
std::string GroupName(const TLayoutRow& radio);

} // namespace core
