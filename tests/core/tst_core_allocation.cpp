// SPDX-License-Identifier: GPL-3.0-or-later
// A tick allocates nothing: the orbit ticks of both kinds and the turn's ticks, each with the
// repaint of the scene that follows, once the window runs. Counted by replacing the global
// allocation functions of this test program.
#include "check.h"
#include "form_fixture.h"

#include "allocation_counter.h"

using core::TForm1;
using support::AllocationsOf;

TEST_CASE(theCounterSeesAnAllocation) {
    // So that a zero below means no allocation, not a counter that misses them.
    CHECK(support::CounterCounts());
}

TEST_CASE(orbitTicksAllocateNothing) {
    for (const bool ellipse : {false, true}) {
        support::TShownForm shown;
        if (ellipse) {
            shown.Click(*shown.Form.RadioButton4, &TForm1::RadioButton4Click);
        }
        shown.Run(&TForm1::Button1Click);
        const auto tick = ellipse ? &TForm1::Timer4Timer : &TForm1::Timer1Timer;
        // A whole sweep and more: the wrap of the phase, the restore of the diagram, every
        // stacking of the discs.
        shown.Run(tick);
        const long seen = AllocationsOf([&] { shown.Run(tick); }, 2000);
        CHECK_MSG(seen == 0, (ellipse ? "ellipse: " : "circle: ") << seen);
    }
}

TEST_CASE(turnTicksAllocateNothing) {
    support::TShownForm shown;
    TForm1& form = shown.Form;
    shown.Click(*form.RadioButton1, &TForm1::RadioButton1Click);
    shown.Run(&TForm1::Button10Click);
    shown.Run(&TForm1::Timer2Timer);
    const long forward = AllocationsOf([&] { shown.Run(&TForm1::Timer2Timer); }, 40);
    CHECK_EQ(forward, 0L);
    shown.Tick(*form.Timer2, &TForm1::Timer2Timer, 100);
    shown.Run(&TForm1::Button11Click);
    shown.Run(&TForm1::Timer3Timer);
    const long backward = AllocationsOf([&] { shown.Run(&TForm1::Timer3Timer); }, 40);
    CHECK_EQ(backward, 0L);
}

CHECK_MAIN
