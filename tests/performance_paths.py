#!/usr/bin/env python3
"""The performance page's options clicked and typed through XTest, judged at the mouse: each
option's report, written out from the protocol's tables, and the mouse's state afterwards. A
fresh user's profile 1 holds lift-off 1, the sensor options 0x04 and 0x10, scroll 1, e-sports
off, debounce 8 and wake-up 4.

  performance_paths.py PROGRAM_DIR FRAMEBUFFER [CASE...]
"""
from window_paths import page_main, type_keys

# The page's design geometry: the scroll option "2" (840, 102)-(1080, 132); the sensor options
# at y 198-228 from x 40, 390 and 740, each 340 wide; the e-sports switch (40, 300)-(84, 322);
# the debounce field (590, 296)-(710, 326); the wake-up options (590, 390)-(830, 420) for 0x04
# and (840, 390)-(1080, 420) for 0x01.
SCROLL_2 = (840, 102, 1080, 132)
SENSOR_OPTIONS = [(x, 198, x + 340, 228) for x in (40, 390, 740)]
E_SPORTS = (40, 300, 84, 322)
DEBOUNCE = (590, 296, 710, 326)
WAKEUP_4, WAKEUP_1 = (590, 390, 830, 420), (840, 390, 1080, 420)


def sensor_options(session, window):
    """The third option is always on and cannot be clicked off; the second clicked on, then the
    first clicked off: each click sends the options as they then stand."""
    window.open_tab("performance")
    mark = session.mark()
    window.click(SENSOR_OPTIONS[2])
    window.click(SENSOR_OPTIONS[1])
    session.wait_for_report(
        "51 42"  # settings report, sensor settings
        " 01"    # lift-off 1, untouched
        " 01"    # first option (0x04) on, as it was
        " 01"    # second option (0x08) on: the click
        " 01"    # third option (0x10) on
        " 00"    # unused
        " 01"    # scroll 1
        " 01",   # e-sports off
        mark)
    third_off = [r for r in session.sent_since(mark) if r.split()[:2] == ["51", "42"]
                 and r.split()[5] != "01"]
    if third_off:
        raise SystemExit("FAIL: the third sensor option, always on, was sent off: %s" % third_off)
    session.wait_for_state("profile.0.sensor", "29")  # lift-off 1 | 0x04 | 0x08 | 0x10
    mark = session.mark()
    window.click(SENSOR_OPTIONS[0])
    session.wait_for_report(
        "51 42"
        " 01"
        " 02"    # first option (0x04) off: the click
        " 01"    # second still on
        " 01"    # third on
        " 00 01 01",
        mark)
    session.wait_for_state("profile.0.sensor", "25")  # lift-off 1 | 0x08 | 0x10


def one_sensor_click(name, rect, sent, sensor):
    """A click that sends the sensor settings with one byte changed; the mouse's sensor byte
    after it."""
    def case(session, window):
        window.open_tab("performance")
        mark = session.mark()
        window.click(rect)
        session.wait_for_report("51 42 " + sent, mark)  # settings report, sensor settings
        session.wait_for_state("profile.0.sensor", sensor)
    case.__name__ = name
    return case


# Scroll option 2: lift-off 1, the options 0x04 and 0x10 on, 0x08 off, unused, scroll 2,
# e-sports off; the mouse's byte 1 | 0x04 | 0x10 | 0x40 (scroll 2) = 85.
scroll_option = one_sensor_click("scroll_option", SCROLL_2, "01 01 02 01 00 02 01", "85")
# The e-sports switch on: the same with scroll 1 and e-sports 2; 1 | 0x04 | 0x10 | 0x80 = 149.
e_sports = one_sensor_click("e_sports", E_SPORTS, "01 01 02 01 00 01 02", "149")


def debounce(session, window):
    """25 typed into the debounce field, which holds 0 to 20: the mouse gets 20."""
    window.open_tab("performance")
    mark = session.mark()
    window.click(DEBOUNCE)  # opens the field's editor with its text selected
    type_keys(["2", "5", "Return"])
    session.wait_for_report(
        "51 43"  # settings report, debounce time
        " 14",   # 20, the highest the field takes
        mark)
    session.wait_for_state("profile.0.debounce", "20")


def wakeup(session, window):
    """The second wake-up option (0x01) clicked on beside the first (0x04), then the first
    clicked off."""
    window.open_tab("performance")
    mark = session.mark()
    window.click(WAKEUP_1)
    session.wait_for_report(
        "51 47"  # settings report, wake-up mode
        " 05",   # 0x04 | 0x01
        mark)
    session.wait_for_state("wakeup_mode", "5")
    mark = session.mark()
    window.click(WAKEUP_4)
    session.wait_for_report("51 47 01", mark)  # 0x01 alone
    session.wait_for_state("wakeup_mode", "1")


# Each case on a fresh user, so that each starts from the defaults above.
CASES = [sensor_options, scroll_option, e_sports, debounce, wakeup]


if __name__ == "__main__":
    page_main(CASES, "performance", fresh_user_each=True)
