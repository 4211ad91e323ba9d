// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the window, as both front ends take it from the core: every
// control Tab reaches is named, and the edit field a scroll bar announces as its value is the
// one its handler writes.
#include "accessible.h"
#include "check.h"
#include "form_fixture.h"
#include "layout.h"

#include <string>
#include <vector>

TEST_CASE(EveryControlTabReachesHasAName) {
    for (const core::TLayoutRow* entry : core::TabChain()) {
        // A panel is passed through to its children.
        if (entry->Kind == core::TControlKind::Panel) {
            continue;
        }
        const bool captioned =
            entry->Kind == core::TControlKind::Button || entry->Kind == core::TControlKind::Radio;
        const std::string name =
            captioned ? entry->Caption.value_or(std::string()) : core::AccessibleName(*entry);
        CHECK_MSG(!name.empty(), entry->Name);
    }
}

// Moved once, each scroll bar's handler writes one edit field: the one beside it.
TEST_CASE(AScrollBarsFieldIsTheOneItsHandlerWrites) {
    support::TRecordingFrontEnd frontEnd;
    core::TForm1 form{frontEnd};
    form.Panel1->Shown();
    form.Activate();
    form.TakeChanges();
    for (std::size_t row = 0; row < core::Layout().size(); ++row) {
        const core::TLayoutRow& bar = core::Layout()[row];
        if (bar.Kind != core::TControlKind::ScrollBar) {
            continue;
        }
        const core::TLayoutRow* field = core::FieldOf(bar);
        REQUIRE_MSG(field != nullptr, bar.Name);
        const int position = bar.Position == bar.Minimum ? bar.Minimum + 1 : bar.Minimum;
        REQUIRE_MSG(form.Move(int(row), position), bar.Name);
        std::vector<std::string> written;
        for (const core::TControlChange& change : form.TakeChanges().Controls) {
            const core::TLayoutRow& changed = core::Layout()[std::size_t(change.Control)];
            if (changed.Kind == core::TControlKind::Edit && (change.What & core::ChangeText)) {
                written.push_back(changed.Name);
            }
        }
        CHECK_MSG(written == std::vector<std::string>{field->Name}, bar.Name);
    }
}

CHECK_MAIN
