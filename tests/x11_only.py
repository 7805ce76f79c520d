#!/usr/bin/env python3
"""The window opens on X11 only, whatever GDK_BACKEND asks (run under xvfb-run):

  - with Wayland asked for and an X display: the window opens on the X display, and a program
    it starts (its virtual mouse) still gets the GDK_BACKEND the user set;
  - with no X display (WAYLAND_DISPLAY set, DISPLAY not, Wayland asked for or not): the
    program says it cannot open a window, naming XWayland, and exits with 1.

  x11_only.py PROGRAM_DIR
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from program_session import (check_program_end, environment, quit_window,  # noqa: E402
                             wait_for)


def child_named(pid, name):
    """A child process of pid whose command is `name`, or None."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        command, rest = stat[stat.index("(") + 1:].rsplit(")", 1)
        if int(rest.split()[1]) == pid and command == name[:15]:
            return int(entry)
    return None


def environ_of(pid):
    with open("/proc/%d/environ" % pid, "rb") as f:
        return dict(item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item)


def on_x_despite_wayland(program_dir, home):
    env = environment(home)
    env.update(GDK_BACKEND="wayland", WAYLAND_DISPLAY="wayland-absent")
    stderr_path = os.path.join(home, "talvane.stderr")
    with open(stderr_path, "wb") as errors:
        window = subprocess.Popen([os.path.join(program_dir, "talvane"),
                                   "--virtual-mouse=receiver"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=errors)
    try:
        wait_for(lambda: b"IsViewable" in subprocess.run(
            ["xwininfo", "-name", "Talvane"], capture_output=True).stdout or
            window.poll() is not None, 30, "no window named Talvane on the X display")
        if window.poll() is not None:
            with open(stderr_path, errors="replace") as f:
                raise SystemExit("FAIL: with GDK_BACKEND=wayland talvane ended with %d:\n%s"
                                 % (window.returncode, f.read()[-2000:]))
        wait_for(lambda: child_named(window.pid, "talvane-virtual-mouse"), 30,
                 "talvane started no virtual mouse")
        started = environ_of(child_named(window.pid, "talvane-virtual-mouse"))
        if started.get(b"GDK_BACKEND") != b"wayland":
            raise SystemExit("FAIL: the virtual mouse was started with GDK_BACKEND=%r"
                             % started.get(b"GDK_BACKEND"))
    finally:
        quit_window(program_dir, env, window)
    check_program_end(window, stderr_path)


def no_x_display(program_dir, home, backend):
    env = environment(home)
    env.pop("DISPLAY", None)
    env["WAYLAND_DISPLAY"] = "wayland-absent"
    if backend:
        env["GDK_BACKEND"] = backend
    else:
        env.pop("GDK_BACKEND", None)
    run = subprocess.run([os.path.join(program_dir, "talvane")], env=env, capture_output=True,
                         text=True, timeout=60)
    if run.returncode != 1:
        raise SystemExit("FAIL: without an X display (GDK_BACKEND=%s) talvane ended with %d"
                         % (backend, run.returncode))
    if "cannot open a window (no display?)" not in run.stderr or "XWayland" not in run.stderr:
        raise SystemExit("FAIL: without an X display talvane said:\n" + run.stderr)


def main():
    program_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        on_x_despite_wayland(program_dir, home)
    for backend in ("wayland", None):
        with tempfile.TemporaryDirectory() as home:
            no_x_display(program_dir, home, backend)
    print("PASS: the window keeps to X11")


if __name__ == "__main__":
    main()
