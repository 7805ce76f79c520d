#!/usr/bin/env python3
"""Screenshots of a control focused with the keyboard on every page: the program on a virtual
display against a virtual mouse, each page reached with Ctrl+Tab, then Tab pressed until the
focus mark shows inside the page (not on the frame's controls). A page where Tab never
reaches a control fails.

  focus_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER LANGUAGE

Pictures go to SCREENSHOT_DIR as focus-<page>-<language>.png; then the first Tab stops in
their order of the macro page, the button page's columns and the pointer settings' columns,
focus-order-<macro|buttons|pointer>-<language>-<n>.png, and a new macro's row menu opened with
the Menu key and its second item made current with Down, menu-keys-<language>.png.
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
sys.path.insert(0, here)
from keyboard_only import MAX_TABS, open_menu, switch_page, tab_to  # noqa: E402
from program_session import program_on_screen, wait_for  # noqa: E402
from window_paths import (MACROS_LEFT, MACROS_RIGHT, MACROS_TOP, NEW_MACRO, Window,  # noqa
                          macros)
from xtest_click import type_keys  # noqa: E402
import xvfb_screen  # noqa: E402

# The page area, in the pages' design pixels (from their origin right of the tab strip), above
# the bottom bar.
PAGE = (0, 0, 1115, 650)
# The macro page's stops shown in order: its list, New, Import, Export, the steps, Insert,
# Delete, Record, then the first delay mode on the right.
MACRO_STOPS = 9
# The button page from its "reset all" (design pixels): the list, the chosen button's reset
# and the first function box.
RESET_ALL = (215, 57, 235, 77)
BUTTON_STOPS = 4
# The pointer settings from their help button: speed and precision, the wheel's four, then
# the double-click slider.
POINTER_HELP = (1060, 455, 1080, 475)
POINTER_STOPS = 8


def write(window, framebuffer, out):
    xvfb_screen.write_png(framebuffer, out, (window.x, window.y, window.width, window.height))
    print("wrote", out)


def order_pictures(window, framebuffer, screens, lang, name, first, stops):
    """From the stop about the rectangle first, a picture of each of the next stops."""
    tab_to(window, first, "the first of the %s stops" % name)
    for n in range(1, stops + 1):
        if n > 1:
            type_keys(["Tab"])
        window.looks(PAGE)
        write(window, framebuffer,
              os.path.join(screens, "focus-order-%s-%s-%d.png" % (name, lang, n)))


def macro_order_and_menu(session, window, framebuffer, screens, lang):
    switch_page(window, "macro")
    order_pictures(window, framebuffer, screens, lang, "macro",
                   (MACROS_LEFT, MACROS_TOP, MACROS_RIGHT, 500), MACRO_STOPS)
    tab_to(window, NEW_MACRO, "New")
    type_keys(["space"])
    wait_for(lambda: len(macros(session)) == 1, 15, "no new macro")
    tab_to(window, (MACROS_LEFT, MACROS_TOP, MACROS_RIGHT, 500), "the macro list")
    open_menu(["Menu"])
    type_keys(["Down", "Down"])  # Copy, then Delete
    window.looks(PAGE)
    write(window, framebuffer, os.path.join(screens, "menu-keys-%s.png" % lang))
    type_keys(["Escape"])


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
            write(window, framebuffer, os.path.join(screens, "focus-%s-%s.png" % (name, lang)))
        switch_page(window, "buttons")
        order_pictures(window, framebuffer, screens, lang, "buttons", RESET_ALL, BUTTON_STOPS)
        switch_page(window, "performance")
        order_pictures(window, framebuffer, screens, lang, "pointer", POINTER_HELP,
                       POINTER_STOPS)
        macro_order_and_menu(session, window, framebuffer, screens, lang)


if __name__ == "__main__":
    main()
