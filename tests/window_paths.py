#!/usr/bin/env python3
"""A person's paths through the whole program, judged at the mouse: the program folder's
talvane on a virtual display (run under xvfb-run) against talvane-virtual-mouse, its controls
found by the pages' design geometry scaled to the window, clicked and dragged through XTest.
Each case waits for the reports the mouse's log shows and compares the mouse's own state file;
the expected bytes are written out here, never made by the program. The program must end with
0 and print no sanitizer report.

  window_paths.py PROGRAM_DIR FRAMEBUFFER [CASE...]

FRAMEBUFFER is the Xvfb_screen0 file of the display (xvfb-run -s "-fbdir DIR").
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from program_session import program_on_screen, wait_for, window_geometry  # noqa: E402
import xvfb_screen  # noqa: E402
from xtest_click import click, drag  # noqa: E402

# The frame's design: 1221 x 780, the tab strip's items 56 pixels apart at any scale, the
# pages' origin at (100, 75).
DESIGN_HEIGHT = 780
TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
PAGE_LEFT, PAGE_TOP = 100, 75
TABS = {"home": 0, "buttons": 1, "dpi": 2, "macro": 3, "lighting": 4, "performance": 5,
        "system": 6}

# The DPI page: level and rate buttons 180 x 36, 200 apart from x 40; levels at y 124, rates
# at y 364; the slider (40, 190)-(430, 240), its track from 50 to 303 of its own width; Apply
# (820, 200)-(960, 230).
LEVEL_TOP, RATE_TOP, BUTTON_PITCH, BUTTON_SIZE = 124, 364, 200, (180, 36)
SLIDER = (40, 190, 430, 240)
APPLY = (820, 200, 960, 230)
# The performance page: lift-off 2.0 mm (260, 102)-(460, 132).
LIFT_OFF_2MM = (260, 102, 460, 132)
# The lighting page: the effect box (180, 78)-(400, 108), whose list holds the seven effects.
EFFECT_BOX = (180, 78, 400, 108)
EFFECTS = 7


class Window:
    """The main window as the screen shows it."""

    def __init__(self, framebuffer):
        _, self.x, self.y, self.width, self.height = window_geometry()
        self.scale = self.height / DESIGN_HEIGHT
        self.framebuffer = framebuffer

    def digest(self, rect):
        """What the screen shows of a rectangle of the page."""
        (left, top), (right, bottom) = self.point(*rect[:2]), self.point(*rect[2:])
        return xvfb_screen.digest(self.framebuffer, (left, top, right - left, bottom - top))

    def open_tab(self, name):
        click(self.x + STRIP_LEFT + TAB_PITCH // 2,
              self.y + STRIP_TOP + TAB_PITCH * TABS[name] + TAB_PITCH // 2)

    def point(self, px, py):
        """A point of the page in design pixels, on the screen."""
        return (self.x + PAGE_LEFT + int(px * self.scale),
                self.y + PAGE_TOP + int(py * self.scale))

    def click(self, rect):
        click(*self.point((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2))

    def row_button(self, top, index):
        left = 40 + BUTTON_PITCH * index
        return (left, top, left + BUTTON_SIZE[0], top + BUTTON_SIZE[1])


def combo_row(index, rows):
    """Clicks a row of the open drop-down list (a window of its own named ComboWnd)."""
    def shown():
        return subprocess.run(["xwininfo", "-name", "ComboWnd"], capture_output=True,
                              text=True).stdout
    wait_for(lambda: "IsViewable" in shown(), 15, "the drop-down list did not open")
    info = {}
    for line in shown().splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    left, top = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    width, height = int(info["Width"]), int(info["Height"])
    click(left + width // 2, top + height * (2 * index + 1) // (2 * rows))


# ---- over the receiver ----

def report_rate(session, window):
    """500 Hz on the DPI page: only the receiver's byte of the triplet carries the code."""
    window.open_tab("dpi")
    mark = session.mark()
    window.click(window.row_button(RATE_TOP, 2))
    session.wait_for_report(
        "51 41"      # settings report, report rate
        " ff 02 ff"  # cable untouched, receiver code 2 (500 Hz), Bluetooth untouched
        " 7d 00"     # 125, always there
        " f4 01"     # 500
        " e8 03",    # 1000
        mark)
    session.wait_for_state("profile.0.rate", "3,2,3")  # the receiver's slot changed alone


def dpi_level_dragged(session, window):
    """The current level (2, 1600 on a new store) dragged to the slider's end and applied."""
    mark = session.mark()
    left, top, right, bottom = SLIDER
    middle = (top + bottom) // 2
    start = window.point(left + 50 + (303 - 50) * 1600 // 12000, middle)
    drag([start, window.point(right + 40, middle)])
    window.click(APPLY)
    session.wait_for_report(
        "51 40"      # settings report, DPI settings
        " ff 01 ff"  # the receiver's current level: index 1, the level applied
        " e8 03"     # level 1: 1000, low byte first
        " e0 2e"     # level 2: 12000, the slider's end
        " 80 0c"     # level 3: 3200
        " 88 13"     # level 4: 5000
        " e0 2e"     # level 5: 12000
        " 04",       # four levels in use
        mark)
    session.wait_for_state("profile.0.dpi", "1000,12000,3200,5000,12000")


def dpi_button_followed(session, window):
    """The mouse's DPI button moves the receiver's level to 3: the window follows, so Apply
    then sends level 3's value with index 2."""
    # The mouse's report: state, receiver slot 1, online, not charging, 85 %, level index 2.
    level3 = window.row_button(LEVEL_TOP, 2)
    before = window.digest(level3)
    session.say("dpi-button")
    # The mouse's report: state, receiver slot 1, online, not charging, 85 %, level index 2.
    session.wait_for_log("< receiver-01 input 54 e2 01 01 00 55 02", mark)
    # Level 3 is drawn checked once the window took the report.
    wait_for(lambda: window.digest(level3) != before, 15, "level 3 is not shown checked")
    mark = session.mark()
    window.click(APPLY)
    session.wait_for_report(
        "51 40"
        " ff 02 ff"  # index 2: the level the mouse chose
        " e8 03 e0 2e 80 0c 88 13 e0 2e"  # the levels as before
        " 04",
        mark)
    session.wait_for_state("profile.0.level", "1,2,1")


def lift_off(session, window):
    """Lift-off 2.0 mm on the performance page."""
    window.open_tab("performance")
    mark = session.mark()
    window.click(LIFT_OFF_2MM)
    session.wait_for_report(
        "51 42"  # settings report, sensor settings
        " 02"    # lift-off height 2
        " 01"    # first switch (bit 0x04 of the default 0x35) on
        " 02"    # second (bit 0x08) off
        " 01"    # third (bit 0x10) on
        " 00"    # unused
        " 01"    # scroll setting 1
        " 01",   # e-sports off (1)
        mark)
    # Lift-off 2 with the switches 0x04 and 0x10: 0x16.
    session.wait_for_state("profile.0.sensor", "22")


def lighting_effect(session, window):
    """Steady light chosen on the lighting page reaches the mouse behind the receiver."""
    window.open_tab("lighting")
    mark = session.mark()
    window.click(EFFECT_BOX)
    combo_row(1, EFFECTS)  # the second effect: steady light, mode 1
    session.wait_for_report(
        "51 22"  # settings report, lighting mode
        " 01"    # always 1
        " 01",   # mode 1
        mark)
    session.wait_for_state("light_mode", "1")


# ---- over the cable ----

def no_lighting_over_the_cable(session, window):
    """Over the cable the mouse shows no lights: an effect chosen goes nowhere, while a rate
    chosen after it does reach the mouse."""
    window.open_tab("lighting")
    before = session.state().get("light_mode")
    mark = session.mark()
    window.click(EFFECT_BOX)
    combo_row(2, EFFECTS)  # breathing, mode 2
    window.open_tab("dpi")
    window.click(window.row_button(RATE_TOP, 0))
    session.wait_for_report(
        "51 41"
        " 00 ff ff"  # the cable's code 0 (125 Hz), the others untouched
        " 7d 00 f4 01 e8 03",
        mark)
    lighting = [r for r in session.sent_since(mark) if r.split()[:2] in (
        ["51", "22"], ["51", "23"], ["51", "27"], ["51", "28"])]
    if lighting:
        raise SystemExit("FAIL: lighting sent over the cable: %s" % lighting)
    if session.state().get("light_mode") != before:
        raise SystemExit("FAIL: the mouse's lighting changed over the cable")


RECEIVER_CASES = [report_rate, dpi_level_dragged, dpi_button_followed, lift_off,
                  lighting_effect]
CABLE_CASES = [no_lighting_over_the_cable]


def run(program_dir, framebuffer, mode, cases, chosen):
    cases = [c for c in cases if not chosen or c.__name__ in chosen]
    if not cases:
        return
    with program_on_screen(program_dir, 1033, mode=mode) as session:
        session.wait_until_synced()
        window = Window(framebuffer)
        for case in cases:
            print("case", case.__name__, flush=True)
            case(session, window)
            print("ok", case.__name__, flush=True)


def main():
    program_dir, framebuffer = sys.argv[1:3]
    chosen = set(sys.argv[3:])
    run(program_dir, framebuffer, "receiver", RECEIVER_CASES, chosen)
    run(program_dir, framebuffer, "cable", CABLE_CASES, chosen)
    print("all paths passed")


if __name__ == "__main__":
    main()
