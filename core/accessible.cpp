// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"

#include "info_text.h"

#include <algorithm>
#include <string_view>

namespace core {

namespace {

// How far above a control its labels may stand: the two-line labels of the mass bar.
constexpr int LabelReach = 50;

// Names the layout has no text for: the surfaces, the track bar, the orbit-kind pair.
struct TOwnName {
    TControlKind Kind;
    std::string_view Name;
};
// AccessibleName searches this table first, so a kind listed here never takes its name from
// labels, and all controls of that kind share the one name.
constexpr TOwnName OwnNames[] = {
    {TControlKind::Scene, "Stern und Planet um ihren Schwerpunkt, unten das Fernrohr"},
    {TControlKind::Diagram, "Geschwindigkeit des Sterns in Richtung des Beobachters über der Zeit"},
    {TControlKind::TrackBar, "Maßstab des Diagramms"},
};
constexpr std::string_view OrbitKindPair = "Bahnform";

// Strips spaces only, at both ends; an empty or all-space text gives an empty string. For "  ab "
// the first letter is at 2 and the last at 3, so 2 characters are kept.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Keeps the caller's order. Labels with a missing or blank caption are skipped, so they leave no
// doubled space.
std::string Joined(const std::vector<const TLayoutRow*>& labels) {
    std::string name;
    for (const TLayoutRow* label : labels) {
        const std::string part = Trimmed(label->Caption.value_or(std::string()));
        if (!part.empty()) {
            name += name.empty() ? part : ' ' + part;
        }
    }
    return name;
}

// Works on either axis. Spans are half-open: 10 wide 5 and one starting at 15 only touch and don't
// overlap. A width of 0 counts as 1, so such a label can still match.
bool Overlap(int left, int width, int otherLeft, int otherWidth) {
    return left < otherLeft + std::max(otherWidth, 1) && otherLeft < left + std::max(width, 1);
}

} // namespace

// The label's top must lie strictly above the control's: for a control at 120, tops from 70 to 119
// qualify.
std::vector<const TLayoutRow*> NamingLabels(const TLayoutRow& control) {
    std::vector<const TLayoutRow*> labels;
    const TRect& at = control.Bounds;
    for (const TLayoutRow& row : Layout()) {
        const TRect& label = row.Bounds;
        if (row.Kind == TControlKind::Label && row.Parent == control.Parent && label.Top < at.Top &&
            label.Top >= at.Top - LabelReach &&
            Overlap(label.Left, label.Width, at.Left, at.Width)) {
            labels.push_back(&row);
        }
    }
    // Reading order, top to bottom and then left to right, whatever order the layout lists them
    // in.
    std::stable_sort(labels.begin(), labels.end(), [](const TLayoutRow* a, const TLayoutRow* b) {
        return a->Bounds.Top != b->Bounds.Top ? a->Bounds.Top < b->Bounds.Top
                                              : a->Bounds.Left < b->Bounds.Left;
    });
    return labels;
}

// The nearest edit field starting right of the bar and sharing some of its height; null for other
// kinds or when there is none.
const TLayoutRow* FieldOf(const TLayoutRow& bar) {
    if (bar.Kind != TControlKind::ScrollBar) {
        return nullptr;
    }
    const TLayoutRow* nearest = nullptr;
    for (const TLayoutRow& row : Layout()) {
        const TRect& field = row.Bounds;
        if (row.Kind == TControlKind::Edit && row.Parent == bar.Parent &&
            field.Left > bar.Bounds.Right() &&
            Overlap(field.Top, field.Height, bar.Bounds.Top, bar.Bounds.Height) &&
            (nearest == nullptr || field.Left < nearest->Bounds.Left)) {
            nearest = &row;
        }
    }
    return nearest;
}

std::string AccessibleName(const TLayoutRow& control) {
    for (const TOwnName& own : OwnNames) {
        if (own.Kind == control.Kind) {
            return std::string(own.Name);
        }
    }
    switch (control.Kind) {
    case TControlKind::Image:
        return control.Picture == "info" ? std::string(InfoTitle) : std::string();
    case TControlKind::Edit:
        for (const TLayoutRow& row : Layout()) {
            // Compares addresses, so the control must be the layout's own row, not a copy. The
            // recursion ends at once, since only scroll bars have a field.
            if (FieldOf(row) == &control) {
                return AccessibleName(row);
            }
        }
        // A field that belongs to no bar is named by its own labels.
        return Joined(NamingLabels(control));
    case TControlKind::ScrollBar:
        return Joined(NamingLabels(control));
    default:
        return {};
    }
}

std::string GroupName(const TLayoutRow& radio) {
    std::vector<const TLayoutRow*> pair;
    for (const TLayoutRow& row : Layout()) {
        if (row.Kind == TControlKind::Radio && row.Parent == radio.Parent) {
            pair.push_back(&row);
        }
    }
    // The first frame enclosing every radio button of this parent decides, even if it holds no
    // label and the name comes out empty.
    for (const TLayoutRow& frame : Layout()) {
        if (frame.Kind != TControlKind::Frame || frame.Parent != radio.Parent ||
            !std::all_of(pair.begin(), pair.end(),
                         [&](const TLayoutRow* r) { return frame.Bounds.Contains(r->Bounds); })) {
            continue;
        }
        std::vector<const TLayoutRow*> inside;
        for (const TLayoutRow& row : Layout()) {
            if (row.Kind == TControlKind::Label && row.Parent == radio.Parent &&
                frame.Bounds.Contains(TPoint{row.Bounds.Left, row.Bounds.Top})) {
                inside.push_back(&row);
            }
        }
        return Joined(inside);
    }
    // Reached only when no frame encloses them all.
    return std::string(OrbitKindPair);
}

} // namespace core
