"""What the scripts that run the whole program on a virtual X display share: the folders and
variables of a user of its own, the program with its window and a virtual mouse, the window's
place on the screen, and a left click through XTest."""
import contextlib
import ctypes
import os
import re
import subprocess
import tempfile
import time

from xtest_click import click  # noqa: F401


def environment(home):
    """The program's environment with its settings, data, runtime and virtual mouse folders in
    `home`, which are created."""
    env = dict(os.environ)
    for name in ("config", "data", "runtime", "mouse"):
        os.makedirs(os.path.join(home, name), mode=0o700, exist_ok=True)
    env.update(XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
               TALVANE_VIRTUAL_HID_DIR=os.path.join(home, "mouse"))
    return env


def wait_for(condition, seconds, what):
    began = time.monotonic()
    while time.monotonic() - began < seconds:
        if condition():
            return
        time.sleep(0.1)
    raise SystemExit("FAIL: " + what)


def x11():
    lib = ctypes.cdll.LoadLibrary("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    return lib, ctypes.c_void_p(lib.XOpenDisplay(None))


def window_geometry():
    """The main window's id and its client rectangle on the screen."""
    out = subprocess.run(["xwininfo", "-name", "Talvane"], capture_output=True, text=True).stdout
    wid = int(re.search(r"Window id: (0x[0-9a-f]+)", out).group(1), 16)
    value = {k: int(re.search(k + r":\s+(-?\d+)", out).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return (wid, value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"],
            value["Height"])


def size_window(wid, width, height):
    lib, display = x11()
    lib.XMoveResizeWindow(display, ctypes.c_ulong(wid), 0, 0, width, height)
    lib.XFlush(display)
    lib.XCloseDisplay(display)


@contextlib.contextmanager
def program_on_screen(program_dir, lang, before_window=None):
    """The window in `lang` against a virtual mouse behind its receiver, with a user of its own;
    `before_window(env)` runs once the mouse is there. Yields the environment; the window is
    asked to quit and the mouse ended afterwards."""
    with tempfile.TemporaryDirectory() as home:
        env = environment(home)
        os.makedirs(os.path.join(home, "config/Talvane"), exist_ok=True)
        with open(os.path.join(home, "config/Talvane/settings.ini"), "w") as f:
            f.write("[Talvane]\nLCID=%s\nDeviceType=101\n" % lang)
        mouse = subprocess.Popen(
            [os.path.join(program_dir, "talvane-virtual-mouse"), "--dir",
             env["TALVANE_VIRTUAL_HID_DIR"], "--mode", "receiver"],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = None
        try:
            wait_for(lambda: any(n.endswith(".hid")
                                 for n in os.listdir(env["TALVANE_VIRTUAL_HID_DIR"])),
                     30, "no virtual mouse")
            if before_window:
                before_window(env)
            window = subprocess.Popen([os.path.join(program_dir, "talvane")], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: subprocess.run(["xwininfo", "-name", "Talvane"],
                                            capture_output=True).returncode == 0, 30,
                     "no window named Talvane")
            yield env
        finally:
            if window:
                subprocess.run([os.path.join(program_dir, "talvane"), "--quit"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    window.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    window.kill()
            mouse.stdin.close()
            try:
                mouse.wait(timeout=10)
            except subprocess.TimeoutExpired:
                mouse.kill()
