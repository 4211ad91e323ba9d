// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's main window shown and activated, as a user first sees it; for the Qt suites
// only (the toolkit-free suites' form is form_fixture.h's TShownForm).
#pragma once

#include "main_window.h"

#include <QTimer>
#include <QtTest>

namespace support {

struct TShownWindow {
    TMainWindow form;
    // Unless the timers are to run by themselves, every tick, orbit or turn, is called by hand.
    explicit TShownWindow(bool ticksByHand = true) {
        form.show();
        QVERIFY(QTest::qWaitFor([this] { return form.Activated(); }, 10000));
        if (ticksByHand) {
            for (QTimer* timer : {form.Find<QTimer>("Timer1"), form.Find<QTimer>("Timer2"), form.Find<QTimer>("Timer3"), form.Find<QTimer>("Timer4")}) {
                timer->setInterval(1000000);
            }
        }
    }
};

} // namespace support
