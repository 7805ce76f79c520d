#!/usr/bin/env python3
"""Left clicks, drags, pointer moves and typed keys on the X display in $DISPLAY through XTest,
as a person makes them: the pointer moves there, rests, and the button goes down and up.

  xtest_click.py X,Y [X,Y ...]
"""
import ctypes
import sys
import time


def _open():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    return x11, xtst, ctypes.c_void_p(x11.XOpenDisplay(None))


def click(x, y):
    drag([(x, y)])


def drag(points):
    """The button goes down at the first point, the pointer passes through the others in small
    steps, and the button goes up at the last."""
    x11, xtst, display = _open()
    xtst.XTestFakeMotionEvent(display, -1, points[0][0], points[0][1], 0)
    x11.XFlush(display)
    time.sleep(0.2)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    x11.XFlush(display)
    time.sleep(0.1)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(1, max(abs(x1 - x0), abs(y1 - y0)) // 10)
        for i in range(1, steps + 1):
            xtst.XTestFakeMotionEvent(display, -1, x0 + (x1 - x0) * i // steps,
                                      y0 + (y1 - y0) * i // steps, 0)
            x11.XFlush(display)
            time.sleep(0.02)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XFlush(display)
    time.sleep(0.1)
    x11.XCloseDisplay(display)


def move(x, y):
    """The pointer to a point, resting there."""
    x11, xtst, display = _open()
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)
    time.sleep(0.2)
    x11.XCloseDisplay(display)


def type_keys(names):
    """Each key (an X keysym name: "2", "x", "Return") pressed and released in one flush, so that
    a loaded machine never sees it held long enough to repeat; a rest after each."""
    x11, xtst, display = _open()
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    for name in names:
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if not code:
            raise ValueError("no key for " + name)
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XFlush(display)
        time.sleep(0.1)
    x11.XCloseDisplay(display)


def set_keys(names, down):
    """Keys pressed (down) or released, left so until the next call: modifiers held while the
    program takes a key, released once what it did is seen."""
    x11, xtst, display = _open()
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    for name in names if down else reversed(names):
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if not code:
            raise ValueError("no key for " + name)
        xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    for point in sys.argv[1:]:
        x, y = (int(v) for v in point.split(","))
        click(x, y)
