// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace core {

namespace {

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

[[noreturn]] void Malformed(int line, std::string_view what) {
    throw std::runtime_error("layout.table line " + std::to_string(line) + ": " +
                             std::string(what));
}

int Number(std::string_view field, int line) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) {
        Malformed(line, "not a number: " + std::string(field));
    }
    return value;
}

TControlKind KindOf(std::string_view field, int line) {
    static constexpr std::pair<std::string_view, TControlKind> kinds[] = {
        {"form", TControlKind::Form},     {"panel", TControlKind::Panel},
        {"button", TControlKind::Button}, {"scrollbar", TControlKind::ScrollBar},
        {"edit", TControlKind::Edit},     {"label", TControlKind::Label},
        {"radio", TControlKind::Radio},   {"shape", TControlKind::Shape},
        {"frame", TControlKind::Frame},   {"paintbox", TControlKind::PaintBox},
        {"image", TControlKind::Image},   {"trackbar", TControlKind::TrackBar},
        {"timer", TControlKind::Timer},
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
    return 0xff000000u | value;
}

void ApplyState(TControlSpec& spec, std::string_view field, int line) {
    if (field == "-") {
        return;
    }
    while (!field.empty()) {
        const std::size_t comma = field.find(',');
        const std::string_view flag = Trim(field.substr(0, comma));
        if (flag == "hidden") {
            spec.Hidden = true;
        } else if (flag == "checked") {
            spec.Checked = true;
        } else if (flag == "readonly") {
            spec.ReadOnly = true;
        } else if (flag == "flat") {
            spec.Flat = true;
        } else if (flag == "fittext") {
            spec.FitText = true;
        } else {
            Malformed(line, "unknown state: " + std::string(flag));
        }
        field = comma == std::string_view::npos ? std::string_view() : field.substr(comma + 1);
    }
}

void ApplyRange(TControlSpec& spec, std::string_view field, int line) {
    if (field == "-") {
        return;
    }
    if (spec.Kind == TControlKind::Timer) {
        spec.Interval = Number(field, line);
        return;
    }
    const std::size_t dots = field.find("..");
    const std::size_t at = field.find('@');
    if (dots == std::string_view::npos || at == std::string_view::npos || at < dots) {
        Malformed(line, "not a range: " + std::string(field));
    }
    spec.Minimum = Number(field.substr(0, dots), line);
    spec.Maximum = Number(field.substr(dots + 2, at - dots - 2), line);
    spec.Position = Number(field.substr(at + 1), line);
}

std::optional<std::string> CaptionOf(std::string_view field, int line) {
    if (field == "-") {
        return std::nullopt;
    }
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
        Malformed(line, "a caption stands in double quotes: " + std::string(field));
    }
    return std::string(field.substr(1, field.size() - 2));
}

} // namespace

TFontSpec FontOf(TFontKind font) {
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

std::vector<TControlSpec> ParseLayout(std::string_view text) {
    std::vector<TControlSpec> rows;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t newline = text.find('\n');
        const std::string_view row = Trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (row.empty() || row.front() == '#') {
            continue;
        }
        // Captions hold no '|', so the columns split plainly.
        std::vector<std::string_view> fields;
        std::string_view rest = row;
        while (true) {
            const std::size_t bar = rest.find('|');
            fields.push_back(Trim(rest.substr(0, bar)));
            if (bar == std::string_view::npos) {
                break;
            }
            rest = rest.substr(bar + 1);
        }
        if (fields.size() != 15) {
            Malformed(line, "15 columns expected, found " + std::to_string(fields.size()));
        }
        TControlSpec spec;
        spec.Name = std::string(fields[0]);
        spec.Kind = KindOf(fields[1], line);
        spec.Parent = fields[2] == "-" ? std::string() : std::string(fields[2]);
        spec.Bounds = {Number(fields[3], line), Number(fields[4], line), Number(fields[5], line),
                       Number(fields[6], line)};
        spec.Caption = CaptionOf(fields[7], line);
        spec.Font = FontKindOf(fields[8], line);
        if (fields[9] == "buttonface") {
            spec.FillIsButtonFace = true;
        } else {
            spec.Fill = ColourOf(fields[9], line);
        }
        spec.Ink = ColourOf(fields[10], line);
        ApplyState(spec, fields[11], line);
        spec.Tab = fields[12] == "-" ? -1 : Number(fields[12], line);
        ApplyRange(spec, fields[13], line);
        spec.Picture = fields[14] == "-" ? std::string() : std::string(fields[14]);
        const bool known = std::any_of(
            rows.begin(), rows.end(), [&](const TControlSpec& r) { return r.Name == spec.Parent; });
        if (!spec.Parent.empty() && !known) {
            Malformed(line, "the parent comes before its children: " + spec.Parent);
        }
        rows.push_back(std::move(spec));
    }
    return rows;
}

const std::vector<TControlSpec>& Layout() {
    static const std::vector<TControlSpec> rows = ParseLayout(LayoutText());
    return rows;
}

const TControlSpec& LayoutOf(std::string_view name) {
    for (const TControlSpec& spec : Layout()) {
        if (spec.Name == name) {
            return spec;
        }
    }
    throw std::runtime_error("no control in the layout: " + std::string(name));
}

namespace {

void AppendTabChain(std::string_view parent, std::vector<const TControlSpec*>& chain) {
    std::vector<const TControlSpec*> children;
    for (const TControlSpec& spec : Layout()) {
        if (spec.Parent == parent && spec.Tab >= 0) {
            children.push_back(&spec);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const TControlSpec* a, const TControlSpec* b) { return a->Tab < b->Tab; });
    for (const TControlSpec* child : children) {
        const bool container = child->Kind == TControlKind::Panel;
        if (!container) {
            chain.push_back(child);
        }
        AppendTabChain(child->Name, chain);
    }
}

} // namespace

std::vector<const TControlSpec*> TabChain() {
    std::vector<const TControlSpec*> chain;
    AppendTabChain(Layout().front().Name, chain);
    return chain;
}

TRect WindowBounds(std::string_view name) {
    const TControlSpec* spec = &LayoutOf(name);
    TRect bounds = spec->Bounds;
    while (!spec->Parent.empty()) {
        spec = &LayoutOf(spec->Parent);
        if (spec->Kind == TControlKind::Form) {
            break;
        }
        bounds = bounds.Translated(spec->Bounds.Left, spec->Bounds.Top);
    }
    return bounds;
}

TRect ControlsExtent() {
    TRect extent;
    for (const TControlSpec& spec : Layout()) {
        if (!spec.Parent.empty() && LayoutOf(spec.Parent).Kind == TControlKind::Form &&
            spec.Kind != TControlKind::Timer) {
            extent = extent.United(spec.Bounds);
        }
    }
    return extent;
}

} // namespace core
