#!/usr/bin/env python3
"""The button page's function kinds given to the back button through XTest, judged at the mouse:
each kind's button-function report, written out from the protocol's tables, and the mouse's
memory of the button afterwards. Each case runs on a fresh user.

  button_paths.py PROGRAM_DIR FRAMEBUFFER [CASE...]
"""
import ctypes

from window_paths import (BACK_BUTTON_ROW, BUTTON_ROW_PITCH, BUTTON_ROWS_TOP, combo_row, page_main,
                          type_keys)
import xtest_input  # noqa: E402 (tests/support, on the path once window_paths is in)

# The page's design geometry: the function combos from y 134, one every 58, 245 wide from x 260
# (mouse, media, macro, system, three-function group, five-function group); the key panel's
# Set (380, 470)-(505, 500), the fire panel's (380, 510)-(505, 540), Disable
# (380, 550)-(505, 580). Both panels lie under the picture: the key field (580, 475)-(930, 505)
# with the toggles Ctrl (580, 520)-(660, 550) and Shift (850, 520)-(930, 550);
# the fire source (810, 435)-(1080, 465), its button or key (810, 475)-(1080, 505), the count
# (810, 515)-(900, 545), the interval (810, 555)-(900, 585); Apply (960, 595)-(1080, 625).
COMBOS = {kind: (260, 134 + 58 * i, 505, 164 + 58 * i) for i, kind in enumerate(
    ["mouse", "media", "macro", "system", "group3", "group5"])}
SET_KEY, SET_FIRE, DISABLE = (380, 470, 505, 500), (380, 510, 505, 540), (380, 550, 505, 580)
KEY_FIELD = (580, 475, 930, 505)
CTRL, SHIFT = (580, 520, 660, 550), (850, 520, 930, 550)
FIRE_SOURCE, FIRE_CODE = (810, 435, 1080, 465), (810, 475, 1080, 505)
FIRE_COUNT, FIRE_INTERVAL = (810, 515, 900, 545), (810, 555, 900, 585)
APPLY = (960, 595, 1080, 625)


def back_button(window):
    window.open_tab("buttons")
    top = BUTTON_ROWS_TOP + BUTTON_ROW_PITCH * BACK_BUTTON_ROW
    window.click((15, top, 115, top + BUTTON_ROW_PITCH - 6))


def chords(names):
    """Keys held together ("Control_L+Shift_L+a"), through XTest."""
    display = ctypes.c_void_p(xtest_input.x11.XOpenDisplay(None))
    xtest_input.keys(display, names)
    xtest_input.x11.XCloseDisplay(display)


def expect_back_button(session, mark, function):
    """The back button's report with these function bytes, and the mouse's memory of them."""
    session.wait_for_report(
        "52 52"  # bulk report, button function
        " 03"    # button 3, the back button
        " 00 " + function, mark)
    stored = "".join(function.split())
    session.wait_for_state("profile.0.button.3", stored + "0" * (20 - len(stored)))


def chosen_from_combo(kind, row, rows, function):
    def case(session, window):
        back_button(window)
        mark = session.mark()
        window.click(COMBOS[kind])
        combo_row(row, rows)
        expect_back_button(session, mark, function)
    case.__name__ = "combo_" + kind
    return case


# A drop-down list shows eight rows at a time: the longer lists' first eight are on screen.
COMBO_CASES = [
    # The second mouse function, the right button: kind 1, button bit 0x02.
    chosen_from_combo("mouse", 1, 8, "01 02"),
    # The third system function, the calculator: kind 8, consumer page 0x0C, usage 0x0192.
    chosen_from_combo("system", 2, 8, "08 0c 92 01"),
    # The first of the three-function group (value 3): kind 5, its place in the list, 1.
    chosen_from_combo("group3", 0, 3, "05 01"),
    # The third of the five-function group: kind 6, value 3.
    chosen_from_combo("group5", 2, 5, "06 03"),
]


def disabled(session, window):
    """Disable: kind 9 and nothing else."""
    back_button(window)
    mark = session.mark()
    window.click(DISABLE)
    expect_back_button(session, mark, "09 00 00 00")


def key_combination(session, window):
    """A typed into the key panel's field while Ctrl is held (the field takes the key alone: the
    modifiers are the panel's toggles), Ctrl and Shift toggled on, then Apply: kind 2, the
    modifier bits Ctrl 1 and Shift 2, usage 4 (A)."""
    back_button(window)
    window.click(SET_KEY)
    window.click(KEY_FIELD)
    chords(["Control_L+a"])
    window.click(CTRL)
    window.click(SHIFT)
    mark = session.mark()
    window.click(APPLY)
    expect_back_button(session, mark, "02 03 04 00")


def fire_mouse_button(session, window):
    """The fire panel: the right button, 5 times, 30 ms apart."""
    back_button(window)
    window.click(SET_FIRE)
    window.click(FIRE_CODE)
    combo_row(1, 5)  # the right button, bit 2
    # A field opens with the caret after its text (count 1, interval 10): cleared first.
    window.click(FIRE_COUNT)
    type_keys(["BackSpace"] * 4 + ["5", "Return"])
    window.click(FIRE_INTERVAL)
    type_keys(["BackSpace"] * 4 + ["3", "0", "Return"])
    mark = session.mark()
    window.click(APPLY)
    # Kind 7, source 1 (a mouse button), bit 0x02, interval 30 (0x1e) and count 5, each 16
    # bits low byte first.
    expect_back_button(session, mark, "07 01 02 1e 00 05 00")


def fire_key(session, window):
    """The fire panel's source switched to a key, A captured in its field, count and interval
    left at 1 and 10."""
    back_button(window)
    window.click(SET_FIRE)
    window.click(FIRE_SOURCE)
    combo_row(1, 2)  # a keyboard key
    window.click(FIRE_CODE)
    type_keys(["a"])
    mark = session.mark()
    window.click(APPLY)
    # Kind 7, source 2 (a key), usage 4 (A), interval 10 (0x0a), count 1.
    expect_back_button(session, mark, "07 02 04 0a 00 01 00")


CASES = COMBO_CASES + [disabled, key_combination, fire_mouse_button, fire_key]


if __name__ == "__main__":
    page_main(CASES, "button", fresh_user_each=True)
