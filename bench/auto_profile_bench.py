#!/usr/bin/env python3
"""Profiles that follow the application in front, with the rules on: the time from the active
window's change (the window manager's answer to an activation request) to the profile's first
report at the virtual mouse, over --switches alternations between two GTK windows of
different rules, under openbox; and the program's wake-ups per second and CPU over --idle
seconds each, shown and untouched and hidden in the tray, with the rules on and nothing
changing in front. Run on a virtual X display (xvfb-run), with a Python that has GTK's
bindings (the distribution's).

  auto_profile_bench.py PROGRAM_DIR [--switches N] [--idle SECONDS]
"""
import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "support"))
sys.path.insert(0, here)
from main_window_process_bench import idle_figures  # noqa: E402
from program_session import (close_window, program_on_screen, wait_for,  # noqa: E402
                             window_geometry)


class RootWatch:
    """The root window's active-window property, read through Xlib."""

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.display = ctypes.c_void_p(self.x.XOpenDisplay(None))
        self.root = self.x.XDefaultRootWindow(self.display)
        self.active = self.x.XInternAtom(self.display, b"_NET_ACTIVE_WINDOW", 0)

    def active_window(self):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.x.XGetWindowProperty(self.display, self.root, self.active, 0, 1, 0, 33,
                                  ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                  ctypes.byref(after), ctypes.byref(data))
        value = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else 0
        if data:
            self.x.XFree(data)
        return value


def start(command, env):
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def window_of(instance):
    found = []

    def mapped():
        found[:] = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                                   "^%s$" % instance], capture_output=True, text=True).stdout.split()
        return found
    wait_for(mapped, 30, "no window of %s" % instance)
    return int(found[0])


def until(condition, what):
    """Looks every half millisecond, for 30 s at most."""
    began = time.monotonic()
    while not condition():
        if time.monotonic() - began > 30:
            raise SystemExit("FAIL: " + what)
        time.sleep(0.0005)


def switch_reports(session, mark):
    return [r for r in session.sent_since(mark) if r.split()[:2] == ["52", "57"]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_dir")
    parser.add_argument("--switches", type=int, default=20)
    parser.add_argument("--idle", type=float, default=30)
    args = parser.parse_args()
    cli = os.path.join(args.program_dir, "talvane-cli")
    with program_on_screen(args.program_dir, "1033", mode="cable") as session:
        session.wait_until_synced()
        helpers = [start(["openbox", "--sm-disable"], session.env)]
        try:
            wait_for(lambda: b"window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout,
                30, "openbox never managed the screen")
            gtk = os.path.join(here, "..", "tests", "support", "named_gtk_windows.py")
            for name in ("game_a", "game_b"):
                helpers.append(start([sys.executable, gtk, name], session.env))
            windows = [window_of("game_a"), window_of("game_b")]
            for words in (["add", "game_a", "3"], ["add", "game_b", "2"], ["on"]):
                subprocess.run([cli, "profile", "auto"] + words, env=session.env, check=True,
                               stdout=subprocess.DEVNULL)
            root = RootWatch()
            # The first change is to the window not in front; the profiles are 3 and 2.
            profiles = {windows[0]: "2", windows[1]: "1"}  # the mouse's, counted from 0
            if root.active_window() == windows[0]:
                windows.reverse()
            times = []
            for n in range(args.switches + 1):
                wid = windows[n % 2]
                mark = session.mark()
                subprocess.run(["xdotool", "windowactivate", str(wid)], check=True)
                until(lambda: root.active_window() == wid, "the window never became active")
                changed = time.monotonic()
                until(lambda: switch_reports(session, mark), "the mouse was never switched")
                if n > 0:  # the first may find the profile active already
                    times.append((time.monotonic() - changed) * 1000)
                session.wait_for_state("active_profile", profiles[wid])
                # The rest of the switch (the buttons' reports, 10 ms apart) goes before the
                # next change, which would wait behind it.
                time.sleep(0.5)
            time.sleep(1)
            pid = session.pid
            shown = idle_figures(pid, args.idle)
            close_window(window_geometry()[0])  # hidden in the tray
            time.sleep(1)
            hidden = idle_figures(pid, args.idle)
        finally:
            for helper in reversed(helpers):
                helper.terminate()
                helper.wait(timeout=10)
    print("profiles that follow the application in front, against a virtual mouse on its cable")
    print("  active window changed to the profile's first report at the mouse: median %.1f ms,"
          " max %.1f ms over %d switches" % (statistics.median(times), max(times), len(times)))
    for state, (woken, cpu) in (("shown and untouched", shown), ("hidden in the tray", hidden)):
        print("  rules on, over %.0f s %s: %.1f wake-ups/s, %.2f %% of one core" %
              (args.idle, state, woken, cpu))


if __name__ == "__main__":
    main()
