#!/usr/bin/env python3
"""Drives the pointer and the keyboard of the X display through XTest, as a person would.

  xtest_input.py click X Y          a left click at a screen point
  xtest_input.py move X Y           the pointer to a screen point
  xtest_input.py keys KEYSYM...     each key pressed and released in turn; "+" joins keys
                                    held together (Control_L+c)
"""
import ctypes
import sys
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]


def pause():
    time.sleep(0.15)


def click(display, x, y):
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)
    pause()
    for down in (1, 0):
        xtst.XTestFakeButtonEvent(display, 1, down, 0)
        x11.XFlush(display)
        pause()


def keys(display, chords):
    for chord in chords:
        codes = []
        for name in chord.split("+"):
            keysym = x11.XStringToKeysym(name.encode())
            if keysym == 0:
                sys.exit("unknown key " + name)
            codes.append(x11.XKeysymToKeycode(display, keysym))
        for code, down in [(c, 1) for c in codes] + [(c, 0) for c in reversed(codes)]:
            xtst.XTestFakeKeyEvent(display, code, down, 0)
            x11.XFlush(display)
            pause()


def main():
    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    if not display:
        sys.exit("no display")
    if sys.argv[1] == "click":
        click(display, int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1] == "move":
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
        x11.XFlush(display)
        pause()
    elif sys.argv[1] == "keys":
        keys(display, sys.argv[2:])
    else:
        sys.exit(__doc__)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
