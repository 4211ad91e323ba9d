// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol between the core and its front ends: which input runs a handler, the list of
// changes a front end applies afterwards, and where the focus goes when its control is hidden,
// disabled or covered.
#include "check.h"
#include "form_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using core::TChanges;
using core::TControlChange;

int Row(std::string_view name) {
    return core::LayoutIndex(name);
}

std::string NameOf(int row) {
    return row < 0 ? std::string("(none)") : core::Layout()[std::size_t(row)].Name;
}

// A form as a front end has it once the window is on screen: built, shown, activated, and the
// first changes applied.
struct TFrontEndForm {
    support::TRecordingFrontEnd FrontEnd;
    core::TForm1 Form{FrontEnd};
    TFrontEndForm() {
        Form.Panel1->Shown();
        Form.Activate();
        Form.TakeChanges();
    }
    bool Click(std::string_view name) { return Form.Click(Row(name)); }
    bool Move(std::string_view name, int position) { return Form.Move(Row(name), position); }
    bool Tick(std::string_view name) { return Form.Tick(Row(name)); }
    const TChanges& Take() { return Form.TakeChanges(); }
};

// The changes of one control, in the list's order.
std::vector<TControlChange> Of(const TChanges& changes, std::string_view name) {
    std::vector<TControlChange> found;
    for (const TControlChange& change : changes.Controls) {
        if (change.Control == Row(name)) {
            found.push_back(change);
        }
    }
    return found;
}

std::size_t IndexOf(const TChanges& changes, std::string_view name) {
    const auto at = std::find_if(changes.Controls.begin(), changes.Controls.end(),
                                 [&](const TControlChange& c) { return c.Control == Row(name); });
    return std::size_t(at - changes.Controls.begin());
}

TEST_CASE(TheEventTableBindsEachInputOfAControl) {
    struct TRow {
        const char* Name;
        const char* Control;
        core::TInput Input;
        bool Runs;
    };
    const TRow rows[] = {
        {"Start clicked", "Button1", core::TInput::Click, true},
        {"Info clicked", "Button8", core::TInput::Click, true},
        {"a label clicked", "Label1", core::TInput::Click, false},
        {"a scroll bar clicked", "ScrollBar1", core::TInput::Click, false},
        {"a scroll bar moved", "ScrollBar2", core::TInput::Move, true},
        {"the track bar moved", "TrackBar1", core::TInput::Move, true},
        {"a button moved", "Button1", core::TInput::Move, false},
        {"a stopped timer ticked", "Timer1", core::TInput::Tick, false},
        {"a hidden button clicked (Weiter)", "Button7", core::TInput::Click, false},
        {"a button of the hidden info page clicked", "Button9", core::TInput::Click, false},
        {"the scene clicked", "Panel1", core::TInput::Click, false},
        {"the diagram clicked", "Image1", core::TInput::Click, false},
        {"a row that is none", "", core::TInput::Click, false},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TFrontEndForm f;
        bool ran = false;
        switch (row.Input) {
        case core::TInput::Click:
            ran = f.Click(row.Control);
            break;
        case core::TInput::Move:
            ran = f.Move(row.Control, 5);
            break;
        case core::TInput::Tick:
            ran = f.Tick(row.Control);
            break;
        }
        CHECK_EQ(ran, row.Runs);
    });
}

TEST_CASE(TheFirstChangesShowTheTextsOfCreationAndActivation) {
    support::TRecordingFrontEnd frontEnd;
    core::TForm1 form(frontEnd);
    form.Panel1->Shown();
    form.Activate();
    const TChanges& changes = form.TakeChanges();
    for (const char* edit : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        const std::vector<TControlChange> found = Of(changes, edit);
        REQUIRE(found.size() == 1);
        CHECK(found[0].What == core::ChangeText);
        CHECK_EQ(std::string(found[0].Text), form.Control(edit)->Text);
    }
    CHECK_EQ(std::string(Of(changes, "Edit1")[0].Text), std::string("90"));
    CHECK_EQ(std::string(Of(changes, "Edit2")[0].Text), std::string("10"));
    // Nothing else differs from what the layout table gave the front end to build with.
    CHECK_EQ(changes.Controls.size(), std::size_t(4));
    CHECK_EQ(form.TakeChanges().Controls.size(), std::size_t(0));
}

TEST_CASE(StopHidesItselfBeforeWeiterIsShownAndStopsTheTimer) {
    TFrontEndForm f;
    REQUIRE(f.Click("Button1"));
    const TChanges& started = f.Take();
    REQUIRE(Of(started, "Timer1").size() == 1);
    CHECK(Of(started, "Timer1")[0].What == core::TimerStarted);
    CHECK(!started.SceneDirty.Empty());

    REQUIRE(f.Click("Button3"));
    const TChanges& stopped = f.Take();
    REQUIRE(Of(stopped, "Button3").size() == 1 && Of(stopped, "Button7").size() == 1);
    CHECK(!Of(stopped, "Button3")[0].Visible);
    CHECK(Of(stopped, "Button7")[0].Visible);
    CHECK(IndexOf(stopped, "Button3") < IndexOf(stopped, "Button7"));
    REQUIRE(Of(stopped, "Timer1").size() == 1);
    CHECK(Of(stopped, "Timer1")[0].What == core::TimerStopped);
}

TEST_CASE(ATimerStartsAfreshOnlyWhenItWasStoppedMeanwhile) {
    TFrontEndForm f;
    f.Click("Button1");
    f.Take();
    // Start again while it runs: the timer keeps its interval.
    f.Click("Button1");
    CHECK(Of(f.Take(), "Timer1").empty());
    // Stopped and started again before the front end took the changes: it starts afresh.
    f.Click("Button3");
    f.Click("Button7");
    const std::vector<TControlChange> timer = Of(f.Take(), "Timer1");
    REQUIRE(timer.size() == 1);
    CHECK(timer[0].What == core::TimerStarted);
}

TEST_CASE(EveryTextWriteIsShownButAMovedPositionIsNotEchoed) {
    TFrontEndForm f;
    for (const int position : {89, 90, 90}) {
        REQUIRE(f.Move("ScrollBar1", position));
        const TChanges& changes = f.Take();
        const std::vector<TControlChange> edit = Of(changes, "Edit1");
        REQUIRE(edit.size() == 1);
        CHECK(edit[0].What == core::ChangeText);
        CHECK_EQ(std::string(edit[0].Text), std::to_string(position));
        CHECK(Of(changes, "ScrollBar1").empty());
        CHECK_EQ(f.Form.ScrollBar1->Position, position);
    }
}

TEST_CASE(ARadioButtonRunsItsHandlerOnlyWhenItBecomesChecked) {
    TFrontEndForm f;
    CHECK(!f.Click("RadioButton2")); // "unsichtbar", checked at start
    CHECK(f.Take().Controls.empty());
    REQUIRE(f.Click("RadioButton1"));
    const TChanges& changes = f.Take();
    REQUIRE(Of(changes, "RadioButton1").size() == 1 && Of(changes, "RadioButton2").size() == 1);
    CHECK(Of(changes, "RadioButton1")[0].What == core::ChangeChecked);
    CHECK(Of(changes, "RadioButton1")[0].Checked);
    CHECK(!Of(changes, "RadioButton2")[0].Checked);
}

TEST_CASE(TheDirtyAreasAreHandedOverOnce) {
    TFrontEndForm f;
    f.Click("Button1");
    f.Take();
    REQUIRE(f.Tick("Timer1"));
    const TChanges& ticked = f.Take();
    CHECK(!ticked.SceneDirty.Empty());
    CHECK(!ticked.DiagramDirty.IsEmpty());
    const TChanges& again = f.Take();
    CHECK(again.SceneDirty.Empty());
    CHECK(again.DiagramDirty.IsEmpty());
}

// The browser's canvases show the scene's and the diagram's own pixels as they are: whatever
// the handlers draw stays opaque, and neither surface moves to other storage.
TEST_CASE(TheSurfacesStayOpaqueInTheirPlaceThroughEveryInput) {
    TFrontEndForm f;
    const core::TColour* scene = f.Form.Panel1->Surface().Pixels().data();
    const core::TColour* diagram = f.Form.Image1->Picture().Pixels().data();
    const auto translucent = [](const core::TSurface& surface) {
        return std::count_if(surface.Pixels().begin(), surface.Pixels().end(), [](core::TColour p) {
            return (p & core::OpaqueBits) != core::OpaqueBits;
        });
    };
    const auto check = [&](const std::string& after) {
        f.Take();
        CHECK_MSG(translucent(f.Form.Panel1->Surface()) == 0, "the scene after " << after);
        CHECK_MSG(translucent(f.Form.Image1->Picture()) == 0, "the diagram after " << after);
        CHECK_MSG(f.Form.Panel1->Surface().Pixels().data() == scene, after);
        CHECK_MSG(f.Form.Image1->Picture().Pixels().data() == diagram, after);
    };
    const auto tickAll = [&] {
        for (int i = 0; i < 40; ++i) {
            f.Tick("Timer1");
            f.Tick("Timer2");
            f.Tick("Timer3");
        }
    };
    // The ellipse running first, so that the bars' handlers draw its path and the diagram.
    for (const char* name : {"RadioButton4", "Button1"}) {
        f.Click(name);
        tickAll();
        check(name);
    }
    for (const core::TLayoutRow& entry : core::Layout()) {
        const int row = core::LayoutIndex(entry.Name);
        if (entry.Kind == core::TControlKind::ScrollBar ||
            entry.Kind == core::TControlKind::TrackBar) {
            for (const int position :
                 {entry.Maximum, entry.Minimum, (entry.Minimum + entry.Maximum) / 2}) {
                f.Form.Move(row, position);
                check(entry.Name + " at " + std::to_string(position));
            }
        } else if (entry.Kind == core::TControlKind::Button ||
                   entry.Kind == core::TControlKind::Radio) {
            f.Form.Click(row);
            tickAll();
            check(entry.Name);
        }
    }
}

TEST_CASE(TheFocusOfAHiddenOrDisabledControlGoesToItsPartnerOrOnAlongTheChain) {
    struct TRow {
        const char* Name;
        std::vector<const char*> Before; // clicks before the focus is put on Focused
        const char* Focused;
        const char* Clicked;
        const char* Gets; // nullptr: the focus stays
    };
    const TRow rows[] = {
        {"Stop to Weiter, its partner", {"Button1"}, "Button3", "Button3", "Button7"},
        {"Weiter to Stop", {"Button1", "Button3"}, "Button7", "Button7", "Button3"},
        // The partner comes up disabled: on along the chain, past the unchecked radio button.
        {"Drehen past its disabled partner", {}, "Button10", "Button10", "RadioButton2"},
        {"an ellipse bar whose panel is hidden",
         {"RadioButton4"},
         "ScrollBar3",
         "RadioButton3",
         "TrackBar1"},
        {"Start stays", {}, "Button1", "Button1", nullptr},
        {"a control that keeps its place", {"RadioButton4"}, "Edit1", "RadioButton3", nullptr},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TFrontEndForm f;
        for (const char* click : row.Before) {
            REQUIRE(f.Click(click));
            f.Take();
        }
        f.Form.Focus(Row(row.Focused));
        REQUIRE(f.Click(row.Clicked));
        const TChanges& changes = f.Take();
        const int expected = row.Gets == nullptr ? -1 : Row(row.Gets);
        CHECK_EQ(NameOf(changes.Focus), NameOf(expected));
        CHECK_EQ(NameOf(f.Form.Focused()),
                 row.Gets == nullptr ? std::string(row.Focused) : NameOf(expected));
    });
}

TEST_CASE(ZurueckdrehenHandsTheFocusOnOnceTheTurnHasEnded) {
    TFrontEndForm f;
    REQUIRE(f.Click("Button10"));
    f.Take();
    int ticks = 0;
    while (f.Tick("Timer2")) {
        f.Take();
        ++ticks;
    }
    CHECK(ticks > 0);
    REQUIRE(f.Form.Button11->Enabled);
    f.Form.Focus(Row("Button11"));
    REQUIRE(f.Click("Button11"));
    CHECK_EQ(NameOf(f.Take().Focus), std::string("RadioButton2"));
}

TEST_CASE(TheInfoPageTakesTheFocusFromWhatItCoversAndZurueckGivesItBack) {
    struct TRow {
        const char* Name;
        std::vector<const char*> Before; // clicks before the focus is put on Focused
        const char* Focused;
        const char* OnInfo; // nullptr: the focus stays
        const char* OnZurueck;
    };
    const TRow rows[] = {
        {"Info itself", {}, "Button8", "Button9", "Button8"},
        // A front end whose clicks take no focus leaves it where it was.
        {"Start", {}, "Button1", "Button9", "Button1"},
        {"the scale slider on the diagram", {}, "TrackBar1", "Button9", "TrackBar1"},
        {"Clipboard on the diagram", {}, "Button4", "Button9", "Button4"},
        {"Drehen in the middle of a run", {"Button1"}, "Button10", "Button9", "Button10"},
        // Beside the page nothing is covered; Zurück, pressed with the focus on it, hands it
        // on along the chain, whose next stop is that bar.
        {"an ellipse bar beside the page", {"RadioButton4"}, "ScrollBar3", nullptr, "ScrollBar3"},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TFrontEndForm f;
        for (const char* click : row.Before) {
            REQUIRE(f.Click(click));
            f.Take();
        }
        f.Form.Focus(Row(row.Focused));
        REQUIRE(f.Click("Button8"));
        const int opened = f.Take().Focus;
        CHECK_EQ(NameOf(opened), row.OnInfo == nullptr ? NameOf(-1) : std::string(row.OnInfo));
        CHECK_EQ(NameOf(f.Form.Focused()),
                 std::string(row.OnInfo == nullptr ? row.Focused : row.OnInfo));
        f.Form.Focus(Row("Button9"));
        REQUIRE(f.Click("Button9"));
        CHECK_EQ(NameOf(f.Take().Focus), std::string(row.OnZurueck));
        CHECK_EQ(NameOf(f.Form.Focused()), std::string(row.OnZurueck));
    });
}

TEST_CASE(TheFocusWaitsOnTheFramePairDuringATurnForTheButtonThatEndsIt) {
    struct TRow {
        const char* Name;
        bool FrameShown;                // "sichtbar" checked first
        const char* Turn;               // the button pressed with the focus on it
        std::vector<const char*> Moves; // where the front end reports the focus during the turn
        const char* Waits;              // the pair's checked button, which has it meanwhile
        const char* Gets;               // when the turn ends; nullptr: the focus stays
    };
    const TRow rows[] = {
        {"Drehen", false, "Button10", {}, "RadioButton2", "Button11"},
        {"Zurückdrehen", false, "Button11", {}, "RadioButton2", "Button10"},
        {"Drehen with the frame shown", true, "Button10", {}, "RadioButton1", "Button11"},
        // The front end tells where it put the focus on the core's word: no move of the pupil's.
        {"the focus reported where it waits",
         false,
         "Button10",
         {"RadioButton2"},
         "RadioButton2",
         "Button11"},
        {"the pupil moved it to Start", false, "Button10", {"Button1"}, "RadioButton2", nullptr},
        {"the pupil moved it away and back",
         false,
         "Button11",
         {"Edit1", "RadioButton2"},
         "RadioButton2",
         nullptr},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TFrontEndForm f;
        if (row.FrameShown) {
            REQUIRE(f.Click("RadioButton1"));
            f.Take();
        }
        if (std::string(row.Turn) == "Button11") {
            REQUIRE(f.Click("Button10"));
            f.Take();
            while (f.Tick("Timer2")) {
                f.Take();
            }
        }
        const char* timer = std::string(row.Turn) == "Button10" ? "Timer2" : "Timer3";
        f.Form.Focus(Row(row.Turn));
        REQUIRE(f.Click(row.Turn));
        CHECK_EQ(NameOf(f.Take().Focus), std::string(row.Waits));
        for (const char* moved : row.Moves) {
            f.Form.Focus(Row(moved));
        }
        const int held = f.Form.Focused();
        int ticks = 0;
        int last = -1;
        while (f.Tick(timer)) {
            const int focus = f.Take().Focus;
            if (f.Form.Control(timer)->Enabled) {
                CHECK_EQ(NameOf(focus), NameOf(-1));
            }
            last = focus;
            ++ticks;
        }
        CHECK(ticks >= 50);
        CHECK_EQ(NameOf(last), row.Gets == nullptr ? NameOf(-1) : std::string(row.Gets));
        CHECK_EQ(NameOf(f.Form.Focused()),
                 row.Gets == nullptr ? NameOf(held) : std::string(row.Gets));
    });
}

} // namespace

CHECK_MAIN
