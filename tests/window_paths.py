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
import contextlib
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from program_session import (program_on_screen, settled, shown_window,  # noqa: E402
                             wait_for, window_closed, window_geometry)
import xvfb_screen  # noqa: E402
from x_map_watch import MapWatch  # noqa: E402
from xtest_click import click, drag, move, type_keys  # noqa: E402

# The frame's design: 1221 x 780, the tab strip's items 56 pixels apart at any scale, the
# pages' origin at (100, 75).
DESIGN_HEIGHT = 780
TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
PAGE_LEFT, PAGE_TOP = 100, 75
# The tabs from the top; over the cable the mouse shows no lights and the strip has no lighting
# tab.
TABS = ["home", "buttons", "dpi", "macro", "lighting", "performance", "system"]

# The DPI page: level and rate buttons 180 x 36, 200 apart from x 40; levels at y 124, rates
# at y 364; the slider (40, 190)-(430, 240); Apply (820, 200)-(960, 230).
LEVEL_TOP, RATE_TOP, BUTTON_PITCH, BUTTON_SIZE = 124, 364, 200, (180, 36)
SLIDER = (40, 190, 430, 240)
THUMB_TOP = 36  # the thumb's middle below the slider's top


def slider_x(dpi):
    """Where the thumb of a DPI value is, from the slider's left: its track runs from 50 to 303
    for 100 to 12000."""
    return 50 + (303 - 50) * (dpi - 100) // (12000 - 100)


APPLY = (820, 200, 960, 230)
# A point of every page where nothing is drawn.
QUIET_SPOT = (1000, 560)
# The performance page: lift-off 2.0 mm (260, 102)-(460, 132).
LIFT_OFF_2MM = (260, 102, 460, 132)
# The lighting page: the effect box (180, 78)-(400, 108), whose list holds the seven effects.
EFFECT_BOX = (180, 78, 400, 108)
EFFECTS = 7
# The button page: the list of buttons from (15, 86), a row every 32 pixels at scale 1, the
# model's order (left, right, wheel, back, ...); the media box (260, 192)-(505, 222), whose
# list holds the eight media functions.
BUTTON_ROWS_TOP, BUTTON_ROW_PITCH = 86, 32
BACK_BUTTON_ROW = 3
MEDIA_BOX = (260, 192, 505, 222)
MEDIA_FUNCTIONS = 8
# The macro page: New (40, 515)-(310, 547) under the list of macros (30, 110)-(320, 500),
# rows of 36 with the "more" button 15 from a row's right end.
NEW_MACRO = (40, 515, 310, 547)
MACROS_LEFT, MACROS_TOP, MACROS_RIGHT, MACRO_ROW = 30, 110, 320, 36
# Its steps (350, 140)-(810, 525), rows of 30 below their heading, with Insert
# (360, 540)-(480, 572) below, whose menu holds a mouse button's press and release, a key's, a
# delay; the step editor's key field
# (860, 485)-(1000, 515).
FIRST_STEP = (350, 140, 810, 170)
INSERT_STEP = (360, 540, 480, 572)
STEP_KEY_FIELD = (860, 485, 1000, 515)
# The button page's key panel, in the window at scale 1: the right button's label on the
# picture, Set of the key combination, its key field.
RIGHT_BUTTON_LABEL, SET_KEY_COMBINATION, KEY_COMBINATION_FIELD = (1165, 185), (555, 560), (855, 565)
# The system page: the language box (40, 359)-(300, 389), whose list shows eight rows at a time,
# Čeština, Deutsch, English first; the factory reset (590, 359)-(790, 389).
LANGUAGE_BOX = (40, 359, 300, 389)
FACTORY_RESET = (590, 359, 790, 389)


class Window:
    """The main window as the screen shows it."""

    def __init__(self, framebuffer, lighting):
        self.tabs = [t for t in TABS if lighting or t != "lighting"]
        self.shown = "home"
        _, self.x, self.y, self.width, self.height = window_geometry()
        self.scale = self.height / DESIGN_HEIGHT
        self.framebuffer = framebuffer

    def digest(self, rect):
        """What the screen shows of a rectangle of the page."""
        (left, top), (right, bottom) = self.point(*rect[:2]), self.point(*rect[2:])
        return xvfb_screen.digest(self.framebuffer, (left, top, right - left, bottom - top))

    def open_tab(self, name):
        """Clicks the tab and waits until its page is drawn whole: its title in the caption,
        where no hover changes anything, shows."""
        page = (0, 0, 520, 44)
        before = self.digest(page)
        click(self.x + STRIP_LEFT + TAB_PITCH // 2,
              self.y + STRIP_TOP + TAB_PITCH * self.tabs.index(name) + TAB_PITCH // 2)
        if name != self.shown:
            wait_for(lambda: self.digest(page) != before, 15, "the %s tab opened nothing" % name)
            settled(lambda: self.digest(page), 15, "the %s page is never drawn whole" % name)
        self.shown = name

    def point(self, px, py):
        """A point of the page in design pixels, on the screen."""
        return (self.x + PAGE_LEFT + int(px * self.scale),
                self.y + PAGE_TOP + int(py * self.scale))

    def click(self, rect):
        click(*self.point((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2))

    def rest_pointer(self):
        """The pointer on an empty part of the page, so that no control is drawn hovered."""
        move(*self.point(*QUIET_SPOT))

    def looks(self, rect):
        """What the screen shows of a rectangle once it stopped changing."""
        return settled(lambda: self.digest(rect), 15, "%s is never drawn whole" % (rect,))

    def row_button(self, top, index):
        left = 40 + BUTTON_PITCH * index
        return (left, top, left + BUTTON_SIZE[0], top + BUTTON_SIZE[1])


def answer_message_box(window, button, watch):
    """Clicks the message box's OK (button 0) or Cancel (1), 100 x 36 each, 40 apart about its
    middle and 14 above its bottom, where the box shows. It must be centred on the window from
    its mapping on (`watch` began before it opened), or a person's click meant for OK lands
    beside it. Waits until the box is gone."""
    wid, left, top, width, height = shown_window("MessageBox")
    centre = (window.x + (window.width - width) // 2, window.y + (window.height - height) // 2)
    mapped = watch.mapped_place(wid)
    if (left, top) != centre or mapped != centre:
        raise SystemExit("FAIL: the message box was mapped at %s and seen at %s, not centred at %s"
                         % (mapped, (left, top), centre))
    click(left + width // 2 + (-70 if button == 0 else 70), top + height - 32)
    wait_for(lambda: window_closed("MessageBox"), 15, "the message box stayed open")


def choose_profile(window, profile):
    """Opens the pop-up above the profile button (bottom right of the frame, 200 x 26 from 20
    in) and clicks the profile's row: rows of 36 pixels from 10 below the pop-up's top."""
    click(window.x + window.width - 110, window.y + window.height - 25)
    _, left, top, _, _ = shown_window("ProfileDlg")
    click(left + 90, top + 10 + 36 * (profile - 1) + 18)


def combo_row(index, rows):
    """Clicks a row of the open drop-down list (a window of its own named ComboWnd)."""
    _, left, top, width, height = shown_window("ComboWnd")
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
    window.open_tab("dpi")
    mark = session.mark()
    left, top, right, _ = SLIDER
    thumb = top + THUMB_TOP
    drag([window.point(left + slider_x(1600), thumb), window.point(right + 40, thumb)])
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
    window.open_tab("dpi")
    level3 = window.row_button(LEVEL_TOP, 2)
    before = window.digest(level3)
    mark = session.mark()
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


def dpi_button_during_typed_level(session, window):
    """2345 typed into level 1 and, before Apply, the mouse's DPI button: the entry ends, only
    the mouse's level is drawn checked, and Apply sends the mouse's index."""
    window.open_tab("dpi")
    window.rest_pointer()
    levels = [window.row_button(LEVEL_TOP, i) for i in range(5)]
    # Level 3 is the current one (the case before); 1 and 4 are not.
    before = [window.looks(rect) for rect in levels]
    window.click(levels[0])  # its number opens its entry
    wait_for(lambda: window.digest(levels[0]) != before[0], 15, "level 1 opened no entry")
    type_keys(["2", "3", "4", "5"])
    window.looks(levels[0])
    mark = session.mark()
    session.say("dpi-button")
    # The mouse's state report: receiver slot 1, online, not charging, 85 %, level index 3.
    session.wait_for_log("< receiver-01 input 54 e2 01 01 00 55 03", mark)
    window.rest_pointer()
    wait_for(lambda: window.digest(levels[3]) != before[3], 15, "level 4 is not shown checked")
    after = [window.looks(rect) for rect in levels]
    if after[0] != before[0]:
        raise SystemExit("FAIL: level 1 is still drawn checked or in its entry")
    if after[2] == before[2]:
        raise SystemExit("FAIL: level 3 is still drawn checked")
    mark = session.mark()
    window.click(APPLY)
    session.wait_for_report(
        "51 40"
        " ff 03 ff"  # index 3: the mouse's level, not the typed one (0)
        " e8 03"     # level 1 still 1000: the typed 2345 was never applied
        " e0 2e 80 0c 88 13 e0 2e"  # levels 2 to 5 as before
        " 04",
        mark)
    session.wait_for_state("profile.0.level", "1,3,1")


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
    """Breathing chosen on the lighting page reaches the mouse behind the receiver."""
    window.open_tab("lighting")
    mark = session.mark()
    window.click(EFFECT_BOX)
    combo_row(2, EFFECTS)  # the third effect: breathing, mode 2
    session.wait_for_report(
        "51 22"  # settings report, lighting mode
        " 01"    # always 1
        " 02",   # mode 2
        mark)
    session.wait_for_state("light_mode", "2")


def back_button_play_pause(session, mark):
    """The mouse's back button got Play/Pause since the mark."""
    session.wait_for_report(
        "52 52"  # bulk report, button function
        " 03"    # button 3, the back button
        " 00"    # always 0
        " 03"    # media function
        " cd 00",  # consumer usage 0x00CD (Play/Pause), low byte first
        mark)
    session.wait_for_state("profile.0.button.3", "03cd0000000000000000")


def button_media(session, window):
    """The back button given Play/Pause on the button page."""
    window.open_tab("buttons")
    mark = session.mark()
    row_top = BUTTON_ROWS_TOP + BUTTON_ROW_PITCH * BACK_BUTTON_ROW
    window.click((15, row_top, 115, row_top + BUTTON_ROW_PITCH - 6))
    window.click(MEDIA_BOX)
    combo_row(4, MEDIA_FUNCTIONS)  # the fifth: Play/Pause
    back_button_play_pause(session, mark)


def cli(session, *args):
    """talvane-cli's command, which the running window runs; its JSON lines."""
    done = subprocess.run([os.path.join(session.program_dir, "talvane-cli"), "--json"] +
                          list(args), env=session.env, capture_output=True, text=True,
                          timeout=60)
    if done.returncode != 0:
        raise SystemExit("FAIL: talvane-cli %s ended with %d: %s"
                         % (" ".join(args), done.returncode, done.stderr))
    return [json.loads(line) for line in done.stdout.splitlines() if line.strip()]


def macros(session):
    """The store's macros as the window's talvane-cli lists them: [{"id": .., "name": ..}]."""
    return cli(session, "macro", "list")[0]["macros"]


def menu_item(index, items):
    """Clicks an item of the program's open pop-up menu (a window named "Menu Window")."""
    _, left, top, width, height = shown_window("Menu Window")
    click(left + width // 2, top + height * (2 * index + 1) // (2 * items))


def macro_more_delete(session, window):
    """Two new macros, "Custom 2" shown, the back button bound to "Custom 1"; "more" on the
    "Custom 1" row, then Delete: Custom 1 goes, so the back button gets its own function back,
    and Custom 2 stays."""
    window.open_tab("macro")
    window.click(NEW_MACRO)
    wait_for(lambda: len(macros(session)) == 1, 15, "no new macro")
    window.click(NEW_MACRO)
    wait_for(lambda: len(macros(session)) == 2, 15, "no second macro")
    first, second = (m["id"] for m in macros(session))
    cli(session, "macro", "bind", str(first), str(BACK_BUTTON_ROW))
    # The bind refills the page: Custom 2's row clicked shows it again (the window takes the
    # clicks in order, so it is shown before "more" is used).
    window.click((MACROS_LEFT, MACROS_TOP + MACRO_ROW, MACROS_LEFT + 120,
                  MACROS_TOP + 2 * MACRO_ROW))
    mark = session.mark()
    window.click((MACROS_RIGHT - 15 - 20, MACROS_TOP, MACROS_RIGHT - 15, MACROS_TOP + MACRO_ROW))
    menu_item(1, 2)  # Copy, Delete
    session.wait_for_report(
        "52 52"  # bulk report, button function
        " 03"    # button 3, the back button, bound to the deleted macro
        " 00",   # always 0; the ten function bytes zero: the button's own function
        mark)
    left = [(m["id"], m["name"]) for m in macros(session)]
    if left != [(second, "Custom 2")]:
        raise SystemExit("FAIL: after deleting Custom 1 the store holds %s" % left)


def macro_steps(session, macro):
    """A macro's steps in the store: (type, value) pairs."""
    return [(i["type"], i["value"]) for i in cli(session, "macro", "show", str(macro))[0]["items"]]


def key_capture_ends_with_the_field(session, window):
    """A new macro's key step (A) whose field is clicked and left without a key; then, on the
    button page, X typed into the key combination's field: the macro keeps A, and the mouse is
    sent no macro for it."""
    window.open_tab("macro")
    known = {m["id"] for m in macros(session)}
    window.click(NEW_MACRO)
    wait_for(lambda: len(macros(session)) > len(known), 15,
             "no new macro")
    macro = max(m["id"] for m in macros(session))
    window.click(INSERT_STEP)
    menu_item(1, 3)  # a key's press and release (A)
    wait_for(lambda: len(macro_steps(session, macro)) == 2, 15, "no key step inserted")
    with_a = macro_steps(session, macro)
    # The step's field clicked, which waits for a key, and left without one.
    window.click(FIRST_STEP)
    window.click(STEP_KEY_FIELD)
    mark = session.mark()

    window.open_tab("buttons")
    for x, y in (RIGHT_BUTTON_LABEL, SET_KEY_COMBINATION, KEY_COMBINATION_FIELD):
        click(window.x + x, window.y + y)
    type_keys(["x"])
    # A rate chosen after the key: once it reached the mouse, whatever the key caused did too.
    window.open_tab("dpi")
    window.click(window.row_button(RATE_TOP, 1))
    session.wait_for_report("51 41 ff 01 ff 7d 00 f4 01 e8 03", mark)  # 250 Hz over the receiver
    macro_reports = [r for r in session.sent_since(mark) if r.split()[0] == "52"
                     and r.split()[1].startswith("5")]
    if macro_reports or macro_steps(session, macro) != with_a:
        raise SystemExit("FAIL: X typed on the button page reached the macro: steps %s, sent %s"
                         % (macro_steps(session, macro), macro_reports))


def new_profiles_effect_sent(session, mark):
    """A switch to a profile without lighting rows gives it the built-in effects, of which mode 3
    is the active one: the mouse is sent that since the mark, and never Off."""
    session.wait_for_report(
        "51 22"  # settings report, lighting mode
        " 01"    # always 1
        " 03",   # mode 3, a new profile's active effect
        mark)
    session.wait_for_state("light_mode", "3")
    dark = [r for r in session.sent_since(mark) if r.split()[:4] == ["51", "22", "01", "00"]]
    if dark:
        raise SystemExit("FAIL: the switch turned the lighting off: %s" % dark)


def profile_2_written(session, mark):
    """The mouse got profile 2 whole since the mark, with the defaults of a profile never
    changed."""
    session.wait_for_report(
        "52 57"     # bulk report, write profile
        " 01"       # profile 2 (0-based)
        " 31 31 31"  # each connection: rate code 3 (1000 Hz) high, level index 1 low
        " e8 03 40 06 80 0c 88 13 e0 2e"  # the default levels 1000 1600 3200 5000 12000
        " 00"       # unused
        " 15"       # lift-off 1 | the switches 0x04 and 0x10 of the default 0x35
        " 08"       # debounce 8
        " 00"       # unused
        " f0 00 00 00 f0 00 00 00 f0 00 00 00 f0 00 00 00"  # no button stored for profile 2:
        " f0 00 00 00 f0 00 00 00 f0 00 00 00 f0 00 00 00"  # eleven empty entries
        " f0 00 00 00 f0 00 00 00 f0 00 00 00",
        mark)


def profile_switch(session, window):
    """Profile 2 chosen in the pop-up above the profile button: the mouse gets the profile whole,
    with the defaults of a profile never changed, and the profile's lighting effect."""
    mark = session.mark()
    choose_profile(window, 2)
    profile_2_written(session, mark)
    session.wait_for_state("active_profile", "1")
    new_profiles_effect_sent(session, mark)  # profile 2 never had its lighting shown


def profile_switch_from_the_command_line(session, window):
    """talvane-cli's switch to profile 3, whose lighting nobody ever showed, run by the window:
    the mouse is sent the effect the store then holds as active, never Off."""
    mark = session.mark()
    cli = subprocess.run([os.path.join(session.program_dir, "talvane-cli"), "profile", "switch",
                          "3"], env=session.env, capture_output=True, text=True, timeout=60)
    if cli.returncode != 0:
        raise SystemExit("FAIL: talvane-cli profile switch 3 ended with %d: %s"
                         % (cli.returncode, cli.stderr))
    session.wait_for_state("active_profile", "2")
    new_profiles_effect_sent(session, mark)


def language_switch(session, window):
    """German chosen on the system page: the window's texts change and the choice is kept."""
    window.open_tab("system")
    page = (0, 0, 1100, 600)
    before = window.digest(page)
    window.click(LANGUAGE_BOX)
    combo_row(1, 8)
    wait_for(lambda: window.digest(page) != before, 15, "the page did not change language")
    settings = os.path.join(session.env["XDG_CONFIG_HOME"], "Talvane", "settings.ini")
    wait_for(lambda: "LCID=1031" in open(settings).read(), 15, "German was not kept")


def factory_reset(session, window):
    """The factory reset confirmed in its message box, after the cases before changed the
    mouse: the mouse is told to reset, and its memory is the factory's again."""
    window.open_tab("system")
    mark = session.mark()
    watch = MapWatch()
    try:
        window.click(FACTORY_RESET)
        answer_message_box(window, 0, watch)
    finally:
        watch.close()
    session.wait_for_report(
        "51 0b"  # settings report, restore
        " aa",   # 0xAA: everything, to the factory's settings (the 64 bytes' rest zero)
        mark)
    # The levels, the rates and the lift-off the cases before changed, back to the factory's.
    session.wait_for_state("profile.0.dpi", "1000,1600,3200,5000,12000")
    session.wait_for_state("profile.0.rate", "3,3,3")
    session.wait_for_state("profile.0.sensor", "53")  # 0x35, the factory's sensor byte
    session.wait_for_state("active_profile", "0")


# ---- over the cable ----

def no_lighting_over_the_cable(session, window):
    """Over the cable the mouse shows no lights: the fifth tab is the performance page, and no
    lighting report reaches the mouse, not even with a profile switch, which sends the
    profile's effect over the receiver."""
    window.open_tab("performance")  # where the lighting tab is over the receiver
    window.click(LIFT_OFF_2MM)
    session.wait_for_report(
        "51 42"
        " 02"                    # lift-off 2: the performance page took the click
        " 01 02 01 00 01 01",   # the switches, scroll and e-sports as they were
        0)
    choose_profile(window, 2)
    session.wait_for_state("active_profile", "1")
    # Tasks reach the mouse in order: once a rate chosen after the switch is there, whatever the
    # switch sent is there too.
    mark = session.mark()
    window.open_tab("dpi")
    window.click(window.row_button(RATE_TOP, 0))
    session.wait_for_report(
        "51 41"
        " 00 ff ff"  # the cable's code 0 (125 Hz), the others untouched
        " 7d 00 f4 01 e8 03",
        mark)
    lighting = [r for r in session.sent_since(0) if r.split()[:2] in (
        ["51", "22"], ["51", "23"], ["51", "27"], ["51", "28"])]
    if lighting:
        raise SystemExit("FAIL: lighting sent over the cable: %s" % lighting)


RECEIVER_CASES = [report_rate, dpi_level_dragged, dpi_button_followed,
                  dpi_button_during_typed_level, lift_off,
                  lighting_effect, button_media, profile_switch,
                  profile_switch_from_the_command_line, macro_more_delete,
                  key_capture_ends_with_the_field, language_switch,
                  factory_reset]
CABLE_CASES = [no_lighting_over_the_cable]


@contextlib.contextmanager
def screen_on_failure(framebuffer, name):
    """What the screen showed when the block failed, beside the display's screen file."""
    try:
        yield
    except SystemExit:
        shot = os.path.join(os.path.dirname(framebuffer), name + "-failed.png")
        xvfb_screen.write_png(framebuffer, shot)
        print("the screen is in", shot, flush=True)
        raise


def run(program_dir, framebuffer, mode, cases, chosen, lang=1033):
    cases = [c for c in cases if not chosen or c.__name__ in chosen]
    if not cases:
        return
    with program_on_screen(program_dir, lang, mode=mode) as session:
        session.wait_until_synced()
        window = Window(framebuffer, mode != "cable")
        for case in cases:
            print("case", case.__name__, flush=True)
            with screen_on_failure(framebuffer, case.__name__):
                case(session, window)
            print("ok", case.__name__, flush=True)


def page_main(cases, what, fresh_user_each=False):
    """The main of a page's script: PROGRAM_DIR FRAMEBUFFER [CASE...] over the receiver, all
    cases on one user, or each on a fresh one where each needs the defaults."""
    program_dir, framebuffer = sys.argv[1:3]
    for group in ([c] for c in cases) if fresh_user_each else [cases]:
        run(program_dir, framebuffer, "receiver", group, set(sys.argv[3:]))
    print("all %s paths passed" % what)


def main():
    program_dir, framebuffer = sys.argv[1:3]
    chosen = set(sys.argv[3:])
    run(program_dir, framebuffer, "receiver", RECEIVER_CASES, chosen)
    run(program_dir, framebuffer, "cable", CABLE_CASES, chosen)
    print("all paths passed")


if __name__ == "__main__":
    main()
