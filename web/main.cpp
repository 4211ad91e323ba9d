// SPDX-License-Identifier: GPL-3.0-or-later
// The browser front end's half in WebAssembly: the core's window behind plain C exports that
// the page's modules call, by the protocol of protocol.h. Input goes in by a control's row of
// the layout table; the changes come out as one flat block of int32 words that the page
// reads through its views of the memory, no text format in between. TFrontEnd is answered by
// calls into the page's front-end object, handed to the module when it is created.
#include "accessible.h"
#include "form.h"
#include "info_text.h"
#include "layout.h"
#include "pictures.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// The page applies the changes so far while a handler waits for it.
EM_JS(void, PageApplyPending, (), { Module.frontEnd.applyPending(); });
// Starts the asynchronous clipboard write; false where the browser has no such clipboard.
EM_JS(int, PageStartClipboard, (const std::uint8_t* rgba, int width, int height),
      { return Module.frontEnd.startClipboard(rgba, width, height) ? 1 : 0; });
EM_JS(void, PageShowError, (const char* text, int length),
      { Module.frontEnd.showError(UTF8ToString(text, length)); });
EM_JS(void, PageClose, (), { Module.frontEnd.closeWindow(); });
// The browser's decimal separator as one code point; 0 where its language has none.
EM_JS(int, PageDecimalSeparator, (), { return Module.frontEnd.decimalSeparator(); });

// One code point as UTF-8; the full stop where there is none.
std::string Utf8(char32_t c) {
    std::string out;
    if (c == 0 || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
        out += '.';
    } else if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
    return out;
}

// The change block, in int32 words. The page takes the header's and a record's size from the
// block itself, so that only the order of the fields is shared with web/mirror.js.
enum THeader : int {
    HeaderWords,
    RecordWords,
    ControlCount,
    FocusRow,    // -1: the focus stays
    TextBytes,   // the address of the UTF-8 texts the records point into
    DiagramLeft, // the diagram's dirty rectangle; width 0 where it has none
    DiagramTop,
    DiagramWidth,
    DiagramHeight,
    SceneCount, // the scene's dirty rectangles that follow, left, top, width, height each
    SceneAreas,
};
constexpr int MaxSceneAreas = int(std::tuple_size_v<decltype(core::TScene::TDirtyAreas::Areas)>);
constexpr int HeaderSize = SceneAreas + 4 * MaxSceneAreas;

// One control's change, at HeaderSize + i * RecordSize.
enum TRecord : int {
    Row,
    Bits, // TChangeBits
    Visible,
    Enabled,
    Checked,
    Position,
    TextOffset, // into the texts
    TextLength, // 0 but with ChangeText
    RecordSize,
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the core's pixel words are the canvas's bytes R, G, B, A only little-endian");
static_assert(core::Rgb(1, 2, 3) == 0xff030201u, "the core draws in the canvas's byte order here");

// A surface's pixels as the bytes the canvas reads, in the core's memory.
std::uint8_t* Bytes(const core::TSurface& surface) {
    return reinterpret_cast<std::uint8_t*>(const_cast<core::TColour*>(surface.Pixels().data()));
}

class TWebFrontEnd : public core::TFrontEnd {
public:
    void ProcessPendingEvents() override { PageApplyPending(); }
    bool PutPictureOnClipboard(const core::TSurface& picture) override {
        // A copy made opaque: the image the browser writes keeps whatever alpha it is given.
        const std::vector<core::TColour>& pixels = picture.Pixels();
        Clipboard.resize(pixels.size());
        std::transform(pixels.begin(), pixels.end(), Clipboard.begin(),
                       [](core::TColour pixel) { return pixel | core::OpaqueBits; });
        return PageStartClipboard(reinterpret_cast<const std::uint8_t*>(Clipboard.data()),
                                  picture.Width(), picture.Height()) != 0;
    }
    void ShowClipboardError(std::string_view text) override {
        PageShowError(text.data(), int(text.size()));
    }
    void CloseWindow() override { PageClose(); }
    std::string DecimalSeparator() const override { return Utf8(char32_t(PageDecimalSeparator())); }

private:
    std::vector<core::TColour> Clipboard;
};

TWebFrontEnd FrontEnd;
std::unique_ptr<core::TForm1> Form;
std::string Json; // the layout, read once
std::vector<std::int32_t> Block;
std::string Texts;
// Whether the surfaces were handed over whole yet; till then the page has none to show.
bool SceneShown = false;
bool DiagramShown = false;
int PictureSize[2];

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
    std::snprintf(hex, sizeof hex, "\"#%06x\"", unsigned(core::Hex(*colour)));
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
    case core::TControlKind::Scene:
        return "scene";
    case core::TControlKind::Diagram:
        return "diagram";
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

void PutRect(std::int32_t* out, const core::TRect& area) {
    out[0] = area.Left;
    out[1] = area.Top;
    out[2] = area.Width;
    out[3] = area.Height;
}

} // namespace

extern "C" {

// The layout table as JSON, read once at start: every row (a control's row number is its index
// there), the tab chain and the window box.
EMSCRIPTEN_KEEPALIVE const char* sp_layout() {
    std::string& text = Json;
    text = "{\"controls\":[";
    bool first = true;
    for (const core::TLayoutRow& entry : core::Layout()) {
        if (!first) {
            text += ',';
        }
        first = false;
        text += "{\"name\":";
        Quoted(text, entry.Name);
        text += ",\"kind\":\"";
        text += KindName(entry.Kind);
        text += "\",\"parent\":";
        Quoted(text, entry.Parent);
        text += ',';
        Field(text, "left", entry.Bounds.Left);
        Field(text, "top", entry.Bounds.Top);
        Field(text, "width", entry.Bounds.Width);
        Field(text, "height", entry.Bounds.Height);
        text += "\"caption\":";
        if (entry.Caption) {
            Quoted(text, *entry.Caption);
        } else {
            text += "null";
        }
        const core::TFontSize font = core::FontOf(entry.Font);
        text += ',';
        Field(text, "fontPixels", font.PixelHeight);
        Flag(text, "bold", font.Bold);
        text += "\"fill\":";
        Colour(text, entry.Fill);
        text += ",\"ink\":";
        Colour(text, entry.Ink);
        text += ',';
        Flag(text, "buttonFace", entry.FillIsButtonFace);
        Flag(text, "hidden", entry.Hidden);
        Flag(text, "checked", entry.Checked);
        Flag(text, "readOnly", entry.ReadOnly);
        Flag(text, "flat", entry.Flat);
        Flag(text, "fitText", entry.FitText);
        Field(text, "tab", entry.Tab);
        Field(text, "minimum", entry.Minimum);
        Field(text, "maximum", entry.Maximum);
        Field(text, "position", entry.Position);
        Field(text, "interval", entry.Interval);
        text += "\"picture\":";
        Quoted(text, entry.Picture);
        // What a screen reader says of it: its name, the edit field showing its value, its
        // radio pair's name.
        text += ",\"accessibleName\":";
        Quoted(text, core::AccessibleName(entry));
        text += ",\"field\":";
        const core::TLayoutRow* field = core::FieldOf(entry);
        Quoted(text, field != nullptr ? std::string_view(field->Name) : std::string_view());
        text += ",\"group\":";
        Quoted(text,
               entry.Kind == core::TControlKind::Radio ? core::GroupName(entry) : std::string());
        text += '}';
    }
    text += "],\"tabChain\":[";
    first = true;
    for (const core::TLayoutRow* entry : core::TabChain()) {
        if (!first) {
            text += ',';
        }
        first = false;
        Quoted(text, entry->Name);
    }
    // The window box: the controls' extent with the margin it leaves at the top left also
    // beyond its last column and row (1016 x 696, the desktop window's client area).
    const core::TRect extent = core::ControlsExtent();
    text += "],\"extent\":{";
    Field(text, "width", extent.Right() + extent.Left);
    text += "\"height\":" + std::to_string(extent.Bottom() + extent.Top) + "}}";
    return text.c_str();
}

// Creates the window; its scene is on screen from then on.
EMSCRIPTEN_KEEPALIVE void sp_create() {
    Form = std::make_unique<core::TForm1>(FrontEnd);
    Form->Panel1->Shown();
}

EMSCRIPTEN_KEEPALIVE void sp_activate() {
    Form->Activate();
}

// Input on the control of a layout row; each says whether a handler ran.
EMSCRIPTEN_KEEPALIVE int sp_click(int row) {
    return Form->Click(row) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int sp_move(int row, int position) {
    return Form->Move(row, position) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int sp_tick(int row) {
    return Form->Tick(row) ? 1 : 0;
}

// The focus went to the control of that row; -1: to nothing of the window.
EMSCRIPTEN_KEEPALIVE void sp_focus(int row) {
    Form->Focus(row);
}

// The changes since the last call, as the block described above; the dirty areas are to be put
// from sp_scene_rgba() and sp_diagram_rgba(), the surfaces' own pixels. Valid until the next
// call.
EMSCRIPTEN_KEEPALIVE std::int32_t* sp_take_changes() {
    const core::TChanges& changes = Form->TakeChanges();
    Block.resize(std::size_t(HeaderSize + RecordSize * int(changes.Controls.size())));
    Texts.clear();
    std::int32_t* out = Block.data() + HeaderSize;
    for (const core::TControlChange& change : changes.Controls) {
        out[Row] = change.Control;
        out[Bits] = std::int32_t(change.What);
        out[Visible] = change.Visible;
        out[Enabled] = change.Enabled;
        out[Checked] = change.Checked;
        out[Position] = change.Position;
        out[TextOffset] = std::int32_t(Texts.size());
        out[TextLength] = 0;
        if ((change.What & core::ChangeText) != 0) {
            out[TextLength] = std::int32_t(change.Text.size());
            Texts += change.Text;
        }
        out += RecordSize;
    }
    std::int32_t* header = Block.data();
    header[HeaderWords] = HeaderSize;
    header[RecordWords] = RecordSize;
    header[ControlCount] = std::int32_t(changes.Controls.size());
    header[FocusRow] = changes.Focus;
    header[TextBytes] = std::int32_t(reinterpret_cast<std::uintptr_t>(Texts.data()));

    // The first changes show the surfaces whole: nothing of them is on the canvases yet.
    const core::TSurface& scene = Form->Panel1->Surface();
    int count = 0;
    if (!SceneShown) {
        SceneShown = true;
        PutRect(header + SceneAreas, scene.Rect());
        count = 1;
    } else {
        for (const core::TRect& area : changes.SceneDirty) {
            if (!area.IsEmpty()) {
                PutRect(header + SceneAreas + 4 * count++, area);
            }
        }
    }
    header[SceneCount] = count;

    const core::TSurface& diagram = Form->Image1->Picture();
    const core::TRect area = DiagramShown ? changes.DiagramDirty : diagram.Rect();
    DiagramShown = true;
    PutRect(header + DiagramLeft, area.IsEmpty() ? core::TRect{} : area);
    return Block.data();
}

// The surfaces' own pixels, which the page's views read; null until they were handed over.
// Neither surface changes its size or storage in the window's life.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sp_scene_rgba() {
    return SceneShown ? Bytes(Form->Panel1->Surface()) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int sp_scene_width() {
    return Form->Panel1->Width();
}

EMSCRIPTEN_KEEPALIVE int sp_scene_height() {
    return Form->Panel1->Height();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* sp_diagram_rgba() {
    return DiagramShown ? Bytes(Form->Image1->Picture()) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int sp_diagram_width() {
    return Form->Image1->Picture().Width();
}

EMSCRIPTEN_KEEPALIVE int sp_diagram_height() {
    return Form->Image1->Picture().Height();
}

// The pixels of a layout row's picture, its size in sp_picture_size(); null if none. The page
// copies them out at once.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sp_picture(int row) {
    const std::vector<core::TLayoutRow>& rows = core::Layout();
    const core::TSurface* picture = row >= 0 && std::size_t(row) < rows.size()
                                        ? core::PictureNamed(rows[std::size_t(row)].Picture)
                                        : nullptr;
    if (picture == nullptr) {
        PictureSize[0] = PictureSize[1] = 0;
        return nullptr;
    }
    PictureSize[0] = picture->Width();
    PictureSize[1] = picture->Height();
    return Bytes(*picture);
}

EMSCRIPTEN_KEEPALIVE int* sp_picture_size() {
    return PictureSize;
}

// The text the page shows when the browser refuses the clipboard later, after the handler.
// The info page's words as its picture letters them: the title, then each paragraph, one a
// line.
EMSCRIPTEN_KEEPALIVE const char* sp_info_text() {
    static const std::string text = core::InfoText();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sp_clipboard_error() {
    return core::TForm1::ClipboardErrorText.data();
}

} // extern "C"
