#!/usr/bin/env python3
"""The window on a small screen (run under xvfb-run with -fbdir at 1366x768 or 1024x600): it
opens at the 1221 x 780 design scaled down to fit the screen, whole on it, in English and
Russian; its home and system pages are shot to SCREENSHOT_DIR as
small-<width>x<height>-<page>-<language>.png.

  small_screen.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER
"""
import hashlib
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
import xvfb_screen  # noqa: E402
from program_session import (click, program_on_screen, wait_for,  # noqa: E402
                             window_geometry)

DESIGN = (1221, 780)
# The tab strip keeps its pixels at every scale: the system tab is its seventh.
TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
SYSTEM_TAB = 6


def screen_digest(framebuffer):
    return hashlib.sha1(xvfb_screen.read_screen(framebuffer)[0]).hexdigest()


def settled(framebuffer):
    """Waits until the screen stays the same for a second; returns its digest."""
    last = [None, 0.0]

    def still():
        now = screen_digest(framebuffer)
        if now != last[0]:
            last[:] = [now, time.monotonic()]
        return time.monotonic() - last[1] >= 1.0

    wait_for(still, 60, "the screen never settles")
    return last[0]


def main():
    program_dir, screens, framebuffer = sys.argv[1:4]
    os.makedirs(screens, exist_ok=True)
    _, screen_w, screen_h, _, _ = xvfb_screen.read_screen(framebuffer)
    scale = min(1.0, screen_w / DESIGN[0], screen_h / DESIGN[1])
    expected = (min(screen_w, round(DESIGN[0] * scale)), min(screen_h, round(DESIGN[1] * scale)))
    for lang in ("1033", "1049"):
        with program_on_screen(program_dir, lang):
            settled(framebuffer)  # the first frames and the mouse's first read
            _, x, y, width, height = window_geometry()
            if (width, height) != expected:
                raise SystemExit("FAIL: %dx%d on a %dx%d screen, expected %dx%d" %
                                 (width, height, screen_w, screen_h) + expected)
            if x < 0 or y < 0 or x + width > screen_w or y + height > screen_h:
                raise SystemExit("FAIL: the window at %d,%d %dx%d is not whole on the screen" %
                                 (x, y, width, height))
            name = "small-%dx%d-%%s-%s.png" % (screen_w, screen_h, lang)
            settled(framebuffer)
            xvfb_screen.write_png(framebuffer, os.path.join(screens, name % "home"))
            # The page's right half (the mouse's picture on the home page), where neither the
            # tab strip's hover nor its tooltip reaches: it changes only when a page opens.
            page = (x + width // 2, y + height // 4, width // 2 - 20, height // 2)
            home = xvfb_screen.digest(framebuffer, page)
            click(x + STRIP_LEFT + TAB_PITCH // 2,
                  y + STRIP_TOP + TAB_PITCH * SYSTEM_TAB + TAB_PITCH // 2)
            wait_for(lambda: xvfb_screen.digest(framebuffer, page) != home, 30,
                     "the system tab opens nothing")
            settled(framebuffer)
            xvfb_screen.write_png(framebuffer, os.path.join(screens, name % "system"))
            print("PASS: %s, %dx%d on %dx%d" % (lang, width, height, screen_w, screen_h))


if __name__ == "__main__":
    main()
