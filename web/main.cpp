// SPDX-License-Identifier: GPL-3.0-or-later
// The browser front end's half in WebAssembly: the core's window behind a few plain C exports
// that the page's script calls, and TFrontEnd answered by calls back into that script.
#include "form.h"
#include "layout.h"
#include "pictures.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The page's script shows what changed; it is called while a handler waits for it.
EM_JS(void, PageShowPending, (), { Module.showPending(); });
// Starts the asynchronous clipboard write; false where the browser has no such clipboard.
EM_JS(int, PageStartClipboard, (const std::uint8_t* rgba, int width, int height),
      { return Module.startClipboard(rgba, width, height) ? 1 : 0; });
EM_JS(void, PageShowError, (const char* text), { Module.showError(UTF8ToString(text)); });
EM_JS(void, PageClose, (), { Module.closeWindow(); });

// A surface's pixels as the canvas wants them: bytes R, G, B, A.
void ToRgba(const core::TSurface& surface, const core::TRect& area,
            std::vector<std::uint8_t>& rgba) {
    const std::size_t size = std::size_t(surface.Width()) * std::size_t(surface.Height()) * 4;
    if (rgba.size() != size) {
        rgba.assign(size, 0);
    }
    const core::TRect inside = area.Intersected(surface.Rect());
    for (int y = inside.Top; y <= inside.Bottom(); ++y) {
        const core::TColour* row = surface.Row(y);
        std::uint8_t* out =
            rgba.data() +
            (std::size_t(y) * std::size_t(surface.Width()) + std::size_t(inside.Left)) * 4;
        for (int x = inside.Left; x <= inside.Right(); ++x) {
            const core::TColour pixel = row[x];
            *out++ = std::uint8_t(core::Red(pixel));
            *out++ = std::uint8_t(core::Green(pixel));
            *out++ = std::uint8_t(core::Blue(pixel));
            *out++ = 0xff;
        }
    }
}

class TWebFrontEnd : public core::TFrontEnd {
public:
    void ProcessPendingEvents() override { PageShowPending(); }
    bool PutPictureOnClipboard(const core::TSurface& picture) override {
        ToRgba(picture, picture.Rect(), Clipboard);
        return PageStartClipboard(Clipboard.data(), picture.Width(), picture.Height()) != 0;
    }
    void ShowClipboardError(std::string_view text) override {
        const std::string copy(text);
        PageShowError(copy.c_str());
    }
    void CloseWindow() override { PageClose(); }

private:
    std::vector<std::uint8_t> Clipboard;
};

TWebFrontEnd FrontEnd;
std::unique_ptr<core::TForm1> Form;
std::string Text; // the last JSON answer
std::vector<std::uint8_t> SceneRgba;
std::vector<std::uint8_t> DiagramRgba;
std::vector<std::uint8_t> PictureRgba;
int Dirty[1 + 4 * 9];

void Quoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

void Colour(std::string& out, const std::optional<core::TColour>& colour) {
    if (!colour) {
        out += "null";
        return;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "\"#%06x\"", unsigned(*colour & 0xffffffu));
    out += hex;
}

const char* KindName(core::TControlKind kind) {
    switch (kind) {
    case core::TControlKind::Form:
        return "form";
    case core::TControlKind::Panel:
        return "panel";
    case core::TControlKind::Button:
        return "button";
    case core::TControlKind::ScrollBar:
        return "scrollbar";
    case core::TControlKind::Edit:
        return "edit";
    case core::TControlKind::Label:
        return "label";
    case core::TControlKind::Radio:
        return "radio";
    case core::TControlKind::Shape:
        return "shape";
    case core::TControlKind::Frame:
        return "frame";
    case core::TControlKind::PaintBox:
        return "paintbox";
    case core::TControlKind::Image:
        return "image";
    case core::TControlKind::TrackBar:
        return "trackbar";
    case core::TControlKind::Timer:
        return "timer";
    }
    return "";
}

void Field(std::string& out, const char* name, int value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    out += ',';
}

void Flag(std::string& out, const char* name, bool value) {
    out += '"';
    out += name;
    out += "\":";
    out += value ? "true," : "false,";
}

int* TakeDirty(const std::vector<core::TRect>& areas) {
    Dirty[0] = 0;
    for (const core::TRect& area : areas) {
        if (area.IsEmpty() || Dirty[0] == 9) {
            continue;
        }
        int* out = Dirty + 1 + 4 * Dirty[0]++;
        out[0] = area.Left;
        out[1] = area.Top;
        out[2] = area.Width;
        out[3] = area.Height;
    }
    return Dirty;
}

} // namespace

extern "C" {

// The layout table as JSON: every row, the tab chain and the window box.
EMSCRIPTEN_KEEPALIVE const char* sp_layout() {
    Text = "{\"controls\":[";
    bool first = true;
    for (const core::TLayoutRow& entry : core::Layout()) {
        if (!first) {
            Text += ',';
        }
        first = false;
        Text += "{\"name\":";
        Quoted(Text, entry.Name);
        Text += ",\"kind\":\"";
        Text += KindName(entry.Kind);
        Text += "\",\"parent\":";
        Quoted(Text, entry.Parent);
        Text += ',';
        Field(Text, "left", entry.Bounds.Left);
        Field(Text, "top", entry.Bounds.Top);
        Field(Text, "width", entry.Bounds.Width);
        Field(Text, "height", entry.Bounds.Height);
        Text += "\"caption\":";
        if (entry.Caption) {
            Quoted(Text, *entry.Caption);
        } else {
            Text += "null";
        }
        const core::TFontSize font = core::FontOf(entry.Font);
        Text += ',';
        Field(Text, "fontPixels", font.PixelHeight);
        Flag(Text, "bold", font.Bold);
        Text += "\"fill\":";
        Colour(Text, entry.Fill);
        Text += ",\"ink\":";
        Colour(Text, entry.Ink);
        Text += ',';
        Flag(Text, "buttonFace", entry.FillIsButtonFace);
        Flag(Text, "hidden", entry.Hidden);
        Flag(Text, "checked", entry.Checked);
        Flag(Text, "readOnly", entry.ReadOnly);
        Flag(Text, "flat", entry.Flat);
        Flag(Text, "fitText", entry.FitText);
        Field(Text, "tab", entry.Tab);
        Field(Text, "minimum", entry.Minimum);
        Field(Text, "maximum", entry.Maximum);
        Field(Text, "position", entry.Position);
        Field(Text, "interval", entry.Interval);
        Text += "\"picture\":";
        Quoted(Text, entry.Picture);
        Text += '}';
    }
    Text += "],\"tabChain\":[";
    first = true;
    for (const core::TLayoutRow* entry : core::TabChain()) {
        if (!first) {
            Text += ',';
        }
        first = false;
        Quoted(Text, entry->Name);
    }
    // The window box: the controls' extent with the margin it leaves at the top left also
    // beyond its last column and row (1016 x 696, the desktop window's client area).
    const core::TRect extent = core::ControlsExtent();
    Text += "],\"extent\":{";
    Field(Text, "width", extent.Right() + extent.Left);
    Text += "\"height\":" + std::to_string(extent.Bottom() + extent.Top) + "}}";
    return Text.c_str();
}

// Creates the window; its scene is on screen from then on.
EMSCRIPTEN_KEEPALIVE void sp_create() {
    Form = std::make_unique<core::TForm1>(FrontEnd);
    Form->Panel1->Shown();
    Form->Panel1->TakeDirty();
    Form->Image1->TakeDirty();
}

EMSCRIPTEN_KEEPALIVE void sp_activate() {
    Form->Activate();
}

// Runs the named handler; false for a name that is none.
EMSCRIPTEN_KEEPALIVE int sp_run(const char* name) {
    const core::THandler handler = core::HandlerNamed(name);
    if (handler == nullptr) {
        return 0;
    }
    ((*Form).*handler)();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void sp_set_position(const char* name, int position) {
    if (core::TControl* control = Form->Control(name)) {
        control->Position = position;
    }
}

// A click on a radio button: whether it became checked, so that its handler runs.
EMSCRIPTEN_KEEPALIVE int sp_check_radio(const char* name) {
    core::TControl* control = Form->Control(name);
    return control != nullptr && Form->CheckRadio(*control) ? 1 : 0;
}

// Every control's state as the handlers left it.
EMSCRIPTEN_KEEPALIVE const char* sp_state() {
    Text = "{";
    bool first = true;
    for (const auto& control : Form->Controls()) {
        if (!first) {
            Text += ',';
        }
        first = false;
        Quoted(Text, control->Row.Name);
        Text += ":{";
        Flag(Text, "visible", control->Visible);
        Flag(Text, "enabled", control->Enabled);
        Flag(Text, "checked", control->Checked);
        Field(Text, "position", control->Position);
        Field(Text, "starts", int(control->Starts));
        Field(Text, "writes", int(control->TextWrites));
        Text += "\"text\":";
        Quoted(Text, control->Text);
        Text += '}';
    }
    Text += '}';
    return Text.c_str();
}

// The scene repainted where the handlers changed it: [count, left, top, width, height, ...],
// with those areas converted into sp_scene_rgba().
EMSCRIPTEN_KEEPALIVE int* sp_scene_dirty() {
    core::TScene& scene = *Form->Panel1;
    scene.Flush();
    std::vector<core::TRect> areas;
    for (const core::TRect& area : scene.TakeDirty()) {
        areas.push_back(area);
    }
    if (SceneRgba.empty()) {
        areas.assign(1, scene.Rect());
    }
    for (const core::TRect& area : areas) {
        ToRgba(scene.Surface(), area, SceneRgba);
    }
    return TakeDirty(areas);
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* sp_scene_rgba() {
    return SceneRgba.data();
}

EMSCRIPTEN_KEEPALIVE int sp_scene_width() {
    return Form->Panel1->Width();
}

EMSCRIPTEN_KEEPALIVE int sp_scene_height() {
    return Form->Panel1->Height();
}

EMSCRIPTEN_KEEPALIVE int* sp_diagram_dirty() {
    const core::TSurface& picture = Form->Image1->Picture();
    core::TRect area = Form->Image1->TakeDirty();
    if (DiagramRgba.empty()) {
        area = picture.Rect();
    }
    ToRgba(picture, area, DiagramRgba);
    return TakeDirty({area});
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* sp_diagram_rgba() {
    return DiagramRgba.data();
}

EMSCRIPTEN_KEEPALIVE int sp_diagram_width() {
    return Form->Image1->Picture().Width();
}

EMSCRIPTEN_KEEPALIVE int sp_diagram_height() {
    return Form->Image1->Picture().Height();
}

// A picture of the layout's images as RGBA, its size in sp_picture_size(); null if none.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sp_picture(const char* name) {
    const core::TSurface* picture = core::PictureNamed(name);
    if (picture == nullptr) {
        Dirty[0] = Dirty[1] = 0;
        return nullptr;
    }
    ToRgba(*picture, picture->Rect(), PictureRgba);
    Dirty[0] = picture->Width();
    Dirty[1] = picture->Height();
    return PictureRgba.data();
}

EMSCRIPTEN_KEEPALIVE int* sp_picture_size() {
    return Dirty;
}

} // extern "C"

extern "C" EMSCRIPTEN_KEEPALIVE const char* sp_clipboard_error() {
    return core::TForm1::ClipboardErrorText.data();
}
