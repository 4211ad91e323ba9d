# SPDX-License-Identifier: GPL-3.0-or-later
"""The timers' pace on the browser's clock: each tick is due an interval after the one before,
so that a browser that runs them late keeps the pace on average; a tick later than a whole
interval is not made up. The page's clock and its timeouts are replaced by the test's own."""

# After start-up: the page's timeouts are queued instead of run, and the clock stands still
# until the test moves it. Only what the page sets while the test runs its handlers is queued:
# a driver (WebKit's) keeps its own script timeout in the page's timers, and that one runs.
FAKE_CLOCK = """
const real = { set: window.setTimeout.bind(window), clear: window.clearTimeout.bind(window) };
window.fake = { now: 1000, queue: [], cleared: [], next: 1 << 30, page: false };
fake.as_page = (run) => { fake.page = true; try { run(); } finally { fake.page = false; } };
performance.now = () => fake.now;
window.setTimeout = (run, delay, ...rest) => {
  if (!fake.page) return real.set(run, delay, ...rest);
  const id = fake.next++; fake.queue.push({ id, run, delay }); return id;
};
window.clearTimeout = (id) => {
  if (!fake.queue.some((t) => t.id === id)) return real.clear(id);
  fake.cleared.push(id); fake.queue = fake.queue.filter((t) => t.id !== id);
};
"""

# At a time, the one queued timeout run; what it queued in turn comes back.
RUN_AT = """
fake.now = arguments[0];
const due = fake.queue.shift();
fake.as_page(due.run);
return fake.queue.map((t) => t.delay);
"""

CLICK = "fake.as_page(() => document.getElementById(arguments[0]).click())"


def test_a_late_tick_shortens_the_wait_for_the_next_one(page):
    page.js(FAKE_CLOCK)
    page.js(CLICK, "Button1")
    assert page.js("return fake.queue.map((t) => t.delay)") == [10]
    # Steps of the clock: when the tick runs, and the wait it leaves for the next one.
    for now, wait in ((1013, 7), (1020, 10), (1038, 2), (1055, 10), (1065, 10)):
        assert page.js(RUN_AT, now) == [wait], now
    assert page.count("Timer1:tick") == 5
    page.js(CLICK, "Button3")
    assert page.js("return fake.queue.length") == 0, "Stop ends the timer"
