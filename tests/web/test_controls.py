# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's controls as the desktop's: the wheel over the scroll bars and the track bar, the
arrow keys in a radio pair, the decimal separator of the browser's language, the context menu,
and the parts' sizes and colours. The expected figures are the desktop's, read from its Qt
widgets (Fusion style, German texts)."""
import pytest

from conftest import centre, differing, window_bounds

DOM_PIXEL, DOM_LINE, DOM_PAGE = 0, 1, 2


def wheel(page, name, delta_y=0.0, delta_x=0.0, mode=DOM_PIXEL, times=1, **keys):
    """Wheel events over the middle of a control, to whatever lies there on top, as the browser
    hands them to the page; whether the page took them (kept the browser from scrolling)."""
    return page.js(
        "const [name, dy, dx, mode, times, keys] = arguments;"
        "const r = document.getElementById(name).getBoundingClientRect();"
        "const x = r.left + r.width / 2, y = r.top + r.height / 2;"
        "const e = document.elementFromPoint(x, y);"
        "let taken = true;"
        "for (let i = 0; i < times; ++i) {"
        "  const event = new WheelEvent('wheel', Object.assign({deltaY: dy, deltaX: dx,"
        "    deltaMode: mode, clientX: x, clientY: y, bubbles: true, cancelable: true}, keys));"
        "  taken = !e.dispatchEvent(event) && taken; }"
        "return taken;", name, delta_y, delta_x, mode, times, keys)


def position(page, name):
    return int(page.state(name)["now"])


# (control, wheel events, position after, moves). One notch is 120 units (a line 40, a page
# one notch); up leads towards the minimum, three single steps a notch but never more than a
# page step (scroll bars 1, the track bar 2); a touchpad's small turns add up.
WHEEL_CASES = [
    ("ScrollBar1", dict(delta_y=-120), 89, 1),
    ("ScrollBar1", dict(delta_y=120), 90, 0),
    ("TrackBar1", dict(delta_y=-120), 1, 1),
    ("TrackBar1", dict(delta_y=120), 5, 1),
    ("TrackBar1", dict(delta_y=-40), 2, 1),
    ("TrackBar1", dict(delta_y=3, mode=DOM_LINE), 5, 1),
    ("TrackBar1", dict(delta_y=1, mode=DOM_LINE), 4, 1),
    ("ScrollBar2", dict(delta_y=1, mode=DOM_LINE), 11, 1),
    ("TrackBar1", dict(delta_y=-1, mode=DOM_PAGE), 1, 1),
    ("ScrollBar2", dict(delta_y=-20, times=6), 7, 3),
    ("TrackBar1", dict(delta_y=20, times=6), 5, 2),
    ("ScrollBar2", dict(delta_x=120), 11, 1),
    ("TrackBar1", dict(delta_x=120), 1, 1),
    ("TrackBar1", dict(delta_y=-40, ctrlKey=True), 3, 1),
    ("TrackBar1", dict(delta_y=-120, ctrlKey=True), 1, 1),
]


@pytest.mark.parametrize("name,events,expected,moves", WHEEL_CASES)
def test_the_wheel_steps_as_on_the_desktop(page, name, events, expected, moves):
    assert wheel(page, name, **events), "the wheel over the control is the control's"
    assert position(page, name) == expected
    assert page.count(f"{name}:move") == moves


def test_a_wheel_notch_runs_the_handler_once(page, core):
    page.need("wheel")
    page.click_control("Button1")
    page.wait("return (window.sternpendelTestHook.counts['Timer1:tick'] || 0) >= 20")
    page.click_control("Button3")
    ticks = page.count("Timer1:tick")
    # The browser's own wheel input this time, one notch up over each control.
    for name in ("ScrollBar1", "TrackBar1"):
        page.wheel(*centre(name), -120)
    page.wait("return document.getElementById('TrackBar1').getAttribute('aria-valuenow') === '1'")
    assert page.state("Edit1")["text"] == "89"
    scene, diagram = core.run("Button1", f"Timer1*{ticks}", "Button3", "ScrollBar1=89", "TrackBar1=1")
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(page.canvas("diagram"), diagram) == (0, None)


def test_a_touchpad_turn_is_dropped_at_an_end_and_on_a_change_of_direction(page):
    # At the maximum, turns towards it are lost, so the next half notch back moves nothing yet.
    wheel(page, "ScrollBar1", delta_y=20, times=3)
    wheel(page, "ScrollBar1", delta_y=-20)
    assert position(page, "ScrollBar1") == 90
    wheel(page, "ScrollBar1", delta_y=-20)
    assert position(page, "ScrollBar1") == 89
    # Half a step one way, then half the other: nothing.
    wheel(page, "ScrollBar2", delta_y=20)
    wheel(page, "ScrollBar2", delta_y=-20)
    assert position(page, "ScrollBar2") == 10
    # The track bar at its top still reports a notch upwards, as the desktop's slider does.
    wheel(page, "TrackBar1", delta_y=-120)
    wheel(page, "TrackBar1", delta_y=-120)
    assert position(page, "TrackBar1") == 1 and page.count("TrackBar1:move") == 2


def test_the_wheel_does_nothing_while_the_control_is_covered(page):
    page.click_control("Button8")  # the info page over the control panel
    wheel(page, "ScrollBar1", delta_y=-120)
    wheel(page, "TrackBar1", delta_y=-120)
    assert position(page, "ScrollBar1") == 90 and position(page, "TrackBar1") == 3
    assert page.count("ScrollBar1:move") == 0 and page.count("TrackBar1:move") == 0


def focused(page):
    return page.js("const e = document.activeElement.closest('[data-name]');"
                   "return e ? e.dataset.name : null")


def checked(page, *names):
    return [n for n in names
            if page.js("return document.getElementById(arguments[0]).querySelector('input').checked", n)]


ARROWS = {"ArrowUp": 38, "ArrowDown": 40, "ArrowLeft": 37, "ArrowRight": 39}

# (the checked and focused button, key, the button focused and checked after). The pairs stand
# one above the other; "sichtbar" is 8 pixels narrower than "unsichtbar", so its centre lies left
# of the other's and Right leads from it, Left back; nothing goes round past an end.
RADIO_CASES = [
    ("RadioButton2", "ArrowDown", "RadioButton2"),
    ("RadioButton2", "ArrowRight", "RadioButton2"),
    ("RadioButton2", "ArrowUp", "RadioButton1"),
    ("RadioButton2", "ArrowLeft", "RadioButton1"),
    ("RadioButton1", "ArrowUp", "RadioButton1"),
    ("RadioButton1", "ArrowLeft", "RadioButton1"),
    ("RadioButton1", "ArrowRight", "RadioButton2"),
    ("RadioButton1", "ArrowDown", "RadioButton2"),
    ("RadioButton3", "ArrowUp", "RadioButton3"),
    ("RadioButton3", "ArrowLeft", "RadioButton3"),
    ("RadioButton3", "ArrowRight", "RadioButton3"),
    ("RadioButton3", "ArrowDown", "RadioButton4"),
    ("RadioButton4", "ArrowDown", "RadioButton4"),
    ("RadioButton4", "ArrowRight", "RadioButton4"),
    ("RadioButton4", "ArrowUp", "RadioButton3"),
]


@pytest.mark.parametrize("start,key,after", RADIO_CASES)
def test_arrow_keys_in_a_radio_pair_as_on_the_desktop(page, start, key, after):
    pair = ("RadioButton1", "RadioButton2") if start in ("RadioButton1", "RadioButton2") \
        else ("RadioButton3", "RadioButton4")
    if start in ("RadioButton1", "RadioButton4"):
        page.click_control(start)
    page.js("document.getElementById(arguments[0]).querySelector('input').focus()", start)
    clicks = {n: page.count(f"{n}:click") for n in pair}
    page.key(key, keycode=ARROWS[key])
    assert focused(page) == after
    assert checked(page, *pair) == [after]
    for name in pair:
        assert page.count(f"{name}:click") == clicks[name] + (name == after != start)


def test_down_on_ellipsenbahn_keeps_the_run(page):
    page.click_control("RadioButton4")
    page.click_control("Button1")
    page.wait("return (window.sternpendelTestHook.counts['Timer4:tick'] || 0) >= 10")
    page.js("document.getElementById('RadioButton4').querySelector('input').focus()")
    page.key("ArrowDown", keycode=40)
    ticks = page.count("Timer4:tick")
    page.wait("return window.sternpendelTestHook.counts['Timer4:tick'] >= arguments[0] + 10", ticks)
    assert page.count("RadioButton3:click") == 0
    assert page.state("Panel5")["visible"]


# The locale's decimal separator, whatever the language's name suggests: Swiss German writes a
# full stop.
@pytest.mark.parametrize("locale,text", [("de-DE", "0,4"), ("en-US", "0.4"), ("de-CH", "0.4"),
                                         ("fr-FR", "0,4")])
def test_the_decimal_separator_is_the_browsers_languages(page, locale, text):
    if page.engine == "chromium":
        agent, languages = page.js("return [navigator.userAgent, navigator.languages.join(',')]")
        page.cdp("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=locale)
        page.cdp("Emulation.setLocaleOverride", locale=locale)

        def restore():
            page.cdp("Emulation.setLocaleOverride")
            page.cdp("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=languages)
    else:
        # The other drivers set no language once the browser runs: the page is told it by
        # navigator's own properties, before its first script reads them.
        handle = page.add_init_script(
            "Object.defineProperty(Navigator.prototype, 'language', {get: () => %r});"
            "Object.defineProperty(Navigator.prototype, 'languages', {get: () => [%r]});"
            % (locale, locale))

        def restore():
            page.remove_init_script(handle)
    try:
        page.open()
        assert page.js("return navigator.language") == locale
        page.click_control("RadioButton4")
        assert page.state("Edit3")["text"] == text
        page.js("document.getElementById('ScrollBar3').focus()")
        page.key("ArrowRight", keycode=39)
        assert page.state("Edit3")["text"] == text.replace("4", "41")
    finally:
        restore()


# A language chosen while the page is open counts from the next handler on.
def test_the_decimal_separator_follows_a_change_of_language(page):
    page.open()
    page.click_control("RadioButton4")
    page.js("document.getElementById('ScrollBar3').focus()")
    for locale, text in (("en-US", "0.41"), ("de-DE", "0,4")):
        page.js("Object.defineProperty(navigator, 'languages', {get: () => [arguments[0]], configurable: true});"
                "window.dispatchEvent(new Event('languagechange'));", locale)
        page.key("ArrowRight" if text == "0.41" else "ArrowLeft",
                 keycode=39 if text == "0.41" else 37)
        assert page.state("Edit3")["text"] == text


def right_click(page, x, y):
    # WebKit's driver lets the left button go instead of the right one; the engine then takes
    # the right one as held for the rest of the session, and no later left press arrives.
    page.need("right-button")
    page.right_click_at(*page.to_view(x, y))


def menu(page):
    """The open menu's entries, a separator as None, and which one is active."""
    return page.js(
        "const m = document.querySelector('[role=menu]'); if (!m) return null;"
        "return [...m.children].map((e) => e.getAttribute('role') === 'separator' ? null"
        "  : [e.textContent, e.getAttribute('role'), e.classList.contains('active')]);")


def test_no_browser_menu_over_the_window(page):
    prevented = page.js(
        "const out = {};"
        "for (const e of document.querySelectorAll('#window [data-name]')) {"
        "  const r = e.getBoundingClientRect();"
        "  const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2,"
        "    clientX: r.left + 1, clientY: r.top + 1});"
        "  out[e.dataset.name] = !e.dispatchEvent(event); }"
        "out.window = !document.getElementById('window').dispatchEvent("
        "  new MouseEvent('contextmenu', {bubbles: true, cancelable: true}));"
        "return out;")
    assert all(prevented.values()), [n for n, p in prevented.items() if not p]


def test_a_right_click_off_the_scroll_bars_brings_no_menu(page):
    # Only a scroll bar brings a menu of its own.
    page.js("document.querySelectorAll('[role=menu]').forEach((m) => m.remove())")
    right_click(page, *window_bounds("Button1")[:2])
    assert menu(page) is None


ENTRIES = ["Hierher scrollen", None, "Linker Rand", "Rechter Rand", None, "Eine Seite nach links",
           "Eine Seite nach rechts", None, "Nach links scrollen", "Nach rechts scrollen"]


# (bar, where it is asked for, x from the bar's left edge; entry; position after). "Hierher
# scrollen" puts the thumb's left edge under the pointer, by the desktop's arithmetic: its
# figures came from the desktop's ScrollBar1 (arrows 14 pixels wide, a thumb of 26).
MENU_CASES = [
    ("ScrollBar1", 50, "Hierher scrollen", -52),
    ("ScrollBar1", 112, "Hierher scrollen", 13),
    ("ScrollBar1", 15, "Hierher scrollen", -89),
    ("ScrollBar1", 5, "Hierher scrollen", -90),
    ("ScrollBar1", 200, "Linker Rand", -90),
    ("ScrollBar1", 200, "Rechter Rand", 90),
    ("ScrollBar1", 200, "Eine Seite nach links", 89),
    ("ScrollBar2", 50, "Eine Seite nach rechts", 11),
    ("ScrollBar2", 50, "Nach links scrollen", 9),
    ("ScrollBar2", 50, "Nach rechts scrollen", 11),
]


@pytest.mark.parametrize("bar,x,entry,expected", MENU_CASES)
def test_the_scroll_bars_menu_does_what_the_desktops_does(page, core, bar, x, entry, expected):
    left, top, width, height = window_bounds(bar)
    right_click(page, left + x, top + height // 2)
    assert [e and e[0] for e in menu(page)] == ENTRIES
    assert all(e is None or e[1] == "menuitem" for e in menu(page))
    start = position(page, bar)
    # The keyboard's way to the entry: Down from none to the first, separators passed over.
    for _ in range([e for e in ENTRIES if e].index(entry) + 1):
        page.key("ArrowDown", keycode=40)
    assert [e[0] for e in menu(page) if e and e[2]] == [entry]
    page.key("Enter", keycode=13)
    assert menu(page) is None
    assert position(page, bar) == expected
    assert page.count(f"{bar}:move") == (expected != start), "a jump is one change"
    assert focused(page) == bar
    scene, diagram = core.run(*([f"{bar}={expected}"] if expected != start else []))
    assert differing(page.canvas("scene"), scene) == (0, None)
    assert differing(page.canvas("diagram"), diagram) == (0, None)


def test_the_menu_by_escape_and_its_keys(page):
    left, top, width, height = window_bounds("ScrollBar2")
    right_click(page, left + 100, top + height // 2)
    assert menu(page) is not None
    page.key("Escape", keycode=27)
    assert menu(page) is None and position(page, "ScrollBar2") == 10
    assert focused(page) == "ScrollBar2"
    # The desktop menu's keys: Up from none round to the last entry, Down on round to the
    # first, Tab as Down; Enter with none active makes the first active; Space does nothing.
    right_click(page, left + 100, top + height // 2)
    for key, code, active in (("ArrowUp", 38, "Nach rechts scrollen"), ("ArrowDown", 40, "Hierher scrollen"),
                              ("Tab", 9, "Linker Rand"), (" ", 32, "Linker Rand")):
        page.key(key, code="Space" if key == " " else key, keycode=code)
        assert [e[0] for e in menu(page) if e and e[2]] == [active], key
    page.key("Escape", keycode=27)
    right_click(page, left + 100, top + height // 2)
    page.key("Enter", keycode=13)
    assert [e[0] for e in menu(page) if e and e[2]] == ["Hierher scrollen"]
    page.key("Escape", keycode=27)
    assert position(page, "ScrollBar2") == 10


def test_the_menu_by_a_press_elsewhere_and_a_click_on_an_entry(page):
    # A left press right after the right button's release.
    page.need("right-button")
    left, top, width, height = window_bounds("ScrollBar2")
    right_click(page, left + 100, top + height // 2)
    assert menu(page) is not None
    page.click(*window_bounds("Image1")[:2])
    assert menu(page) is None and position(page, "ScrollBar2") == 10
    # A click on an entry chooses it.
    right_click(page, left + 100, top + height // 2)
    box = page.js(
        "const e = [...document.querySelectorAll('[role=menuitem]')].find("
        "  (i) => i.textContent === 'Rechter Rand'); const r = e.getBoundingClientRect();"
        "return [r.left + r.width / 2, r.top + r.height / 2];")
    for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
        page.pointer(kind, *box)
    assert menu(page) is None
    assert position(page, "ScrollBar2") == 100 and page.count("ScrollBar2:move") == 1


def near(pixel, colour, tolerance=10):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def shot_of(page, name):
    """The screenshot's pixels of a control, in its own coordinates (at a scale of 1)."""
    left, top, width, height = window_bounds(name)
    shot = page.screenshot()
    ox, oy = page.to_view(0, 0)
    return shot.crop((int(ox) + left, int(oy) + top, int(ox) + left + width, int(oy) + top + height))


# (bar, keys from Home, thumb's left edge): the desktop's scroll bars have 14-pixel arrows and a
# thumb of 26 pixels, which stands at these places (read from the desktop's widgets).
THUMB_CASES = [("ScrollBar1", 0, 14), ("ScrollBar1", 11, 24), ("ScrollBar1", 179, 184),
               ("ScrollBar1", 180, 185), ("ScrollBar3", 0, 14), ("ScrollBar3", 1, 16),
               ("ScrollBar3", 20, 60), ("ScrollBar3", 50, 129), ("ScrollBar4", 0, 14)]


def test_the_scroll_bars_parts_have_the_desktops_sizes_and_places(page):
    page.click_control("RadioButton4")
    for bar, steps, left in THUMB_CASES:
        page.js("document.getElementById(arguments[0]).focus()", bar)
        page.key("Home", keycode=36)
        for _ in range(steps):
            page.key("ArrowRight", keycode=39)
        parts = page.js(
            "const bar = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return ['.arrow.down', '.arrow.up', '.thumb'].map((s) => {"
            "  const r = document.querySelector('#' + arguments[0] + ' ' + s).getBoundingClientRect();"
            "  return [r.left - bar.left, r.width]; });", bar)
        width = window_bounds(bar)[2]
        assert parts == [[0, 14], [width - 14, 14], [left, 26]], (bar, steps)


def test_the_scroll_bars_thumb_is_drawn_as_the_desktops(page):
    page.need("screenshot")
    page.click_control("RadioButton4")
    page.js("document.getElementById('ScrollBar4').focus()")
    page.key("Home", keycode=36)
    # A dark frame round the thumb at its first place, the light trough beside it.
    page.js("document.activeElement.blur()")
    picture = shot_of(page, "ScrollBar4")
    assert near(picture.getpixel((14, 5)), (0x6e, 0x6e, 0x6e)) and near(picture.getpixel((39, 5)), (0x6e,) * 3)
    assert near(picture.getpixel((26, 5)), (0xf8,) * 3) and near(picture.getpixel((100, 5)), (0xe6,) * 3)


# The thumb's inside and the groove's middle column, from the desktop's track bar at each
# position: blue from the top down to the thumb, grey below it.
TRACK_CASES = [(1, (2, 17)), (2, (21, 36)), (3, (39, 54)), (4, (58, 73)), (5, (76, 91))]


def test_the_track_bar_is_drawn_as_the_desktops(page):
    page.need("screenshot")
    page.js("document.getElementById('TrackBar1').focus()")
    page.key("Home", keycode=36)
    for position_, (first, last) in TRACK_CASES:
        assert position(page, "TrackBar1") == position_
        page.js("document.activeElement.blur()")
        picture = shot_of(page, "Panel6")
        column = [picture.getpixel((10 - 5, y + 3)) for y in range(1, 92)]  # the track bar's column 10
        white = [y for y, p in zip(range(1, 92), column) if min(p) >= 0xf0 and max(p) - min(p) <= 2]
        assert (white[0], white[-1]) == (first, last), position_
        for y, p in zip(range(1, 92), column):
            if 3 <= y < first - 1:
                assert near(p, (0x38, 0xa1, 0xe3), 16), (position_, y, p)
            elif last + 1 < y <= 91:
                assert near(p, (0xd9, 0xd9, 0xd9)), (position_, y, p)
        page.js("document.getElementById('TrackBar1').focus()")
        page.key("ArrowDown", keycode=40)


def test_radio_buttons_have_the_desktops_dark_dot(page):
    page.need("screenshot")
    page.js("document.activeElement.blur()")
    for name, dot in (("RadioButton2", True), ("RadioButton1", False), ("RadioButton3", True),
                      ("RadioButton4", False)):
        picture = shot_of(page, name)
        top = (picture.size[1] - 14) // 2
        centre = picture.getpixel((6, top + 7))
        assert near(centre, (0x40,) * 3, 24) if dot else near(centre, (0xff,) * 3, 4), (name, centre)
        # Nowhere in the button's disc the browser's accent colour.
        disc = [picture.getpixel((x, top + y)) for x in range(14) for y in range(14)]
        assert all(p[2] - p[0] <= 8 for p in disc), name


def test_a_finger_held_on_an_arrow_opens_no_menu(page):
    page.need("touch")
    left, top, width, height = window_bounds("ScrollBar2")
    vx, vy = page.to_view(left + width - 3, top + height // 2)
    page.finger("touchStart", vx, vy)
    # What the browser sends when a finger rests: the menu's event, over the same place.
    page.js("document.getElementById('ScrollBar2').dispatchEvent(new MouseEvent('contextmenu',"
            " {bubbles: true, cancelable: true, clientX: arguments[0], clientY: arguments[1]}))", vx, vy)
    assert menu(page) is None
    page.finger("touchEnd", vx, vy)
    assert position(page, "ScrollBar2") > 10  # the arrow did its step
    # With the mouse the same event brings the menu.
    page.js("document.getElementById('ScrollBar2').dispatchEvent(new MouseEvent('contextmenu',"
            " {bubbles: true, cancelable: true, button: 2, clientX: arguments[0], clientY: arguments[1]}))", vx, vy)
    assert menu(page) is not None


@pytest.mark.parametrize("key,keycode,shift", [("ContextMenu", 93, False), ("F10", 121, True)])
def test_the_menu_key_opens_the_menu_of_the_focused_bar_at_its_middle(page, key, keycode, shift):
    # The browser's own contextmenu event after the key, which the drivers' keys lack.
    page.need("menu-key")
    page.js("document.getElementById('ScrollBar1').focus()")
    page.key(key, keycode=keycode, shift=shift)
    assert [e and e[0] for e in menu(page)] == ENTRIES
    page.key("Enter", keycode=13)  # the first entry active
    page.key("Enter", keycode=13)
    # The thumb's left edge to the bar's middle, pixel 112 of 225.
    assert position(page, "ScrollBar1") == 13 and page.count("ScrollBar1:move") == 1
    assert focused(page) == "ScrollBar1"
