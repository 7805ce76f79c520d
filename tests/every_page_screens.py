#!/usr/bin/env python3
"""Screenshots of every page of the window: the program on a virtual display (run under
xvfb-run with -fbdir) against a virtual mouse behind its receiver, each tab opened with a
click. Each click must change what the page area
shows, so a tab that opens nothing fails.

  every_page_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER LANGUAGE [WIDTH HEIGHT]

Pictures go to SCREENSHOT_DIR as page-<name>-<language>[-<scale>].png. Without a window
manager, a larger scale comes from sizing the window to WIDTH x HEIGHT.
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
import xvfb_screen  # noqa: E402
from program_session import (click, program_on_screen, settled, size_window,  # noqa: E402
                             wait_for, window_geometry)

TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
TABS = ["home", "buttons", "dpi", "macro", "lighting", "performance", "system"]


def page_digest(framebuffer, x, y, width, height):
    """A digest of the page area, right of the tab strip and above the bottom bar."""
    return xvfb_screen.digest(framebuffer, (x + 100, y + 75, width - 100, height - 125), 3)


def main():
    program_dir, screens, framebuffer, lang = sys.argv[1:5]
    size = (int(sys.argv[5]), int(sys.argv[6])) if len(sys.argv) > 6 else None
    os.makedirs(screens, exist_ok=True)
    with program_on_screen(program_dir, lang) as session:
        session.wait_until_synced()
        if size:
            size_window(window_geometry()[0], *size)
        _, x, y, width, height = window_geometry()
        suffix = "-%.1f" % (height / 780) if size else ""

        def page():
            return page_digest(framebuffer, x, y, width, height)
        seen = {settled(page, 30, "the first page is never drawn whole"): "first"}
        for index, name in enumerate(TABS):
            click(x + STRIP_LEFT + TAB_PITCH // 2,
                  y + STRIP_TOP + TAB_PITCH * index + TAB_PITCH // 2)
            # The first tab may be the page shown at start; every other one shows a page of
            # its own.
            if index > 0:
                wait_for(lambda: page() not in seen, 15,
                         "the %s page looks like an earlier page" % name)
            digest = settled(page, 30, "the %s page is never drawn whole" % name)
            if index > 0 and digest in seen:
                raise SystemExit("FAIL: the %s page looks like the %s page" % (name, seen[digest]))
            seen[digest] = name
            out = os.path.join(screens, "page-%s-%s%s.png" % (name, lang, suffix))
            xvfb_screen.write_png(framebuffer, out, (x, y, width, height))
            print("wrote", out)


if __name__ == "__main__":
    main()
