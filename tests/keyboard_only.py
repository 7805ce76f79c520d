#!/usr/bin/env python3
"""The window used with the keyboard alone: from start, Tab, Ctrl+Tab, the arrows, Space, Enter
and typed digits (through XTest, never the pointer) change a DPI level, give the back button a
media function, copy and delete a macro and insert a step through the macro page's menus,
switch the profile and switch the language; each setting is judged at the virtual mouse's
report log and state (the expected bytes written out here), in the store or in the settings
file. The focus is followed by its mark, the skin's chosen-border colour drawn two pixels
outside the focused control.

  keyboard_only.py PROGRAM_DIR FRAMEBUFFER
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
sys.path.insert(0, here)
from program_session import settled, wait_for  # noqa: E402
import xvfb_screen  # noqa: E402
from xtest_click import set_keys, type_keys  # noqa: E402
from window_paths import (APPLY, BACK_BUTTON_ROW, BUTTON_ROW_PITCH, BUTTON_ROWS_TOP,  # noqa
                          INSERT_STEP, LANGUAGE_BOX, LEVEL_TOP, MACROS_LEFT, MACROS_RIGHT,
                          MACROS_TOP, MEDIA_BOX, MEDIA_FUNCTIONS, NEW_MACRO,
                          back_button_play_pause, cli, macro_steps, macros, profile_2_written,
                          run, shown_window, window_closed)

MARK = (0x88, 0xA9, 0xBC)
# Tab stops a window may hold: more Tabs than this without reaching a control is a failure.
MAX_TABS = 80


def marked(window, left, top, right, bottom):
    """The focus mark runs down the left side of the screen rectangle: a pixel of its colour a
    few pixels left of it, at its middle height."""
    middle = (top + bottom) // 2
    return any(xvfb_screen.pixel(window.framebuffer, x, middle) == MARK
               for x in range(left - 6, left + 2))


def screen_rect(window, rect):
    (left, top), (right, bottom) = window.point(*rect[:2]), window.point(*rect[2:])
    return left, top, right, bottom


def tab_to(window, rect, what):
    """Tab until the mark is drawn about the page's rectangle (design pixels)."""
    target = screen_rect(window, rect)
    for _ in range(MAX_TABS):
        type_keys(["Tab"])
        settled(lambda: window.digest((0, 0, 1100, 650)), 15, "the page never settles")
        if marked(window, *target):
            return
    raise SystemExit("FAIL: Tab never reached %s" % what)


def switch_page(window, name, back=False):
    """Ctrl+Tab (Ctrl+Shift+Tab with back) until the page's title shows; the modifiers are
    held until the page has changed, as a person holds them."""
    caption = (0, 0, 520, 44)
    held = ["Control_L"] + (["Shift_L"] if back else [])
    for _ in range(len(window.tabs)):
        before = window.digest(caption)
        set_keys(held, True)
        try:
            type_keys(["Tab"])
            wait_for(lambda: window.digest(caption) != before, 15, "Ctrl+Tab switched no page")
        finally:
            set_keys(held, False)
        window.looks(caption)
        step = -1 if back else 1
        window.shown = window.tabs[(window.tabs.index(window.shown) + step) % len(window.tabs)]
        if window.shown == name:
            return
    raise SystemExit("FAIL: Ctrl+Tab never reached the %s page" % name)


def dpi_level(session, window):
    """Level 1 opened with Enter, 2400 typed, ended with Enter, then Apply pressed with Space."""
    switch_page(window, "dpi")
    tab_to(window, window.row_button(LEVEL_TOP, 0), "DPI level 1")
    type_keys(["Return"])
    type_keys(["2", "4", "0", "0", "Return"])
    tab_to(window, APPLY, "Apply")
    mark = session.mark()
    type_keys(["space"])
    session.wait_for_report(
        "51 40"      # settings report, DPI settings
        " ff 00 ff"  # the receiver's current level: index 0, the level Enter checked
        " 60 09"     # level 1: 2400 (0x0960), low byte first
        " 40 06"     # level 2: 1600, unchanged
        " 80 0c"     # level 3: 3200
        " 88 13"     # level 4: 5000
        " e0 2e"     # level 5: 12000
        " 04",       # four levels in use
        mark)
    session.wait_for_state("profile.0.dpi", "2400,1600,3200,5000,12000")


def button_media(session, window):
    """The back button chosen in the button list with the arrows, the media box opened with
    Space, Play/Pause (its fifth row) chosen with the arrows and Enter."""
    switch_page(window, "buttons", back=True)
    first_row = (15, BUTTON_ROWS_TOP, 115, BUTTON_ROWS_TOP + BUTTON_ROW_PITCH - 6)
    tab_to(window, first_row, "the button list")
    type_keys(["Home"] + ["Down"] * BACK_BUTTON_ROW)
    tab_to(window, MEDIA_BOX, "the media box")
    type_keys(["space"])
    shown_window("ComboWnd")
    mark = session.mark()
    # Up to the first row whatever the list starts on (the arrows stop at its ends), then down
    # to the fifth.
    type_keys(["Up"] * MEDIA_FUNCTIONS + ["Down"] * 4 + ["Return"])
    back_button_play_pause(session, mark)


def open_menu(keys, held=()):
    """The keys that open a pop-up menu, with the modifiers held; the menu's window shown."""
    set_keys(list(held), True)
    try:
        type_keys(keys)
    finally:
        set_keys(list(held), False)
    shown_window("Menu Window")


def macro_menus(session, window):
    """New pressed with Space; on the macro list, the Menu key opens the row's menu: Escape
    closes it with nothing done, Down and Enter copy the macro. The copy bound to the back
    button (through talvane-cli), its row's menu opened with Shift+F10, and End and Enter
    delete it: the back button gets its own function back. Custom 1 shown again with Enter,
    Space on Insert opens its menu and Down, Down, Enter insert a key's press and release."""
    switch_page(window, "macro")
    tab_to(window, NEW_MACRO, "New")
    type_keys(["space"])
    wait_for(lambda: len(macros(session)) == 1, 15, "no new macro")
    first = macros(session)[0]["id"]
    tab_to(window, (MACROS_LEFT, MACROS_TOP, MACROS_RIGHT, 500), "the macro list")
    open_menu(["Menu"])
    type_keys(["Down", "Escape"])
    wait_for(lambda: window_closed("Menu Window"), 15, "Escape left the menu open")
    if [m["name"] for m in macros(session)] != ["Custom 1"]:
        raise SystemExit("FAIL: the menu closed with Escape changed the macros")
    open_menu(["Menu"])
    type_keys(["Down", "Return"])  # Copy, Delete
    names = lambda: [m["name"] for m in macros(session)]  # noqa: E731
    wait_for(lambda: names() == ["Custom 1", "Custom 1 Copy"], 15, "the macro was not copied")
    copy = macros(session)[1]["id"]
    cli(session, "macro", "bind", str(copy), str(BACK_BUTTON_ROW))
    mark = session.mark()
    type_keys(["End"])  # the copy's row
    open_menu(["F10"], held=["Shift_L"])
    type_keys(["End", "Return"])
    session.wait_for_report(
        "52 52"  # bulk report, button function
        " 03"    # button 3, the back button, bound to the deleted copy
        " 00",   # always 0; the ten function bytes zero: the button's own function
        mark)
    wait_for(lambda: names() == ["Custom 1"], 15, "the copy was not deleted")
    type_keys(["Home", "Return"])  # Custom 1 shown
    tab_to(window, INSERT_STEP, "Insert")
    type_keys(["space"])
    shown_window("Menu Window")
    type_keys(["Down", "Down", "Return"])  # a mouse button's pair, a key's, a delay
    wait_for(lambda: macro_steps(session, first) == [(2, 65), (3, 65)], 15,
             "no key step was inserted")


def profile_switch(session, window):
    """The profile button reached with Tab and pressed with Space; in its pop-up the list has
    the focus: Down and Enter choose profile 2."""
    # 180 x 26 at the frame's bottom right, 20 in from its right edge.
    profile_button = (window.width - 200, window.height - 38, window.width - 20, window.height - 12)
    left, top, right, bottom = profile_button
    for _ in range(MAX_TABS):
        type_keys(["Tab"])
        window.looks((0, 0, 1100, 650))
        if marked(window, window.x + left, window.y + top, window.x + right, window.y + bottom):
            break
    else:
        raise SystemExit("FAIL: Tab never reached the profile button")
    type_keys(["space"])
    shown_window("ProfileDlg")
    mark = session.mark()
    type_keys(["Down", "Return"])
    wait_for(lambda: window_closed("ProfileDlg"), 15, "the profile pop-up stayed open")
    profile_2_written(session, mark)
    session.wait_for_state("active_profile", "1")


def language(session, window):
    """German (the row above English in the language box) chosen with Space, Up and Enter;
    Escape first shows that a list closed with it changes nothing."""
    switch_page(window, "system")
    tab_to(window, LANGUAGE_BOX, "the language box")
    settings = os.path.join(session.env["XDG_CONFIG_HOME"], "Talvane", "settings.ini")
    type_keys(["space"])
    shown_window("ComboWnd")
    type_keys(["Up", "Escape"])
    wait_for(lambda: window_closed("ComboWnd"), 15, "Escape left the list open")
    if "LCID=1031" in open(settings).read():
        raise SystemExit("FAIL: the list closed with Escape chose German")
    page = (0, 0, 1100, 600)
    before = window.digest(page)
    type_keys(["Return"])
    shown_window("ComboWnd")
    type_keys(["Up", "Return"])
    wait_for(lambda: window.digest(page) != before, 15, "the page did not change language")
    wait_for(lambda: "LCID=1031" in open(settings).read(), 15, "German was not kept")


CASES = [dpi_level, button_media, macro_menus, profile_switch, language]


def main():
    program_dir, framebuffer = sys.argv[1:3]
    run(program_dir, framebuffer, "receiver", CASES, set(sys.argv[3:]))
    print("the keyboard alone did it all")


if __name__ == "__main__":
    main()
