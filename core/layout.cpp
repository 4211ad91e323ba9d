// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace core {

namespace {

// Turns the layout table's text into rows and answers questions about them. ParseLayout cuts the
// text into lines and fields and hands each field to a helper that converts it or throws through
// Malformed with the line number. Layout keeps the parsed rows for the whole run, and the lookups,
// the tab chain and the rectangles are worked out from them at each call. Rows refer to their
// parents by name, and a parent has to stand above its children.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Being noreturn, it lets the helpers below end on a call to it without returning a value.
[[noreturn]] void Malformed(int line, std::string_view what) {
    throw std::runtime_error("layout.table line " + std::to_string(line) + ": " +
                             std::string(what));
}

// The whole field has to be a decimal integer: "12px", "+5", an empty field and a value too large
// for int are all refused. A leading minus is accepted.
int Number(std::string_view field, int line) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) {
        Malformed(line, "not a number: " + std::string(field));
    }
    return value;
}

// Names match exactly, in lower case. A new kind needs an entry here before the table can use it.
TControlKind KindOf(std::string_view field, int line) {
    static constexpr std::pair<std::string_view, TControlKind> kinds[] = {
        {"form", TControlKind::Form},       {"panel", TControlKind::Panel},
        {"button", TControlKind::Button},   {"scrollbar", TControlKind::ScrollBar},
        {"edit", TControlKind::Edit},       {"label", TControlKind::Label},
        {"radio", TControlKind::Radio},     {"shape", TControlKind::Shape},
        {"frame", TControlKind::Frame},     {"paintbox", TControlKind::PaintBox},
        {"image", TControlKind::Image},     {"trackbar", TControlKind::TrackBar},
        {"timer", TControlKind::Timer},     {"scene", TControlKind::Scene},
        {"diagram", TControlKind::Diagram},
    };
    for (const auto& [name, kind] : kinds) {
        if (name == field) {
            return kind;
        }
    }
    Malformed(line, "unknown kind: " + std::string(field));
}

TFontKind FontKindOf(std::string_view field, int line) {
    if (field == "-") {
        return TFontKind::None;
    }
    if (field == "window") {
        return TFontKind::Window;
    }
    if (field == "regular13") {
        return TFontKind::Regular13;
    }
    if (field == "bold13") {
        return TFontKind::Bold13;
    }
    Malformed(line, "unknown font: " + std::string(field));
}

// A dash gives no colour, which differs from black, "#000000". Otherwise a '#' and exactly six hex
// digits are needed; the length is tested first, so that the fixed offsets 1 and 7 stay inside the
// field.
std::optional<TColour> ColourOf(std::string_view field, int line) {
    if (field == "-") {
        return std::nullopt;
    }
    if (field.size() != 7 || field[0] != '#') {
        Malformed(line, "not a colour: " + std::string(field));
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(field.data() + 1, field.data() + 7, value, 16);
    if (error != std::errc() || end != field.data() + 7) {
        Malformed(line, "not a colour: " + std::string(field));
    }
    return FromHex(value);
}

// Flags are only ever switched on, so their order and repeats don't matter: "hidden, flat" sets
// both.
void ApplyState(TLayoutRow& entry, std::string_view field, int line) {
    if (field == "-") {
        return;
    }
    while (!field.empty()) {
        const std::size_t comma = field.find(',');
        const std::string_view flag = Trim(field.substr(0, comma));
        if (flag == "hidden") {
            entry.Hidden = true;
        } else if (flag == "checked") {
            entry.Checked = true;
        } else if (flag == "readonly") {
            entry.ReadOnly = true;
        } else if (flag == "flat") {
            entry.Flat = true;
        } else if (flag == "fittext") {
            entry.FitText = true;
        } else {
            Malformed(line, "unknown state: " + std::string(flag));
        }
        // Without a comma this was the last flag, and the empty view ends the loop. Adding 1 to
        // npos would wrap to 0 and read the same flag forever.
        field = comma == std::string_view::npos ? std::string_view() : field.substr(comma + 1);
    }
}

// The field's meaning depends on the kind, so entry.Kind must be set before this call. A timer has
// a single number, its interval; other kinds have minimum..maximum@position.
void ApplyRange(TLayoutRow& entry, std::string_view field, int line) {
    if (field == "-") {
        return;
    }
    if (entry.Kind == TControlKind::Timer) {
        entry.Interval = Number(field, line);
        return;
    }
    const std::size_t dots = field.find("..");
    const std::size_t at = field.find('@');
    // With '@' behind the dots it is at least two places on, so the length at - dots - 2 can't
    // wrap below zero. For "0..100@50", dots is 1 and at is 6, which gives a length of 3 for
    // "100".
    if (dots == std::string_view::npos || at == std::string_view::npos || at < dots) {
        Malformed(line, "not a range: " + std::string(field));
    }
    entry.Minimum = Number(field.substr(0, dots), line);
    entry.Maximum = Number(field.substr(dots + 2, at - dots - 2), line);
    entry.Position = Number(field.substr(at + 1), line);
}

std::optional<std::string> CaptionOf(std::string_view field, int line) {
    if (field == "-") {
        return std::nullopt;
    }
    // The length test keeps a lone quote from counting as both the opening and the closing one. A
    // pair of quotes with nothing between them gives an empty caption, which is not the same as
    // none.
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
        Malformed(line, "a caption stands in double quotes: " + std::string(field));
    }
    return std::string(field.substr(1, field.size() - 2));
}

} // namespace

TFontSize FontOf(TFontKind font) {
    switch (font) {
    case TFontKind::Window:
        return {11, false};
    case TFontKind::Regular13:
        return {13, false};
    case TFontKind::Bold13:
        return {13, true};
    case TFontKind::None:
        break;
    }
    return {};
}

// Fields are read in column order, and the first fault ends the parse with an exception, so no
// partial table is returned.
std::vector<TLayoutRow> ParseLayout(std::string_view text) {
    std::vector<TLayoutRow> rows;
    int line = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so that messages give the line as an editor shows it.
        ++line;
        const std::size_t newline = text.find('\n');
        const std::string_view row = Trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Only a '#' at the start of the row makes a comment; colours further along the row keep
        // theirs.
        if (row.empty() || row.front() == '#') {
            continue;
        }
        // Captions hold no '|', so the columns split plainly.
        std::vector<std::string_view> fields;
        std::string_view rest = row;
        while (true) {
            const std::size_t bar = rest.find('|');
            // Trimming here allows padded columns. Blanks inside a caption survive, as its quotes
            // are still in place.
            fields.push_back(Trim(rest.substr(0, bar)));
            if (bar == std::string_view::npos) {
                break;
            }
            rest = rest.substr(bar + 1);
        }
        if (fields.size() != 15) {
            Malformed(line, "15 columns expected, found " + std::to_string(fields.size()));
        }
        TLayoutRow entry;
        entry.Name = std::string(fields[0]);
        entry.Kind = KindOf(fields[1], line);
        entry.Parent = fields[2] == "-" ? std::string() : std::string(fields[2]);
        entry.Bounds = {Number(fields[3], line), Number(fields[4], line), Number(fields[5], line),
                        Number(fields[6], line)};
        entry.Caption = CaptionOf(fields[7], line);
        entry.Font = FontKindOf(fields[8], line);
        // The button face is kept as a flag and Fill stays empty, so a reader of the row must test
        // FillIsButtonFace before taking an empty Fill to mean none.
        if (fields[9] == "buttonface") {
            entry.FillIsButtonFace = true;
        } else {
            entry.Fill = ColourOf(fields[9], line);
        }
        entry.Ink = ColourOf(fields[10], line);
        ApplyState(entry, fields[11], line);
        entry.Tab = fields[12] == "-" ? -1 : Number(fields[12], line);
        ApplyRange(entry, fields[13], line);
        entry.Picture = fields[14] == "-" ? std::string() : std::string(fields[14]);
        // The row itself is not in rows yet, so it can't pass as its own parent. WindowBounds
        // relies on this order: each step up leads to an earlier row, so its walk ends.
        const bool known = std::any_of(rows.begin(), rows.end(),
                                       [&](const TLayoutRow& r) { return r.Name == entry.Parent; });
        if (!entry.Parent.empty() && !known) {
            Malformed(line, "the parent comes before its children: " + entry.Parent);
        }
        rows.push_back(std::move(entry));
    }
    return rows;
}

// The rows are never changed after parsing, so references, pointers and indices into them stay
// good for the rest of the run. If parsing throws, nothing is kept and the next call tries again.
const std::vector<TLayoutRow>& Layout() {
    static const std::vector<TLayoutRow> rows = ParseLayout(LayoutText());
    return rows;
}

// Searches from the top, so with a repeated name the first row wins, as in LayoutIndex.
const TLayoutRow& LayoutOf(std::string_view name) {
    for (const TLayoutRow& entry : Layout()) {
        if (entry.Name == name) {
            return entry;
        }
    }
    throw std::runtime_error("no control in the layout: " + std::string(name));
}

int LayoutIndex(std::string_view name) {
    const std::vector<TLayoutRow>& rows = Layout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name == name) {
            return int(i);
        }
    }
    return -1;
}

// The search goes on after the first match, since a second one has to be noticed.
const TLayoutRow& OnlyRowOf(TControlKind kind) {
    const TLayoutRow* found = nullptr;
    for (const TLayoutRow& entry : Layout()) {
        if (entry.Kind == kind) {
            if (found != nullptr) {
                throw std::runtime_error("two controls of one kind: " + found->Name + ", " +
                                         entry.Name);
            }
            found = &entry;
        }
    }
    if (found == nullptr) {
        throw std::runtime_error("the layout lacks a control of a kind it needs");
    }
    return *found;
}

namespace {

// Appends the focusable descendants of parent. A child with tab -1 is left out together with
// everything inside it, because the descent goes only through the collected children.
void AppendTabChain(std::string_view parent, std::vector<const TLayoutRow*>& chain) {
    std::vector<const TLayoutRow*> children;
    for (const TLayoutRow& entry : Layout()) {
        if (entry.Parent == parent && entry.Tab >= 0) {
            children.push_back(&entry);
        }
    }
    // Stable, so children with equal tab numbers keep the table's order.
    std::stable_sort(children.begin(), children.end(),
                     [](const TLayoutRow* a, const TLayoutRow* b) { return a->Tab < b->Tab; });
    for (const TLayoutRow* child : children) {
        // A panel or scene takes no focus itself but gives its tab number to its contents. If a
        // panel has tab 0 and an edit beside it tab 1, the panel's buttons all come before the
        // edit.
        const bool container =
            child->Kind == TControlKind::Panel || child->Kind == TControlKind::Scene;
        if (!container) {
            chain.push_back(child);
        }
        AppendTabChain(child->Name, chain);
    }
}

} // namespace

// Starts from the first row, so the table must hold at least one. The window itself is not in the
// chain.
std::vector<const TLayoutRow*> TabChain() {
    std::vector<const TLayoutRow*> chain;
    AppendTabChain(Layout().front().Name, chain);
    return chain;
}

// Adds up the places of the parents but stops before the form, whose own place is no offset inside
// the window. A button at 10, 5 in a panel at 100, 40 lies at 110, 45. For the form itself its
// bounds come back unchanged.
TRect WindowBounds(std::string_view name) {
    const TLayoutRow* entry = &LayoutOf(name);
    TRect bounds = entry->Bounds;
    while (!entry->Parent.empty()) {
        entry = &LayoutOf(entry->Parent);
        if (entry->Kind == TControlKind::Form) {
            break;
        }
        bounds = bounds.Translated(entry->Bounds.Left, entry->Bounds.Top);
    }
    return bounds;
}

// Only the form's direct children count; their bounds are already in window coordinates. Hidden
// controls are included, so showing one later needs no more room. Timers are left out.
TRect ControlsExtent() {
    TRect extent;
    for (const TLayoutRow& entry : Layout()) {
        if (!entry.Parent.empty() && LayoutOf(entry.Parent).Kind == TControlKind::Form &&
            entry.Kind != TControlKind::Timer) {
            extent = extent.United(entry.Bounds);
        }
    }
    return extent;
}

} // namespace core
