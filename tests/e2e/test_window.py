# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as the desktop sees it: its caption, its size at start and when restored on small and
large screens, how it is closed, and the keyboard alone on the run controls."""

import pytest

import layout
from helpers import PLANET, STOP_OR_WEITER_BOX, caption_width, dark, has_focus, in_scene, wait_caption
from xsession import Failure, Pixel, check, wait_until


def check_own_window(program, window):
    pid = window.pid()
    check(pid == program.pid, f"the window belongs to process {pid}, not to the program started (pid {program.pid})")


def check_clean_exit(program):
    status = program.wait_exit()
    check(status == 0, f"the program ended with status {status}, expected 0{output_tail(program)}")


def output_tail(program):
    text = program.output().strip()
    return ("; its output:\n  " + "\n  ".join(text.splitlines()[-20:])) if text else ""


def test_window(program, window):
    """With openbox: the exact caption, maximised over the work area, ended by the title bar's close box."""
    check_own_window(program, window)
    window.wait_maximised()

    window.click_close_box()
    check_clean_exit(program)


@pytest.mark.bare
def test_bare(session, program, window):
    """Without a window manager: the window still covers the whole screen, and ends when asked to close."""
    check_own_window(program, window)
    window.wait_geometry((0, 0, session.width, session.height))

    window.send_delete()
    check_clean_exit(program)


def restore_by_title_bar(session, window):
    """Double-clicks the middle of the title bar, as a pupil restores a maximised window."""
    left, top, width, _ = window.outer_geometry()
    _, client_top, _, _ = window.geometry()
    session.double_click(left + width // 2, (top + client_top) // 2, delay=0.12)


def wait_restored(window, predicate, what):
    seen = []

    def restored():
        seen[:] = [window.outer_geometry()]
        return "_NET_WM_STATE_MAXIMIZED_VERT" not in window.states() and predicate(seen[0])

    try:
        wait_until(restored, 10.0, what, interval=0.2)
    except Failure as failure:
        raise Failure(f"{failure}; the window with its frame has (left, top, width, height) {seen[0]}")
    return seen[0]


def inside(box, area):
    return (box[0] >= area[0] and box[1] >= area[1] and box[0] + box[2] <= area[0] + area[2]
            and box[1] + box[3] <= area[1] + area[3])


@pytest.mark.parametrize("size", [pytest.param(size, marks=pytest.mark.screen(*size), id="%dx%d" % size)
                                  for size in ((1024, 768), (1366, 768))])
def test_restore(session, program, window, size):
    """On a school-sized screen the restored window stays on it, title bar and all."""
    window.wait_maximised()
    restore_by_title_bar(session, window)
    screen = (0, 0, session.width, session.height)
    check((session.width, session.height) == size, f"the X screen is {screen[2:]}, not {size}")
    outer = wait_restored(window, lambda outer: inside(outer, screen),
                          f"the restored window to lie within the {screen[2]} x {screen[3]} screen")
    # The title bar, and with it the way back to the maximised window, is in reach.
    check(outer[1] >= 0, f"the restored window's title bar lies above the screen: {outer}")
    # Where it comes to rest too.
    still = window.wait_still()
    check(inside(still, screen), f"the restored window came to rest at {still}, off the {screen[2]} x {screen[3]} screen")
    window.click_close_box()
    check_clean_exit(program)


@pytest.mark.screen(2560, 1700)
def test_restore_designed(session, program, window):
    """On a screen with room for them, the restored window has its designed bounds."""
    window.wait_maximised()
    restore_by_title_bar(session, window)
    wait_restored(window, lambda outer: outer == DESIGNED_BOUNDS,
                  f"the restored window to have its designed bounds {DESIGNED_BOUNDS}")
    window.click_close_box()
    check_clean_exit(program)


DESIGNED_BOUNDS = layout.restored_bounds()
START_BOX = layout.window_bounds("Button1")


def test_keyboard(program, window):
    """The first Space starts; Space on Stop and Weiter keeps the focus on the button in their place;
    Return and Enter press a button too; the program never ends on its own."""
    window.wait_maximised()
    window.expect([Pixel("planet disc", *in_scene(432, 250), PLANET)])
    # The frame is painted once the window has become active, which may come a moment after the
    # scene is first on screen.
    def start_focused():
        view = window.view()
        return view if has_focus(view, START_BOX) else None

    view = wait_until(start_focused, 30.0, "Start to show the focus when the window opens", interval=0.1)
    stop_width = caption_width(view, STOP_OR_WEITER_BOX)

    window.key("space")
    window.wait_pixel_changes(*in_scene(432, 250))
    window.key("Tab")
    window.wait_pixel(*(STOP_OR_WEITER_BOX[0] + 20, STOP_OR_WEITER_BOX[1] + 3), dark,
                      what="Stop to take the focus from Tab")
    for key, offered in (("space", "Weiter"), ("space", "Stop"), ("Return", "Weiter"), ("KP_Enter", "Stop")):
        window.key(key)
        if offered == "Weiter":
            wait_caption(window, STOP_OR_WEITER_BOX, lambda width: width >= stop_width + 5,
                         f"{key} on Stop to offer Weiter")
        else:
            wait_caption(window, STOP_OR_WEITER_BOX, lambda width: abs(width - stop_width) <= 2,
                         f"{key} on Weiter to offer Stop")
        check(not program.ended(), f"{key} ended the program{output_tail(program)}")
        check(has_focus(window.view(), STOP_OR_WEITER_BOX),
              f"after {key} the focus is not on {offered}, the button in the pressed one's place")
    window.click_close_box()
    check_clean_exit(program)
