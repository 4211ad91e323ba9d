# SPDX-License-Identifier: GPL-3.0-or-later
"""The page by the keyboard: where the focus goes when the info page opens and closes and during
a turn, and the page's two dialogs, the clipboard's message and the licence notice, modal over the
window."""
import pytest

KEYS = {"Tab": 9, "Enter": 13, " ": 32, "Escape": 27, "PageUp": 33, "PageDown": 34, "End": 35,
        "Home": 36, "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40}
CODES = {" ": "Space"}


def press(page, key):
    page.key(key, CODES.get(key, key), KEYS[key])


def focused(page):
    """The control with the focus, by name; a dialog's element by its id."""
    return page.js("const e = document.activeElement;"
                   "const c = e && e.closest('[data-name]');"
                   "return c ? c.dataset.name : (e ? e.id || e.tagName : null)")


def focus(page, name):
    page.js("const m = window.sternpendelTestHook.mirrors.get(arguments[0]);"
            "(m.input || m.element).focus()", name)
    assert focused(page) == name


def settings(page):
    """What a key on a control under the info page could change."""
    return page.js(
        "const hook = window.sternpendelTestHook; const out = {};"
        "for (const n of ['ScrollBar1', 'ScrollBar2', 'ScrollBar3', 'ScrollBar4', 'TrackBar1'])"
        "  out[n] = hook.mirrors.get(n).position;"
        "for (const n of ['RadioButton1', 'RadioButton3']) out[n] = hook.mirrors.get(n).input.checked;"
        "out.counts = Object.assign({}, hook.counts);"
        "return out;")


@pytest.mark.parametrize("opening", ["Enter", " "])
def test_info_gives_the_focus_to_zurueck_and_zurueck_gives_it_back(page, opening):
    focus(page, "Button8")
    press(page, opening)
    assert page.state("Panel3")["visible"]
    assert focused(page) == "Button9"
    before = settings(page)
    # Nothing under the page answers: not the diagram's scale, not the orbit kind, not Drehen.
    for key in ("ArrowDown", "ArrowUp", "ArrowUp", "ArrowRight", "ArrowLeft", "PageDown", "Home"):
        press(page, key)
        assert focused(page) == "Button9", key
    assert settings(page) == before
    press(page, opening)
    assert not page.state("Panel3")["visible"]
    assert focused(page) == "Button8"


def test_the_tab_chain_still_visits_the_covered_controls(page):
    focus(page, "Button8")
    press(page, "Enter")
    assert focused(page) == "Button9"
    seen = []
    for _ in range(3):
        press(page, "Tab")
        seen.append(focused(page))
    assert seen == ["TrackBar1", "Button4", "Button1"]


@pytest.mark.parametrize("tab_away", [False, True], ids=["left alone", "moved by Tab"])
def test_the_focus_waits_on_the_frame_pair_for_the_end_of_the_turn(page, tab_away):
    for button, partner in (("Button10", "Button11"), ("Button11", "Button10")):
        focus(page, button)
        press(page, "Enter")
        # The partner comes up disabled: the frame pair's checked button holds the focus.
        assert not page.state(partner)["enabled"]
        assert focused(page) == "RadioButton2"
        if tab_away:
            press(page, "Tab")
            assert focused(page) == "RadioButton3"
        page.wait("return !document.getElementById(arguments[0]).disabled", partner)
        assert focused(page) == ("RadioButton3" if tab_away else partner)


REFUSALS = {
    "refused": "navigator.clipboard.write = () => Promise.reject(new Error('refused'));",
    "no clipboard": "delete window.ClipboardItem;",
}


def open_message(page, refusal, by):
    page.js(REFUSALS[refusal])
    if by == "mouse":
        page.click_control("Button4")
    else:
        focus(page, "Button4")
        press(page, "Enter")
    page.wait("return document.getElementById('dialog').open")
    assert page.js("return document.getElementById('dialog').matches(':modal')")
    assert page.js("return document.getElementById('dialog-text').textContent") == \
        "Zwischenablage kann nicht geöffnet werden"
    assert focused(page) == "dialog-ok"


@pytest.mark.parametrize("refusal", REFUSALS)
@pytest.mark.parametrize("by", ["mouse", "keyboard"])
def test_four_tabs_and_a_space_close_the_message_and_never_run_ende(page, refusal, by):
    open_message(page, refusal, by)
    for _ in range(4):
        press(page, "Tab")
        assert focused(page) == "dialog-ok"
    press(page, " ")
    assert not page.js("return document.getElementById('dialog').open")
    assert page.count("Button2:click") == 0
    assert page.js("return document.getElementById('closed').hidden")
    assert focused(page) == "Button4"


def test_escape_closes_the_message_and_the_window_behind_takes_no_click(page):
    open_message(page, "refused", "keyboard")
    page.click_control("Button1")
    assert page.count("Button1:click") == 0
    assert page.js("return document.getElementById('dialog').open")
    press(page, "Escape")
    assert not page.js("return document.getElementById('dialog').open")
    assert focused(page) == "Button4"
    page.click_control("Button1")
    assert page.count("Button1:click") == 1


def test_the_licence_notice_opens_as_a_dialog_and_its_toggle_keeps_its_place(page):
    # Room below the window, where the toggle stands.
    page.viewport(1016, 760)
    page.wait("return !document.getElementById('notices-toggle').hidden")
    where = ("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
             "return [r.left, r.top, r.width, r.height]")
    toggle = page.js(where, "notices-toggle")
    window = page.js(where, "window")
    page.js("document.getElementById('notices-toggle').focus()")
    press(page, " ")
    assert page.js("return document.getElementById('notices-text').matches(':modal')")
    assert "Liberation Sans" in page.js("return document.getElementById('notices-text').textContent")
    assert page.js(where, "notices-toggle") == toggle
    assert page.js(where, "window") == window
    for _ in range(3):
        press(page, "Tab")
        assert page.js("return document.getElementById('notices-text').contains(document.activeElement)")
    press(page, "Escape")
    assert not page.js("return document.getElementById('notices-text').open")
    assert page.js("return document.activeElement.id") == "notices-toggle"
