# SPDX-License-Identifier: GPL-3.0-or-later
"""The timers' pace on the browser's clock: each tick is due an interval after the one before,
so that a browser that runs them late keeps the pace on average; a tick later than a whole
interval is not made up. The page's clock and its timeouts are replaced by the test's own."""

# After start-up: the browser's timeouts are queued instead of run, and the clock stands still
# until the test moves it.
FAKE_CLOCK = """
window.fake = { now: 1000, queue: [], cleared: [], next: 1 };
performance.now = () => fake.now;
window.setTimeout = (run, delay) => { const id = fake.next++; fake.queue.push({ id, run, delay }); return id; };
window.clearTimeout = (id) => { fake.cleared.push(id); fake.queue = fake.queue.filter((t) => t.id !== id); };
"""

# At a time, the one queued timeout run; what it queued in turn comes back.
RUN_AT = """
fake.now = arguments[0];
const due = fake.queue.shift();
due.run();
return fake.queue.map((t) => t.delay);
"""


def test_a_late_tick_shortens_the_wait_for_the_next_one(page):
    page.js(FAKE_CLOCK)
    page.js("document.getElementById('Button1').click()")
    assert page.js("return fake.queue.map((t) => t.delay)") == [10]
    # Steps of the clock: when the tick runs, and the wait it leaves for the next one.
    for now, wait in ((1013, 7), (1020, 10), (1038, 2), (1055, 10), (1065, 10)):
        assert page.js(RUN_AT, now) == [wait], now
    assert page.count("Timer1:tick") == 5
    page.js("document.getElementById('Button3').click()")
    assert page.js("return fake.queue.length") == 0, "Stop ends the timer"
