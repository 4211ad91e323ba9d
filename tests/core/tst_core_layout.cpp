// SPDX-License-Identifier: GPL-3.0-or-later
// The layout table as the core reads it: the parser's rules and errors, and the facts of the
// window that the table must keep (controls that share a place, panels that cover others,
// the extent, the tab order).
#include "check.h"
#include "layout.h"
#include "pictures.h"

#include <set>
#include <stdexcept>
#include <string>

using namespace core;

namespace {

const std::string Header = "# comment\n";

std::string Row(const std::string& changed) {
    return Header + changed + "\n";
}

// True needs both a std::runtime_error and the mention in its message; a clean parse and a wrong
// message both give false. An empty mention is found in every message, so it asks whether the text
// is refused at all. Exceptions of another type pass through to the caller.
bool Rejects(const std::string& text, const std::string& mention) {
    try {
        ParseLayout(text);
    } catch (const std::runtime_error& error) {
        return std::string(error.what()).find(mention) != std::string::npos;
    }
    return false;
}

TRect Scene() {
    return WindowBounds("Panel1");
}

} // namespace

TEST_CASE(parsesEveryColumn) {
    // The third and fourth literals join into one row, since the third has no newline. The rows
    // also vary the spacing, as in "hidden, checked" against "fittext,flat", because both
    // spellings must parse.
    const auto rows = ParseLayout(
        "F | form | - | 1 | 2 | 3 | 4 | \"Title  -  x\" | window | #5d5d5d | - | - | - | - | -\n"
        "  # a comment between rows\n"
        "B | scrollbar | F | -5 | 6 | 7 | 8 | - | - | - | - | hidden, checked | 3 | -90..90@-9 | "
        "-\n"
        "L | label | F | 0 | 0 | 1 | 1 | \"x  \" | bold13 | buttonface | #ffffff | fittext,flat | "
        "- | - | pic\n"
        "T | timer | F | 0 | 0 | 0 | 0 | - | - | - | - | - | - | 50 | -\n");
    // The indexing below needs four rows, and the indented comment between them must not count as
    // one.
    REQUIRE(rows.size() == 4);
    // Spaces inside the quotes belong to the caption, although those around a column are dropped.
    CHECK_EQ(rows[0].Caption.value(), std::string("Title  -  x"));
    CHECK(rows[0].Parent.empty());
    CHECK(rows[0].Fill.value() == Rgb(0x5d, 0x5d, 0x5d));
    CHECK(rows[0].Font == TFontKind::Window);
    CHECK(rows[1].Bounds == (TRect{-5, 6, 7, 8}));
    CHECK(rows[1].Hidden && rows[1].Checked && !rows[1].ReadOnly);
    CHECK_EQ(rows[1].Tab, 3);
    // The range column reads minimum..maximum@position, so -90..90@-9 must give -90, 90 and -9,
    // each with its own sign.
    CHECK_EQ(rows[1].Minimum, -90);
    CHECK_EQ(rows[1].Maximum, 90);
    CHECK_EQ(rows[1].Position, -9);
    CHECK(!rows[1].Caption.has_value());
    CHECK_EQ(rows[2].Caption.value(), std::string("x  "));
    // The word buttonface sets a flag and leaves Fill empty; a #rrggbb value fills the optional
    // instead.
    CHECK(rows[2].FillIsButtonFace && !rows[2].Fill);
    CHECK(rows[2].Ink.value() == Rgb(255, 255, 255));
    CHECK(rows[2].FitText && rows[2].Flat);
    CHECK_EQ(rows[2].Picture, std::string("pic"));
    // A dash in the tab column becomes -1, which keeps it apart from a tab number of 0.
    CHECK_EQ(rows[2].Tab, -1);
    // For a timer, the column that holds a scrollbar's range is a plain number, here the interval.
    CHECK_EQ(rows[3].Interval, 50);
}

TEST_CASE(rejectsMalformedRows) {
    // A valid window named F gives the cases below their parent, so each is refused for its own
    // defect and not for a missing F.
    const std::string form = "F | form | - | 0 | 0 | 1 | 1 | - | - | - | - | - | - | - | -\n";
    struct TCase {
        std::string Row;
        std::string Mention;
    };
    // Each row spoils one thing: the first has 14 columns, the range 1-5 lacks the two dots, and
    // the last names a parent G that no row defines.
    const TCase cases[] = {
        {"B | button | F | 0 | 0 | 1 | 1 | - | - | - | - | - | - | -", "15 columns"},
        {"B | knob | F | 0 | 0 | 1 | 1 | - | - | - | - | - | - | - | -", "unknown kind"},
        {"B | button | F | x | 0 | 1 | 1 | - | - | - | - | - | - | - | -", "not a number"},
        {"B | button | F | 0 | 0 | 1 | 1 | Start | - | - | - | - | - | - | -", "double quotes"},
        {"B | button | F | 0 | 0 | 1 | 1 | - | huge | - | - | - | - | - | -", "unknown font"},
        {"B | button | F | 0 | 0 | 1 | 1 | - | - | #12345 | - | - | - | - | -", "not a colour"},
        {"B | button | F | 0 | 0 | 1 | 1 | - | - | - | - | shy | - | - | -", "unknown state"},
        {"B | scrollbar | F | 0 | 0 | 1 | 1 | - | - | - | - | - | - | 1-5 | -", "not a range"},
        {"B | button | G | 0 | 0 | 1 | 1 | - | - | - | - | - | - | - | -", "parent"},
    };
    for (const TCase& c : cases) {
        // The row is the table's third line, after the comment and the window.
        const std::string text = Header + form + c.Row + "\n";
        CHECK_MSG(Rejects(text, c.Mention), c.Row);
        CHECK_MSG(Rejects(text, "line 3"), c.Row);
    }
    // The window row alone must parse. With the empty mention, a runtime_error of any wording
    // would fail this check.
    CHECK(!Rejects(Row(form), ""));
}

TEST_CASE(tableHoldsTheWindowAndItsControls) {
    const auto& rows = Layout();
    REQUIRE(!rows.empty());
    CHECK(rows.front().Kind == TControlKind::Form);
    CHECK_EQ(rows.front().Name, std::string("Form1"));
    CHECK_EQ(rows.front().Caption.value(), std::string("Exoplaneten  -  Sternpendelsmethode"));
    // The window's 52 controls, each once, each child after its parent.
    CHECK_EQ(rows.size(), std::size_t(53));
    std::set<std::string> names;
    for (const TLayoutRow& entry : rows) {
        // The insert reports false for a name already in the set, so a duplicate fails here under
        // its own name.
        CHECK_MSG(names.insert(entry.Name).second, entry.Name);
        // The window has no parent to look up. Every other row must sit in a kind that can hold
        // controls.
        if (entry.Kind != TControlKind::Form) {
            const TControlKind parent = LayoutOf(entry.Parent).Kind;
            CHECK_MSG(parent == TControlKind::Form || parent == TControlKind::Panel ||
                          parent == TControlKind::Scene,
                      entry.Name);
        }
        if (!entry.Picture.empty()) {
            CHECK_MSG(PictureNamed(entry.Picture) != nullptr, entry.Picture);
        }
    }
    // An unknown name has to give null, or the picture check in the loop could not detect a
    // misspelt one.
    CHECK(PictureNamed("nothing") == nullptr);
}

TEST_CASE(controlsThatShareAPlace) {
    const char* const pairs[][2] = {
        {"Button3", "Button7"}, {"Button10", "Button11"}, {"Image3", "Image4"}};
    for (const auto& pair : pairs) {
        CHECK_MSG(LayoutOf(pair[0]).Bounds == LayoutOf(pair[1]).Bounds, pair[0]);
        // Of two buttons in one place exactly one starts hidden. The image pair is exempt because
        // both of its members start hidden, as checked after the loop.
        CHECK_MSG(LayoutOf(pair[0]).Hidden != LayoutOf(pair[1]).Hidden ||
                      LayoutOf(pair[0]).Kind == TControlKind::Image,
                  pair[0]);
    }
    CHECK(LayoutOf("Image3").Hidden && LayoutOf("Image4").Hidden);
}

TEST_CASE(panelsThatCoverOthers) {
    // The ellipse parameters cover the scene's bottom 75 rows across its full width.
    const TRect covered = WindowBounds("Panel5").Intersected(Scene());
    // The intersection cannot exceed the scene, so equal width means full cover across; with
    // height 75 and the same bottom edge, it must be the lowest strip.
    CHECK_EQ(covered.Width, Scene().Width);
    CHECK_EQ(covered.Height, 75);
    CHECK_EQ(covered.Bottom(), Scene().Bottom());
    // Of the telescope only the top 29 rows stay visible above it.
    CHECK_EQ(WindowBounds("Panel5").Top - WindowBounds("Image2").Top, 29);
    // The info page covers the whole right column.
    for (const char* name : {"Image1", "Button4", "Panel6", "Panel2"}) {
        CHECK_MSG(WindowBounds("Panel3").Contains(WindowBounds(name)), name);
    }
    // A width of zero stands for an empty intersection: the info page must not reach into the
    // scene.
    CHECK(!WindowBounds("Panel3").Intersected(Scene()).Width);
    // The slider panel and the clipboard button stand on the diagram picture, at these
    // places of the picture.
    const TRect diagram = WindowBounds("Image1");
    // Subtracting the diagram's corner turns window coordinates into picture coordinates. The
    // slider panel then starts at column 32, row 304 of the picture, wherever the diagram stands
    // in the window.
    const TRect slider = WindowBounds("Panel6").Translated(-diagram.Left, -diagram.Top);
    CHECK(slider == (TRect{32, 304, 25, 97}));
    const TRect clipboard = WindowBounds("Button4").Translated(-diagram.Left, -diagram.Top);
    CHECK(clipboard == (TRect{408, 384, 67, 17}));
    // The telescope's centre line (picture column 168) lies under the scene centre.
    CHECK_EQ(LayoutOf("Image2").Bounds.Left + 168, 249);
    // The image controls cut their pictures as the window shows them.
    CHECK_EQ(LayoutOf("Image2").Bounds.Width, PictureNamed("telescope")->Width() - 5);
    CHECK_EQ(LayoutOf("Image5").Bounds.Width, PictureNamed("info")->Width() - 1);
    CHECK_EQ(LayoutOf("Image5").Bounds.Height, PictureNamed("info")->Height() + 12);
    CHECK_EQ(LayoutOf("Image1").Bounds.Height, PictureNamed("diagram")->Height() + 1);
}

TEST_CASE(extentOfTheControls) {
    // The box around the controls runs from 8 to 1008 across and from 8 to 688 down; a control
    // placed beyond one of these edges changes the result.
    const TRect extent = ControlsExtent();
    CHECK_EQ(extent.Left, 8);
    CHECK_EQ(extent.Top, 8);
    CHECK_EQ(extent.Right(), 1008);
    CHECK_EQ(extent.Bottom(), 688);
}

TEST_CASE(tabOrderVisitsPanelsByTheirNumbers) {
    std::string visited;
    // Joining the names into one string checks order, omissions and repeats in a single
    // comparison. Each name adds a space, so the expected text ends with one too. Both buttons of
    // each pair that shares a place appear, so a control that starts hidden keeps its turn in the
    // chain.
    for (const TLayoutRow* entry : TabChain()) {
        visited += entry->Name + " ";
    }
    CHECK_EQ(visited, std::string("Button1 Button3 Button2 ScrollBar2 ScrollBar1 Edit1 Edit2 "
                                  "Button7 Button8 Button10 Button11 RadioButton1 RadioButton2 "
                                  "RadioButton3 RadioButton4 Button9 ScrollBar3 ScrollBar4 Edit3 "
                                  "Edit4 TrackBar1 Button4 "));
}

CHECK_MAIN
