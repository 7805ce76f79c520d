#!/usr/bin/env python3
"""Left clicks at points of the X display in $DISPLAY through XTest, as a person makes them:
the pointer moves there, rests, and the button goes down and up.

  xtest_click.py X,Y [X,Y ...]
"""
import ctypes
import sys
import time


def click(x, y):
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


if __name__ == "__main__":
    for point in sys.argv[1:]:
        x, y = (int(v) for v in point.split(","))
        click(x, y)
