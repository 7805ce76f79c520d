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
from page_tour import tour_pages  # noqa: E402
from program_session import program_on_screen, size_window, window_geometry  # noqa: E402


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
        for name in tour_pages(framebuffer, x, y, width, height):
            out = os.path.join(screens, "page-%s-%s%s.png" % (name, lang, suffix))
            xvfb_screen.write_png(framebuffer, out, (x, y, width, height))
            print("wrote", out)


if __name__ == "__main__":
    main()
