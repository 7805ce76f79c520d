#!/usr/bin/env python3
"""The macro page's new macro with a key step (as inserted, or edited in the step editor), or
recorded from a typed key, through XTest: bound to the back button on the button page, judged
at the mouse (the macro's name and its device form, written out from the protocol's tables, and
the mouse's memory of the button afterwards); exported and imported through the desktop's file
chooser, judged by the file and the store.

  macro_paths.py PROGRAM_DIR FRAMEBUFFER [CASE...]
"""
import os
import subprocess

from window_paths import (FIRST_STEP, INSERT_STEP, NEW_MACRO, STEP_KEY_FIELD, combo_row,
                          macro_steps, macros, menu_item, page_main, type_keys, wait_for,
                          window_geometry)
from button_paths import COMBOS, back_button
from profile_paths import answer_chooser, chooser_closed, open_recent_file

# The macro page's Import (40, 565)-(170, 597) and Export (180, 565)-(310, 597), under New;
# Record (360, 585)-(800, 620) under the steps; the delay mode "none" (860, 108)-(1090, 133).
IMPORT, EXPORT = (40, 565, 170, 597), (180, 565, 310, 597)
RECORD, NO_DELAYS = (360, 585, 800, 620), (860, 108, 1090, 133)


def new_macro_with_a(session, window):
    """A new macro ("Custom 1") given the key pair A on the macro page; its id."""
    window.open_tab("macro")
    window.click(NEW_MACRO)
    wait_for(lambda: len(macros(session)) == 1, 15, "no new macro")
    macro = macros(session)[0]["id"]
    window.click(INSERT_STEP)
    menu_item(1, 3)  # a key's press and release (A)
    wait_for(lambda: len(macro_steps(session, macro)) == 2, 15, "no key step inserted")
    return macro


def bound_to_back_button(session, window, items, count):
    """The only macro chosen in the back button's macro box: the mouse gets its device form,
    a new macro's modes with `count` items, and its name, for button 3."""
    back_button(window)
    mark = session.mark()
    window.click(COMBOS["macro"])
    combo_row(0, 1)  # the only macro
    form = ("01"      # always 1
            " 01 00"  # play mode 0 (repeat) and count 1, low byte first
            " 00 00"  # delay 0
            " %02x " % count + items)
    session.wait_for_report(
        "52 54"  # bulk report, a macro in one packet
        " 03"    # button 3, the back button
        " 00"    # always 0
        " %02x " % (6 + 4 * count)  # its length: 6 and 4 for each item
        + form, mark)
    session.wait_for_report(
        "52 53"  # bulk report, macro name
        " 03"    # button 3
        " 08"    # 8 bytes
        " 43 75 73 74 6f 6d 20 31",  # "Custom 1"
        mark)
    session.wait_for_state("profile.0.macro.3", "".join(form.split()))
    session.wait_for_state("profile.0.button.3", "04" + "0" * 18)  # kind 4, the macro


def macro_bound(session, window):
    """A new macro with the key pair A chosen in the back button's macro box."""
    new_macro_with_a(session, window)
    bound_to_back_button(session, window,
                         "00 81 04 00"    # key down (0x81), usage 4 (A)
                         " 00 01 04 00",  # key up (0x01), usage 4
                         2)


def macro_export_import(session, window):
    """The new macro exported through the desktop's save chooser, then imported through its
    open chooser: the store holds a second macro with the same steps."""
    macro = new_macro_with_a(session, window)
    path = os.path.join(session.home, "a.xml")
    window.click(EXPORT)
    answer_chooser("Export", path, lambda: os.path.exists(path), window.framebuffer)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if "Custom 1" not in text:
        raise SystemExit("FAIL: the exported macro file lacks its name:\n" + text)
    wait_for(lambda: chooser_closed("Export"), 15, "the chooser stayed open")
    # Without a window manager the person's click gives the window the keyboard back.
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window_geometry()[0])], check=True)
    window.click(IMPORT)
    open_recent_file("Import", "a.xml", window.framebuffer)
    wait_for(lambda: len(macros(session)) == 2, 15, "the import added no macro")
    imported = [m["id"] for m in macros(session) if m["id"] != macro]
    if macro_steps(session, imported[0]) != macro_steps(session, macro):
        raise SystemExit("FAIL: the imported macro's steps %s are not the exported %s"
                         % (macro_steps(session, imported[0]), macro_steps(session, macro)))


def macro_recorded(session, window):
    """B typed while a new macro records, without delays: the macro holds B's key down and up
    (virtual key 66), and the back button bound to it gets them."""
    window.open_tab("macro")
    window.click(NEW_MACRO)
    wait_for(lambda: len(macros(session)) == 1, 15, "no new macro")
    macro = macros(session)[0]["id"]
    window.click(NO_DELAYS)
    window.click(RECORD)
    type_keys(["b"])
    window.click(RECORD)  # the click that stops is not recorded
    wait_for(lambda: macro_steps(session, macro) == [(2, 66), (3, 66)], 15,
             "the recording holds %s, not B down and up" % macro_steps(session, macro))
    bound_to_back_button(session, window,
                         "00 81 05 00"    # key down (0x81), usage 5 (B)
                         " 00 01 05 00",  # key up (0x01), usage 5
                         2)


def macro_edited(session, window):
    """The new macro's first step (A down) opened in the step editor and C typed into its key
    field: the pair becomes C down and up (virtual key 67), and the back button gets them."""
    macro = new_macro_with_a(session, window)
    window.click(FIRST_STEP)
    window.click(STEP_KEY_FIELD)
    type_keys(["c"])
    wait_for(lambda: macro_steps(session, macro) == [(2, 67), (3, 67)], 15,
             "the edited macro holds %s, not C down and up" % macro_steps(session, macro))
    bound_to_back_button(session, window,
                         "00 81 06 00"    # key down (0x81), usage 6 (C)
                         " 00 01 06 00",  # key up (0x01), usage 6
                         2)


CASES = [macro_bound, macro_edited, macro_recorded, macro_export_import]

if __name__ == "__main__":
    page_main(CASES, "macro", fresh_user_each=True)
