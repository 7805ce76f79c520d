#!/usr/bin/env python3
"""The window closed on a desktop without any tray (run under xvfb-run): openbox, a private
session bus with a notification server and no StatusNotifierWatcher, no X11 tray. Judged by the
window manager's state of the window (WM_STATE) and by what the notification server was asked.

  closed   closing (the window manager's close, then the close button) minimises the window,
           and the desktop is told once that Talvane keeps running and how to end it; an X11
           tray that appears takes it hidden from then on, and once the tray is gone again the
           close minimises it again
  hidden   "talvane -hide" starts minimised

  tray_absent.py PROGRAM_DIR [CASE...]
"""
import contextlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from desktop_session import Notifications, openbox, session_bus, wm_state  # noqa: E402
from program_session import (close_window, program_on_screen, settled,  # noqa: E402
                             shown_window, wait_for, window_geometry)
from xtest_click import click  # noqa: E402


def talvane_wid():
    return window_geometry()[0]


def come_forward(session):
    """Starting talvane again brings the running window forward."""
    subprocess.run([os.path.join(session.program_dir, "talvane")], env=session.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    shown_window("Talvane")
    wait_for(lambda: wm_state(talvane_wid()) == "Normal", 15, "the window did not come forward")


def minimised_on_close(close, wid):
    close()
    wait_for(lambda: wm_state(wid) == "Iconic", 15,
             "the window closed without a tray is %s, not minimised" % wm_state(wid))


def close_button():
    _, x, y, width, _ = window_geometry()
    click(x + width - 40, y + 25)


def closed(session, notifications):
    wid = talvane_wid()
    # Beside the news of the mouse (connected, its battery).
    def kept_running():
        return [body for title, body in notifications.shown()
                if title == "Talvane is still running"]
    minimised_on_close(lambda: close_window(wid), wid)
    wait_for(kept_running, 15, "the desktop was not told that Talvane keeps running: %s"
             % notifications.shown())
    come_forward(session)
    minimised_on_close(close_button, wid)
    # Once: the second close, handled by now (the window is minimised), told nothing more.
    told = settled(kept_running, 5, "notifications keep coming")
    if len(told) != 1 or "talvane --quit" not in told[0]:
        raise SystemExit("FAIL: on two closes the desktop was told %s" % told)
    # An X11 tray comes: the status icon goes there, and the close hides the window to it.
    tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "left", "--widthtype",
                             "request", "--height", "32", "--SetDockType", "false"],
                            env=session.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        come_forward(session)
        close_window(wid)
        wait_for(lambda: wm_state(wid) in (None, "Withdrawn"), 15,
                 "with a tray the closed window is %s, not hidden" % wm_state(wid))
    finally:
        tray.terminate()
        tray.wait(timeout=10)
    # The tray is gone: closed, the window is minimised again.
    come_forward(session)
    minimised_on_close(lambda: close_window(wid), wid)


def hidden(session, notifications):
    wid = talvane_wid()
    wait_for(lambda: wm_state(wid) == "Iconic", 30,
             "the hidden start without a tray left the window %s, not minimised"
             % wm_state(wid))


CASES = {"closed": (closed, ()), "hidden": (hidden, ("-hide",))}


def main():
    program_dir = sys.argv[1]
    chosen = set(sys.argv[2:])
    for name, (case, args) in CASES.items():
        if chosen and name not in chosen:
            continue
        print("case", name, flush=True)
        with contextlib.ExitStack() as desktop:
            notifications = []

            def around(env):
                desktop.enter_context(openbox(env))
                desktop.enter_context(session_bus(env))
                notifications.append(Notifications(env, env["XDG_RUNTIME_DIR"]))
                desktop.callback(notifications[0].close)
            with program_on_screen(program_dir, 1033, before_window=around,
                                   args=args) as session:
                session.wait_until_synced()
                case(session, notifications[0])
        print("ok", name, flush=True)
    print("all paths without a tray passed")


if __name__ == "__main__":
    main()
