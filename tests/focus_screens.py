#!/usr/bin/env python3
"""Screenshots of a control focused with the keyboard on every page: the program on a virtual
display against a virtual mouse, each page reached with Ctrl+Tab, then Tab pressed until the
focus mark shows inside the page (not on the frame's controls). A page where Tab never
reaches a control fails.

  focus_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER LANGUAGE

Pictures go to SCREENSHOT_DIR as focus-<page>-<language>.png.
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
sys.path.insert(0, here)
from keyboard_only import MAX_TABS, switch_page  # noqa: E402
from program_session import program_on_screen  # noqa: E402
from window_paths import Window  # noqa: E402
from xtest_click import type_keys  # noqa: E402
import xvfb_screen  # noqa: E402

# The page area, in the pages' design pixels (from their origin right of the tab strip), above
# the bottom bar.
PAGE = (0, 0, 1115, 650)


def main():
    program_dir, screens, framebuffer, lang = sys.argv[1:5]
    os.makedirs(screens, exist_ok=True)
    with program_on_screen(program_dir, lang) as session:
        session.wait_until_synced()
        window = Window(framebuffer, True)
        for name in window.tabs:
            if name != window.shown:
                switch_page(window, name)
            unfocused = window.looks(PAGE)
            for _ in range(MAX_TABS):
                type_keys(["Tab"])
                # Nothing moves the pointer: a change of the page is the mark about one of its
                # controls (the frame's controls and the tab strip lie outside it).
                if window.looks(PAGE) != unfocused:
                    break
            else:
                raise SystemExit("FAIL: Tab never reached a control of the %s page" % name)
            out = os.path.join(screens, "focus-%s-%s.png" % (name, lang))
            xvfb_screen.write_png(framebuffer, out,
                                  (window.x, window.y, window.width, window.height))
            print("wrote", out)


if __name__ == "__main__":
    main()
