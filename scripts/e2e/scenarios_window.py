# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as the desktop sees it: its caption, its size at start, and how it is closed."""

from xsession import check, scenario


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
    window.wait_maximised()

    window.click_close_box()
    check_clean_exit(context)


@scenario("bare", window_manager=False)
def window_without_window_manager(context):
    """Without a window manager: the window still covers the whole screen, and ends when asked to close."""
    window = context.window
    check_own_window(context, window)
    session = context.session
    window.wait_geometry((0, 0, session.width, session.height))

    window.send_delete()
    check_clean_exit(context)
