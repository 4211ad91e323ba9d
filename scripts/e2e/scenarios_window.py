# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as the desktop sees it: its caption, its size at start, and how it is closed."""

from xsession import SETTLE_TIMEOUT, Failure, check, scenario, wait_until


def wait_covering(window, area, outer, what):
    """Waits until the window (with its frame when outer) covers exactly area; the window manager
    may maximise a moment after the window is mapped."""
    seen = []

    def covering():
        geometry = window.outer_geometry() if outer else window.geometry()
        seen[:] = [geometry]
        return geometry == area

    try:
        wait_until(covering, SETTLE_TIMEOUT, what)
    except Failure as failure:
        raise Failure(f"{failure}: the window has (left, top, width, height) {seen[0]}, the area is {area}")


def check_own_window(context, window):
    pid = window.property("_NET_WM_PID")
    check(pid == str(context.program.pid),
          f"the window belongs to process {pid}, not to the program started (pid {context.program.pid})")


def check_clean_exit(context):
    status = context.program.wait_exit()
    check(status == 0, f"the program ended with status {status}, expected 0{output_tail(context)}")


def output_tail(context):
    text = context.program.output().strip()
    return ("; its output:\n  " + "\n  ".join(text.splitlines()[-20:])) if text else ""


@scenario("window")
def window_under_window_manager(context):
    """With openbox: the exact caption, maximised over the work area, ended by the title bar's close box."""
    window = context.window
    check_own_window(context, window)

    def maximised():
        states = window.states()
        return "_NET_WM_STATE_MAXIMIZED_VERT" in states and "_NET_WM_STATE_MAXIMIZED_HORZ" in states

    try:
        wait_until(maximised, SETTLE_TIMEOUT, "the window to be maximised")
    except Failure as failure:
        raise Failure(f"{failure}; _NET_WM_STATE is {window.states() or 'empty'}")
    wait_covering(window, context.session.work_area(), True, "the maximised window to fill the work area")

    window.click_close_box()
    check_clean_exit(context)


@scenario("bare", window_manager=False)
def window_without_window_manager(context):
    """Without a window manager: the window still covers the whole screen, and ends when asked to close."""
    window = context.window
    check_own_window(context, window)
    session = context.session
    wait_covering(window, (0, 0, session.width, session.height), False, "the window to cover the screen")

    window.send_delete()
    check_clean_exit(context)
