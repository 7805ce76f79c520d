"""What the scripts that run the whole program on a virtual X display share: the folders and
variables of a user of its own, and a left click through XTest."""
import ctypes
import os
import time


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


def click(x, y):
    """A left click at a point of the screen."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)
    time.sleep(0.2)
    for down in (1, 0):
        xtst.XTestFakeButtonEvent(display, 1, down, 0)
        x11.XFlush(display)
        time.sleep(0.1)
    x11.XCloseDisplay(display)
