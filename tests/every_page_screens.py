#!/usr/bin/env python3
"""Screenshots of every page of the window: the program on a virtual display (run under
xvfb-run with -fbdir) against a virtual mouse behind its receiver, each tab opened with a
click. Each click must change what the page area
shows, so a tab that opens nothing fails.

  every_page_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER LANGUAGE [WIDTH HEIGHT]

Pictures go to SCREENSHOT_DIR as page-<name>-<language>[-<scale>].png. Without a window
manager, a larger scale comes from sizing the window to WIDTH x HEIGHT.
"""
import hashlib
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
import xvfb_screen  # noqa: E402
from program_session import (click, program_on_screen, size_window,  # noqa: E402
                             window_geometry)

TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
TABS = ["home", "buttons", "dpi", "macro", "lighting", "performance", "system"]


def page_digest(framebuffer, x, y, width, height):
    """A digest of the page area, right of the tab strip and above the bottom bar."""
    pixels, screen_width, _, stride, step = xvfb_screen.read_screen(framebuffer)
    digest = hashlib.sha1()
    for row in range(y + 75, y + height - 50, 3):
        start = row * stride + step * (x + 100)
        digest.update(pixels[start:start + step * (width - 100)])
    return digest.hexdigest()


def main():
    program_dir, screens, framebuffer, lang = sys.argv[1:5]
    size = (int(sys.argv[5]), int(sys.argv[6])) if len(sys.argv) > 6 else None
    os.makedirs(screens, exist_ok=True)
    with program_on_screen(program_dir, lang):
        time.sleep(5)  # the first frames and the mouse's first read
        if size:
            size_window(window_geometry()[0], *size)
            time.sleep(2)
        _, x, y, width, height = window_geometry()
        suffix = "-%.1f" % (height / 780) if size else ""
        seen = {}
        for index, name in enumerate(TABS):
            click(x + STRIP_LEFT + TAB_PITCH // 2,
                  y + STRIP_TOP + TAB_PITCH * index + TAB_PITCH // 2)
            time.sleep(2)
            digest = page_digest(framebuffer, x, y, width, height)
            if digest in seen:
                raise SystemExit("FAIL: the %s page looks like the %s page" % (name, seen[digest]))
            seen[digest] = name
            out = os.path.join(screens, "page-%s-%s%s.png" % (name, lang, suffix))
            xvfb_screen.write_png(framebuffer, out, (x, y, width, height))
            print("wrote", out)

if __name__ == "__main__":
    main()
